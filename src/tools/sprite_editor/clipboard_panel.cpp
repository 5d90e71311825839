/*
 * Holds a copy of one pattern, separate from the project, that can later be written over whichever
 * pattern is current. Copying changes only this panel; pasting goes through
 * document.editPattern(). The held pattern is drawn as a miniature over a piece of the grid
 * texture.
 */
#include "tools/sprite_editor/clipboard_panel.h"

#include <imgui.h>

#include "app/ui_probe.h"
#include "msx/pattern_ops.h"
#include "tools/sprite_editor/pattern_miniatures.h"
#include "app/core/ui_scale.h"

ClipboardPanel::ClipboardPanel(Document& document, EditorState& state, const GridTexture& grid)
    : EditorPanel(document, state), grid(grid)
{
}

void ClipboardPanel::draw()
{
    // Groups side by side, not a table: a table begun after SameLine starts
    // at the line's left and would slide under what is before it.
    ImGui::BeginGroup();
    ImGui::BeginGroup();
    // Null when there is no current pattern: both buttons are still drawn, but a click then does
    // nothing.
    const SpritePattern* current = state.currentPatternRecord(project());
    if (ImGui::Button(" Copy ->") && current != nullptr)
        pattern = *current;
    ui_probe::capture(" Copy ->");
    // Taken right after the Copy button, as it measures the last item, so that Paste gets the same
    // size.
    const ImVec2 buttonSize = ImGui::GetItemRectSize();
    if (ImGui::Button("<- Paste", buttonSize) && current != nullptr) {
        const int side = geometryOf(project()).patternSide;
        document.editPattern("Paste", state.currentPattern,
                             [&](SpritePattern& target) { pattern_ops::pastePattern(pattern, target, side); });
    }
    ui_probe::capture("<- Paste");
    ImGui::EndGroup();
    ImGui::SameLine();
    drawMiniature();
    ImGui::EndGroup();
}

void ClipboardPanel::drawMiniature()
{
    ImGui::BeginChild("Clipboard Sprite", ImVec2(ui_scale::px(48), ui_scale::px(48)), true,
                      ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse);
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    if (grid.drawable()) {
        // A sixteenth of the texture's width and a quarter of its height, both in size and in
        // texture coordinates, so the grid is not stretched: 256 x 64 would give a 16 x 16 piece.
        ImGui::Image(reinterpret_cast<ImTextureID>(uintptr_t(grid.texture)),
                     ImVec2(ui_scale::px(float(grid.width) / 16.0f), ui_scale::px(float(grid.height) / 4.0f)), ImVec2(0, 0),
                     ImVec2(1.0f / 16.0f, 0.25f));
        ImGui::SetCursorScreenPos(origin);
    }
    ImDrawList* drawList = ImGui::GetWindowDrawList();
    PatternMiniatures(state, project()).draw(*drawList, origin, 2.0f * ui_scale::factor(), pattern);
    ImGui::EndChild();
}
