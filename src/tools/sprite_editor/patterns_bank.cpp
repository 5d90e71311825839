#include "tools/sprite_editor/patterns_bank.h"

#include <algorithm>

#include "app/ui_probe.h"
#include "msx/pattern_ops.h"
#include "tools/sprite_editor/pattern_miniatures.h"

namespace {

constexpr float cellSize = 32.0f;
constexpr int columns = 16;
// Rows of the bank: 4 of 16x16 patterns, 16 of 8x8 ones.
int rowsOf(const SpriteGeometry& geometry) { return geometry.patternsPerBank() / columns; }

ImVec2 cellOrigin(ImVec2 origin, int k)
{
    return ImVec2(origin.x + cellSize * float(k % columns), origin.y + cellSize * float(k / columns));
}

void outlineCell(ImDrawList* drawList, ImVec2 cell, ImU32 colour)
{
    drawList->AddRect(ImVec2(cell.x + 0.5f, cell.y + 0.5f), ImVec2(cell.x + cellSize - 0.5f, cell.y + cellSize - 0.5f),
                      colour);
}

}  // namespace

PatternsBank::PatternsBank(Document& document, EditorState& state, const GridTexture& grid)
    : EditorPanel(document, state), grid(grid)
{
}

void PatternsBank::drawMiniatures(ImVec2 origin, int shown)
{
    ImDrawList* drawList = ImGui::GetWindowDrawList();
    const PatternMiniatures miniatures(state, project());
    for (int k = 0; k < shown; ++k) {
        const SpritePattern& pattern = project().patterns[size_t(k)];
        const ImVec2 cell = cellOrigin(origin, k);
        miniatures.draw(*drawList, cell, 2.0f, pattern, runs.runs(size_t(k), pattern));
        ui_probe::captureRect("Bank", k, cell, ImVec2(cell.x + cellSize, cell.y + cellSize));
    }
}

void PatternsBank::clickCell(int k)
{
    if (ImGui::IsMouseClicked(ImGuiMouseButton_Right)) {
        if (exchangeSource == -1) {
            exchangeSource = k;
        } else {
            const int a = exchangeSource;
            document.editBank("Exchange Patterns", k, [&](std::vector<SpritePattern>& bank) {
                pattern_ops::exchangePatterns(bank, a, k, exchangeTemp);
            });
            exchangeSource = -1;
        }
    }
    if (ImGui::IsMouseClicked(ImGuiMouseButton_Left)) {
        state.currentPattern = k;
        const int gfx = state.currentGfx, layer = state.currentLayer;
        if (state.currentLayerRecord(project()) != nullptr)
            document.editGfx("Layer Pattern", gfx, layer,
                             [&](SpriteGfx& g) { g.layers[size_t(layer)].pattern = k; });
    }
}

void PatternsBank::draw()
{
    const SpriteGeometry geometry = geometryOf(project());
    const int rows = rowsOf(geometry);
    ImGui::Text("Patterns Bank [%02i/%02i]", state.currentPattern, geometry.patternsPerBank() - 1);
    // A map that shows every row does not scroll: the wheel over it scrolls
    // the window. The 256 patterns of 8x8 sprites scroll inside the map.
    const bool allRowsShown = float(cellSize * rows) <= 144.0f;
    ImGui::BeginChild("Patterns Map", ImVec2(528, 144), true,
                      ImGuiWindowFlags_NoScrollbar | (allRowsShown ? ImGuiWindowFlags_NoScrollWithMouse : 0));
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    if (grid.drawable()) {
        ImGui::Image(reinterpret_cast<ImTextureID>(uintptr_t(grid.texture)),
                     ImVec2(float(grid.width), float(grid.height)));
        ImGui::SetCursorScreenPos(origin);
    }

    ImDrawList* drawList = ImGui::GetWindowDrawList();
    const int shown = std::min(int(project().patterns.size()), columns * rows);
    drawMiniatures(origin, shown);
    if (state.currentPattern >= 0 && state.currentPattern < shown)
        outlineCell(drawList, cellOrigin(origin, state.currentPattern), highlightColour);
    if (exchangeSource >= shown)
        exchangeSource = -1;  // the bank shrank under the mark
    if (exchangeSource >= 0) {
        const ImVec2 cell = cellOrigin(origin, exchangeSource);
        drawList->AddRectFilled(cell, ImVec2(cell.x + cellSize, cell.y + cellSize), highlightColour);
    }

    ImGui::Dummy(ImVec2(cellSize * columns, cellSize * rows));
    if (!ImGui::IsItemHovered()) {
        ImGui::EndChild();
        return;
    }
    ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
    const ImVec2 mouse = ImGui::GetIO().MousePos;
    const int c = std::clamp(int((mouse.x - origin.x) * 0.03125f), 0, columns - 1);
    const int r = std::clamp(int((mouse.y - origin.y) * 0.03125f), 0, rows - 1);
    const int k = r * columns + c;
    outlineCell(drawList, cellOrigin(origin, k), IM_COL32(255, 0, 0, 255));
    if (k < shown)
        clickCell(k);
    ImGui::EndChild();
}
