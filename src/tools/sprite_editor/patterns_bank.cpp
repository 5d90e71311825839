/*
 * Draws the bank as a grid of miniatures in a child window and handles the clicks on it. Each
 * frame `draw` lays down the grid texture, the miniatures, the outline of the current pattern and
 * the exchange mark, then finds the cell under the mouse and hands it to `clickCell`. Cells are
 * numbered row by row, and `cellOrigin` and `cellAt` convert between number and position in
 * opposite directions. The mark in `exchangeSource` outlives the frame, so it is checked against
 * the size of the bank before it is used.
 */
#include "tools/sprite_editor/patterns_bank.h"

#include <algorithm>
#include <cmath>

#include "app/core/ui_scale.h"
#include "app/ui_probe.h"
#include "msx/pattern_ops.h"
#include "tools/sprite_editor/pattern_miniatures.h"

namespace {

// The map width, the row count and both cell conversions depend on this number.
constexpr int columns = 16;
// At 100%: a cell of 32 pixels (a miniature's pixel is 2), a map of 528 x 144
// that shows four rows.
constexpr float cellSideAt100 = 32.0f;
// A 16x16 pattern fills its 32-pixel cell; an 8x8 one takes 16 x 16 pixels at the cell's top left.
constexpr float miniaturePixelAt100 = 2.0f;
constexpr float mapWidthAt100 = 528.0f, mapHeightAt100 = 144.0f;

// Rows of the bank: 4 of 16x16 patterns, 16 of 8x8 ones.
int rowsOf(const SpriteGeometry& geometry) { return geometry.patternsPerBank() / columns; }

float cellSide() { return ui_scale::px(cellSideAt100); }
ImVec2 mapSize() { return ImVec2(ui_scale::px(mapWidthAt100), ui_scale::px(mapHeightAt100)); }

// At 100%, cell 18 is column 2 of row 1, so it starts 64 pixels right of and 32 below the origin.
ImVec2 cellOrigin(ImVec2 origin, int k)
{
    return ImVec2(origin.x + cellSide() * float(k % columns), origin.y + cellSide() * float(k / columns));
}

ImVec2 cellEnd(ImVec2 cell) { return ImVec2(cell.x + cellSide(), cell.y + cellSide()); }

// The cell under `mouse`, the nearest one when it is outside the map.
int cellAt(ImVec2 origin, ImVec2 mouse, int rows)
{
    // At 100%, a mouse 70 pixels right and 40 down gives column 2 and row 1, which is cell 18. The
    // clamp keeps a position on the far edge in the last column or row.
    const int c = std::clamp(int(std::floor((mouse.x - origin.x) / cellSide())), 0, columns - 1);
    const int r = std::clamp(int(std::floor((mouse.y - origin.y) / cellSide())), 0, rows - 1);
    return r * columns + c;
}

void outlineCell(ImDrawList* drawList, ImVec2 cell, ImU32 colour)
{
    const ImVec2 end = cellEnd(cell);
    // The half-pixel inset keeps the line inside its own cell.
    drawList->AddRect(ImVec2(cell.x + 0.5f, cell.y + 0.5f), ImVec2(end.x - 0.5f, end.y - 0.5f), colour);
}

}  // namespace

PatternsBank::PatternsBank(Document& document, EditorState& state, const GridTexture& grid)
    : EditorPanel(document, state), grid(grid)
{
}

void PatternsBank::drawMiniatures(ImVec2 origin, int shown)
{
    ImDrawList* drawList = ImGui::GetWindowDrawList();
    // Built once per frame for all cells, since it looks up the line colours of the palette when
    // constructed.
    const PatternMiniatures miniatures(state, project());
    // The cache is fitted to the project's geometry before any runs are asked of it.
    runs.fit(geometryOf(project()));
    for (int k = 0; k < shown; ++k) {
        const SpritePattern& pattern = project().patterns[size_t(k)];
        const ImVec2 cell = cellOrigin(origin, k);
        miniatures.draw(*drawList, cell, ui_scale::px(miniaturePixelAt100), pattern, runs.runs(size_t(k), pattern));
        ui_probe::captureRect("Bank", k, cell, cellEnd(cell));
    }
}

// `k` must be the index of an existing pattern. The first right click marks it; the second
// exchanges the two and clears the mark, also when both clicks fall on the same cell.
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
        // Without a current layer the click still selects the pattern, but there is nothing to
        // assign it to.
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
    const bool allRowsShown = cellSide() * float(rows) <= mapSize().y;
    ImGui::BeginChild("Patterns Map", mapSize(), true,
                      ImGuiWindowFlags_NoScrollbar | (allRowsShown ? ImGuiWindowFlags_NoScrollWithMouse : 0));
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    if (grid.drawable()) {
        ImGui::Image(reinterpret_cast<ImTextureID>(uintptr_t(grid.texture)),
                     ImVec2(ui_scale::px(float(grid.width)), ui_scale::px(float(grid.height))));
        // The image moved the cursor down; putting it back makes the `Dummy` below cover the same
        // area as the cells.
        ImGui::SetCursorScreenPos(origin);
    }

    ImDrawList* drawList = ImGui::GetWindowDrawList();
    const int shown = std::min(int(project().patterns.size()), columns * rows);
    drawMiniatures(origin, shown);
    if (state.currentPattern >= 0 && state.currentPattern < shown)
        outlineCell(drawList, cellOrigin(origin, state.currentPattern), highlightColour);
    // Has to come before the mark is drawn and before `clickCell`, which would pass the old index
    // on to the exchange.
    if (exchangeSource >= shown)
        exchangeSource = -1;  // the bank shrank under the mark
    if (exchangeSource >= 0) {
        const ImVec2 cell = cellOrigin(origin, exchangeSource);
        drawList->AddRectFilled(cell, cellEnd(cell), highlightColour);
    }

    // Gives the child its content height, and so its scroll range, and serves as the item whose
    // hover is tested.
    ImGui::Dummy(ImVec2(cellSide() * columns, cellSide() * float(rows)));
    if (!ImGui::IsItemHovered()) {
        ImGui::EndChild();
        return;
    }
    ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
    const int k = cellAt(origin, ImGui::GetIO().MousePos, rows);
    outlineCell(drawList, cellOrigin(origin, k), IM_COL32(255, 0, 0, 255));
    // A cell past the last pattern is outlined in red but takes no click.
    if (k < shown)
        clickCell(k);
    ImGui::EndChild();
}
