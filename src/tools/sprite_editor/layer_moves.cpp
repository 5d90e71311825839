/*
 * Draws a cross of arrow buttons, a reset button and two pattern arrows, all acting on the current
 * layer. Each button's click result goes straight into apply() with its move, and apply() turns a
 * click into one document.editGfx() call that runs moveLayer(). The buttons stay visible without a
 * current layer, but then change nothing.
 */
#include "tools/sprite_editor/layer_moves.h"

#include <imgui.h>

#include "app/ui_probe.h"
#include "tools/sprite_editor/layer_table.h"

namespace {

const char* stepName(LayerMove move)
{
    // The text names the history step. Both pattern directions share one name, and the four arrows
    // of the cross fall to the default.
    switch (move) {
    case LayerMove::Reset: return "Reset Layer";
    case LayerMove::PatternUp:
    case LayerMove::PatternDown: return "Layer Pattern";
    default: return "Move Layer";
    }
}

}  // namespace

LayerMoves::LayerMoves(Document& document, EditorState& state, const LayerTable& table)
    : EditorPanel(document, state), table(table)
{
}

void LayerMoves::apply(bool clicked, LayerMove move)
{
    const int gfx = state.currentGfx, layer = state.currentLayer;
    // Called for each button in every frame, so most calls end here. The layer is looked up too,
    // as the selection may point at none.
    if (!clicked || layerAt(project().spritesGFX, gfx, layer) == nullptr)
        return;
    document.editGfx(stepName(move), gfx, layer,
                     [&](SpriteGfx& g) {
                         moveLayer(g.layers[size_t(layer)], move, state.currentPattern, geometryOf(project()));
                     });
}

void LayerMoves::draw()
{
    ImGui::BeginGroup();
    const ImVec2 p = ImGui::GetCursorScreenPos();
    // Sized on "00" so the highlight does not change with the layer number.
    const ImVec2 size = ImGui::CalcTextSize("Move Layer 00");
    // Rounded up to a whole pixel: 86.2 becomes 87, while 87.0 stays 87.
    const float width = float(int(size.x + 0.99999f));
    // Added before the text so that it lies behind it, with a margin of 2 pixels on every side.
    ImGui::GetWindowDrawList()->AddRectFilled(ImVec2(p.x - 2, p.y - 2), ImVec2(p.x - 2 + width + 4, p.y - 2 + size.y + 4),
                                              table.highlightColour);
    ImGui::Text("Move Layer %02i", state.currentLayer);
    ui_probe::capture("Move Layer");

    // Columns 0 to 2 hold the cross, with R in its middle; columns 3 and 4 hold the pattern label
    // and its arrows.
    if (ImGui::BeginTable("Cursor Table", 5)) {
        ImGui::TableNextRow();
        ImGui::TableSetColumnIndex(1);
        apply(ImGui::ArrowButton("UpMove", ImGuiDir_Up), LayerMove::Up);
        ui_probe::capture("UpMove");
        ImGui::TableSetColumnIndex(3);
        ImGui::TextUnformatted("Patt");
        ImGui::TableSetColumnIndex(4);
        apply(ImGui::ArrowButton("UpPatt", ImGuiDir_Up), LayerMove::PatternUp);
        ui_probe::capture("UpPatt");

        ImGui::TableNextRow();
        ImGui::TableSetColumnIndex(0);
        apply(ImGui::ArrowButton("LeftMove", ImGuiDir_Left), LayerMove::Left);
        ui_probe::capture("LeftMove");
        // The size of the left arrow just drawn, given to R so that the cross stays even.
        const ImVec2 arrow = ImGui::GetItemRectSize();
        ImGui::TableSetColumnIndex(1);
        apply(ImGui::Button("R", arrow), LayerMove::Reset);
        ui_probe::capture("Cursor Table/R");
        ImGui::TableSetColumnIndex(2);
        apply(ImGui::ArrowButton("RightMove", ImGuiDir_Right), LayerMove::Right);
        ui_probe::capture("RightMove");
        ImGui::TableSetColumnIndex(4);
        apply(ImGui::ArrowButton("DownPatt", ImGuiDir_Down), LayerMove::PatternDown);
        ui_probe::capture("DownPatt");

        ImGui::TableNextRow();
        ImGui::TableSetColumnIndex(1);
        apply(ImGui::ArrowButton("DownMove", ImGuiDir_Down), LayerMove::Down);
        ui_probe::capture("DownMove");
        ImGui::EndTable();
    }
    ImGui::EndGroup();
}
