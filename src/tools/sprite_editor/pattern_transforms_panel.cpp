// Whole-pattern edits of the current pattern: the clipboard, invert and the
// two mirrors, and the displace cross with the quarter turn.
#include "app/ui_probe.h"
#include "tools/sprite_editor/core/pattern_ops.h"
#include "tools/sprite_editor/tool_sprite_editor.h"

namespace {

// Runs `transform` on `pattern`; true when the stored data changed (a mirror
// of a symmetric pattern or a shift of a blank one leaves it as it was).
bool transformed(SpritePattern& pattern, void (*transform)(SpritePattern&))
{
    const SpritePattern before = pattern;
    transform(pattern);
    return !pattern_ops::samePatternData(before, pattern);
}

}  // namespace

void ToolSpriteEditor::drawClipboard()
{
    if (!ImGui::BeginTable("Clipboard Table", 2))
        return;
    ImGui::TableNextColumn();
    ImGui::BeginGroup();
    SpritePattern* pattern = currentPatternRecord();
    if (ImGui::Button(" Copy ->") && pattern != nullptr)
        clipboard = *pattern;
    ui_probe::capture(" Copy ->");
    const ImVec2 buttonSize = ImGui::GetItemRectSize();
    if (ImGui::Button("<- Paste", buttonSize) && pattern != nullptr && pattern_ops::pastePattern(clipboard, *pattern))
        changed = true;
    ui_probe::capture("<- Paste");
    ImGui::EndGroup();

    ImGui::TableNextColumn();
    ImGui::BeginChild("Clipboard Sprite", ImVec2(48, 48), true, ImGuiWindowFlags_NoScrollbar);
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    if (patternGridTexture != 0 && patternGridWidth > 0 && patternGridHeight > 0) {
        ImGui::Image(reinterpret_cast<ImTextureID>(uintptr_t(patternGridTexture)),
                     ImVec2(float(patternGridWidth) / 16.0f, float(patternGridHeight) / 4.0f), ImVec2(0, 0),
                     ImVec2(1.0f / 16.0f, 0.25f));
        ImGui::SetCursorScreenPos(origin);
    }
    ImDrawList* drawList = ImGui::GetWindowDrawList();
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            if (clipboard.pixel(x, y) == 1) {
                const ImVec2 p(origin.x + 2.0f * x, origin.y + 2.0f * y);
                drawList->AddRectFilled(p, ImVec2(p.x + 2, p.y + 2), clipboard.lineRgba[size_t(y)]);
            }
    ImGui::EndChild();
    ImGui::EndTable();
}

void ToolSpriteEditor::drawFlipInvert()
{
    SpritePattern* pattern = currentPatternRecord();
    auto button = [&](const char* label, ImVec2 size, void (*transform)(SpritePattern&)) {
        if (ImGui::Button(label, size) && pattern != nullptr && transformed(*pattern, transform))
            changed = true;
        ui_probe::capture(label);
    };
    button("  INV  ", ImVec2(0, 0), pattern_ops::invert);
    const ImVec2 size = ImGui::GetItemRectSize();
    button("FLIP V", size, pattern_ops::flipVertical);
    button("FLIP H", size, pattern_ops::flipHorizontal);
}

void ToolSpriteEditor::drawDisplace()
{
    if (!ImGui::BeginTable("DisplaceCursor", 3))
        return;
    SpritePattern* pattern = currentPatternRecord();
    auto apply = [&](bool clicked, void (*transform)(SpritePattern&)) {
        if (clicked && pattern != nullptr && transformed(*pattern, transform))
            changed = true;
    };
    ImGui::TableNextRow();
    ImGui::TableSetColumnIndex(1);
    apply(ImGui::ArrowButton("DisplaceUp", ImGuiDir_Up), pattern_ops::displaceUp);
    ui_probe::capture("DisplaceUp");

    ImGui::TableNextRow();
    ImGui::TableSetColumnIndex(0);
    apply(ImGui::ArrowButton("DisplaceLeft", ImGuiDir_Left), pattern_ops::displaceLeft);
    ui_probe::capture("DisplaceLeft");
    ImGui::TableSetColumnIndex(1);
    apply(ImGui::Button("RT"), pattern_ops::rotateRight);
    ui_probe::capture("RT");
    ImGui::TableSetColumnIndex(2);
    apply(ImGui::ArrowButton("DisplaceRight", ImGuiDir_Right), pattern_ops::displaceRight);
    ui_probe::capture("DisplaceRight");

    ImGui::TableNextRow();
    ImGui::TableSetColumnIndex(1);
    apply(ImGui::ArrowButton("DisplaceDown", ImGuiDir_Down), pattern_ops::displaceDown);
    ui_probe::capture("DisplaceDown");
    ImGui::EndTable();
}
