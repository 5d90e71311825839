// The paint colour swatch and the per-line colour and OR table beside the canvas.
#include "tools/sprite_editor/line_or_table.h"

#include <algorithm>
#include <cmath>
#include "base/number_text.h"

#include "app/core/contrast.h"
#include "app/ui_probe.h"
#include "msx/pattern_ops.h"
#include "tools/sprite_editor/pattern_canvas.h"
#include "app/core/ui_scale.h"

namespace {

// Half transparent, so the outline stays faint over the colour it surrounds.
constexpr ImU32 outlineGrey = IM_COL32(119, 119, 119, 127);

// The OR mark: the lower-right half of the row's square in black or white,
// whichever stands out on the line's colour, edged in the other, so it shows
// on every colour a palette can hold.
void drawOrMark(ImDrawList* drawList, ImVec2 p, ImVec2 q, ImU32 lineColour)
{
    // For a square from (0, 0) to (15, 15) the corners are (1, 14), (14, 1) and (14, 14): the half
    // below the rising diagonal, one pixel inside the square.
    const ImU32 mark = contrastingColour(lineColour);
    const ImU32 edge = mark == opaqueBlack ? opaqueWhite : opaqueBlack;
    const ImVec2 a(p.x + 1, q.y - 1), b(q.x - 1, p.y + 1), c(q.x - 1, q.y - 1);
    drawList->AddTriangleFilled(a, b, c, mark);
    drawList->AddTriangle(a, b, c, edge, 1.0f);
}

}  // namespace

ImU32 contrastColour(ImU32 colour)
{
    // Works in HSV and mirrors the value only: 0.2 becomes 0.8, and white, with no saturation and
    // value 1, becomes black. The alpha of the input is ignored.
    const ImVec4 rgb = ImGui::ColorConvertU32ToFloat4(colour);
    float h = 0, s = 0, v = 0;
    ImGui::ColorConvertRGBtoHSV(rgb.x, rgb.y, rgb.z, h, s, v);
    return ImColor::HSV(h, s, 1.0f - v, 1.0f);
}

LineOrTable::LineOrTable(Document& document, EditorState& state, const PatternCanvas& canvas)
    : EditorPanel(document, state), canvas(canvas)
{
}

void LineOrTable::drawPaintColour()
{
    const float width = ImGui::GetContentRegionAvail().x;
    // A table cell that has not been measured yet can leave no room; the
    // button still needs a size.
    const float side = std::max(width / 4.0f - 4.0f, 1.0f);
    const ImVec2 cursor = ImGui::GetCursorScreenPos();
    const ImVec2 squareMin(cursor.x + width / 8.0f - side / 2.0f, cursor.y);
    const ImVec2 squareMax(squareMin.x + side, squareMin.y + side);

    // In sprite mode 1 a pixel always takes its layer's colour: only the pattern is drawn.
    const bool switchable = geometryOf(project()).spriteMode != 1;
    if (ImGui::InvisibleButton("PaintColor", ImVec2(side, side)) && switchable)
        state.drawOnlyPattern = !state.drawOnlyPattern;
    const bool onlyPattern = !state.paintsLineColour(project());
    ui_probe::capture("PaintColor");
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip(switchable ? "Click to switch to\nDraw ONLY Pattern\nDraw with color."
                                     : "Sprite mode 1:\nthe pattern takes\nits layer's color.");

    ImDrawList* drawList = ImGui::GetWindowDrawList();
    drawList->AddRectFilled(squareMin, squareMax, onlyPattern ? IM_COL32(0, 0, 0, 127) : state.paintColour);
    drawList->AddRect(ImVec2(squareMin.x + 0.5f, squareMin.y + 0.5f), ImVec2(squareMax.x - 0.5f, squareMax.y - 0.5f),
                      outlineGrey);
    ImGui::SetCursorScreenPos(
        ImVec2(squareMin.x + width / 8.0f - ui_scale::px(16), squareMin.y + width / 8.0f - ui_scale::px(10)));
    if (onlyPattern) {
        ImGui::TextUnformatted("Patt");
    } else {
        ImGui::PushStyleColor(ImGuiCol_Text, contrastColour(state.paintColour));
        ImGui::Text(" %02i", state.paintColourIndex);
        ImGui::PopStyleColor();
    }
    ui_probe::capture("PaintColor/Text");
    // What follows on the line starts after the square, not after its text.
    ImGui::SetCursorScreenPos(cursor);
    ImGui::Dummy(ImVec2(side, side));
}

void LineOrTable::draw()
{
    // Sprite mode 1 patterns have no line colours or OR bits the chip reads.
    const SpriteGeometry geometry = geometryOf(project());
    if (geometry.spriteMode == 1)
        return;
    ImGui::SetCursorScreenPos(ImVec2(ImGui::GetCursorScreenPos().x, canvas.origin.y));
    const SpritePattern* pattern = state.currentPatternRecord(project());
    ImDrawList* drawList = ImGui::GetWindowDrawList();
    char number[16];
    const float lineSize = PatternCanvas::cellSize();  // rows line up with the canvas lines
    for (int y = 0; y < geometry.colourLines(); ++y) {
        const ImVec2 p = ImGui::GetCursorScreenPos();
        const ImVec2 q(p.x + lineSize, p.y + lineSize);
        ImGui::Dummy(ImVec2(lineSize, lineSize));
        ui_probe::capture("Line OR", y);
        if (pattern == nullptr) {
            ImGui::SetCursorScreenPos(ImVec2(p.x, q.y));
            continue;
        }
        const size_t line = size_t(y);
        if (ImGui::IsItemHovered()) {
            const int bits = pattern_ops::colourBitDigits(pattern->lineColour[line]);
            ImGui::SetTooltip(pattern->lineOr[line] ? "%04i OR set" : "%04i NO OR", bits);
            if (ImGui::IsMouseClicked(ImGuiMouseButton_Left))
                document.editPattern("Toggle OR", state.currentPattern,
                                     [&](SpritePattern& p) { pattern_ops::toggleLineOr(p, geometry.patternSide, y); });
        }
        const ImU32 colour = state.lineRgba(project(), *pattern, y);
        const ImU32 contrast = contrastColour(colour);
        drawList->AddRectFilled(p, q, colour);
        if (pattern->lineOr[line]) {
            drawOrMark(drawList, p, q, colour);
        } else {
            const ImVec2 corners[4] = {p, ImVec2(q.x, p.y), q, ImVec2(p.x, q.y)};
            drawList->AddPolyline(corners, 4, outlineGrey, ImDrawFlags_Closed, 1.0f);
        }
        numberText(int(pattern->lineColour[line]), number, sizeof number, 2);
        drawList->AddText(p, contrast, number);
        ImGui::SetCursorScreenPos(ImVec2(p.x, q.y));
    }

    const ImVec2 here = ImGui::GetCursorScreenPos();
    const ImVec2 mark(here.x + 3.75f, here.y + 8.0f);
    const ImVec2 markSize = ImGui::CalcTextSize("?");
    drawList->AddRectFilled(ImVec2(mark.x - 2, mark.y - 2),
                            ImVec2(mark.x - 2 + std::ceil(markSize.x) + 4, mark.y - 2 + markSize.y + 4),
                            IM_COL32(255, 0, 0, 255));
    ImGui::SetCursorScreenPos(mark);
    ImGui::TextUnformatted("?");
    ui_probe::capture("Line OR/?");
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("Click in Color ID to Toggle OR Color bit");
}
