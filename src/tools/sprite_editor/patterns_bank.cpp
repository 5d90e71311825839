// The patterns bank: the 64 patterns as a 16 x 4 map of miniatures. The left
// button selects a pattern, the right button marks one and exchanges it with
// the next one right-clicked.
#include <algorithm>

#include "app/ui_probe.h"
#include "tools/sprite_editor/core/pattern_ops.h"
#include "tools/sprite_editor/core/pixel_runs.h"
#include "tools/sprite_editor/tool_sprite_editor.h"

namespace {

constexpr float cellSize = 32.0f;
constexpr int columns = 16;
constexpr int rows = 4;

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

void ToolSpriteEditor::drawPatternsBank()
{
    ImGui::Text("Patterns Bank [%02i/63]", currentPattern);
    ImGui::BeginChild("Patterns Map", ImVec2(528, 144), true, ImGuiWindowFlags_NoScrollbar);
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    if (patternGridTexture != 0 && patternGridWidth > 0 && patternGridHeight > 0) {
        ImGui::Image(reinterpret_cast<ImTextureID>(uintptr_t(patternGridTexture)),
                     ImVec2(float(patternGridWidth), float(patternGridHeight)));
        ImGui::SetCursorScreenPos(origin);
    }

    ImDrawList* drawList = ImGui::GetWindowDrawList();
    const int shown = std::min(int(patterns->size()), columns * rows);
    for (int k = 0; k < shown; ++k) {
        const SpritePattern& pattern = (*patterns)[size_t(k)];
        const ImVec2 cell = cellOrigin(origin, k);
        // One rectangle per run: all 64 patterns drawn pixel by pixel would pass
        // the 65,535 vertices a draw list holds without vertex offsets.
        LineRuns runs;
        for (int y = 0; y < 16; ++y)
            for (int r = 0, count = lineRuns(pattern, y, runs); r < count; ++r) {
                const ImVec2 p(cell.x + 2.0f * runs[size_t(r)].x, cell.y + 2.0f * y);
                drawList->AddRectFilled(p, ImVec2(p.x + 2.0f * runs[size_t(r)].length, p.y + 2),
                                        pattern.lineRgba[size_t(y)]);
            }
        ui_probe::captureRect("Bank", k, cell, ImVec2(cell.x + cellSize, cell.y + cellSize));
    }
    if (currentPattern >= 0 && currentPattern < shown)
        outlineCell(drawList, cellOrigin(origin, currentPattern), bankHighlightColour);
    if (exchangeSource >= shown)
        exchangeSource = -1;  // the bank shrank under the mark
    if (exchangeSource >= 0) {
        const ImVec2 cell = cellOrigin(origin, exchangeSource);
        drawList->AddRectFilled(cell, ImVec2(cell.x + cellSize, cell.y + cellSize), bankHighlightColour);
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

    if (k < shown && ImGui::IsMouseClicked(ImGuiMouseButton_Right)) {
        if (exchangeSource == -1) {
            exchangeSource = k;
        } else {
            if (pattern_ops::exchangePatterns(*patterns, exchangeSource, k, exchangeTemp))
                changed = true;
            exchangeSource = -1;
        }
    }
    if (k < shown && ImGui::IsMouseClicked(ImGuiMouseButton_Left)) {
        currentPattern = k;
        if (SpriteLayer* layer = currentLayerRecord(); layer != nullptr && layer->pattern != k) {
            layer->pattern = k;
            changed = true;
        }
    }
    ImGui::EndChild();
}
