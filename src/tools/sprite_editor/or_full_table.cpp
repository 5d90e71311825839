#include "tools/sprite_editor/or_full_table.h"

#include <array>

#include "msx/or_colours.h"
#include "app/swatch_grid.h"

namespace {

constexpr int codes = or_colours::codeCount;
constexpr int columns = codes + 1;  // the header column, then one per code
constexpr int rows = codes + 1;     // the header row, then one per code
// The width of a table's borders, and the spacing they add between columns.
constexpr float borderSize = 1.0f;

// Where the table's cells go, worked out as ImGui's table works them out
// (same operations in the same order, so the same floats).
struct Layout {
    std::array<float, columns> contentX{};  // the left of each column's content
    std::array<float, rows + 1> rowY{};     // the top of each row, then the bottom of the table
    ImRect outer;
    float autoFitWidth = 0.0f;  // the width the table asks of an auto-resized window
};

Layout layOut(const SwatchGrid& grid, ImVec2 origin, float availableWidth)
{
    const ImGuiStyle& style = ImGui::GetStyle();
    const float padX = style.CellPadding.x, padY = style.CellPadding.y;
    const float minWidth = ImMax(1.0f, style.FramePadding.x);
    const ImVec2 blank = ImGui::CalcTextSize(" ");

    std::array<float, columns> contentWidth{};
    contentWidth[0] = blank.x;
    for (int code = 0; code < codes; ++code) {
        const float labelWidth = grid.labelSize(code).x;
        contentWidth[0] = ImMax(contentWidth[0], labelWidth);
        contentWidth[size_t(code + 1)] = ImMax(labelWidth, grid.cellSide());
    }

    Layout layout;
    const float outerPadX = (borderSize + padX) - padX;
    float x = origin.x + outerPadX - borderSize;
    float autoFit = 0.0f;
    for (int c = 0; c < columns; ++c) {
        const float content = contentWidth[size_t(c)];
        const float width = ImFloor(ImMax(ImMax(content, minWidth), minWidth));
        const float contentX = x + padX + borderSize;
        layout.contentX[size_t(c)] = contentX;
        autoFit += ImMax(contentX + content - contentX, minWidth);
        x += width + borderSize + 0.0f + padX * 2.0f;
    }
    const float spacings = outerPadX * 2.0f + (borderSize + 0.0f) * float(columns - 1);
    layout.autoFitWidth = spacings + padX * 2.0f * float(columns) + autoFit + 0.0f;

    // A row is as tall as its tallest item as ItemSize places it, plus the cell padding.
    const float spacingY = style.ItemSpacing.y;
    const auto itemBottom = [spacingY](float top, float height) {
        return IM_FLOOR(top + height + spacingY) - spacingY;
    };
    layout.rowY[0] = origin.y;
    for (int r = 0; r < rows; ++r) {
        const float top = layout.rowY[size_t(r)] + padY;
        float bottom = itemBottom(top, blank.y);
        if (r > 0)
            bottom = ImMax(bottom, itemBottom(top, grid.cellSide()));
        layout.rowY[size_t(r + 1)] = ImMax(layout.rowY[size_t(r)] + padY * 2.0f, bottom + padY);
    }
    // The table spans the width available, as ImGui's does; in a window
    // narrower than its columns it keeps them whole (ImGui's would squeeze
    // them over one another) and the window scrolls sideways to them.
    const float width = ImMax(ImMax(availableWidth, 1.0f), layout.autoFitWidth);
    layout.outer = ImRect(origin, ImVec2(origin.x + width, origin.y));
    layout.outer.Max.y = ImMax(layout.outer.Max.y, layout.rowY[rows]);
    return layout;
}

// The line above each row where the table clips it, then the outer border.
void drawBorders(ImDrawList& list, const Layout& layout, const ImRect& clip)
{
    ImRect inner(layout.outer.Min, ImVec2(layout.outer.Max.x, layout.outer.Min.y));
    inner.ClipWithFull(clip);
    inner.Max.y = clip.Max.y;
    const ImU32 light = ImGui::GetColorU32(ImGuiCol_TableBorderLight);
    for (int r = 0; r < rows; ++r) {
        const float y = layout.rowY[size_t(r)];
        if (y >= inner.Min.y && y < inner.Max.y)
            list.AddLine(ImVec2(inner.Min.x, y), ImVec2(inner.Max.x, y), light, borderSize);
    }
    if (clip.Overlaps(layout.outer))
        list.AddRect(layout.outer.Min, layout.outer.Max, ImGui::GetColorU32(ImGuiCol_TableBorderStrong), 0.0f, 0,
                     borderSize);
}

// The codes down the header column, then along the header row (the table's
// column by column order), each where a text item would show.
void drawHeaders(ImDrawList& list, const SwatchGrid& grid, const Layout& layout, const ImRect& clip)
{
    std::array<ImVec2, 2 * codes> positions{};
    std::array<int, 2 * codes> shown{};
    int count = 0;
    const float padY = ImGui::GetStyle().CellPadding.y;
    const auto add = [&](int column, int row, int code) {
        const ImVec2 pos(layout.contentX[size_t(column)], layout.rowY[size_t(row)] + padY);
        const ImVec2 size = grid.labelSize(code);
        if (!ImRect(pos, ImVec2(pos.x + size.x, pos.y + size.y)).Overlaps(clip))
            return;
        positions[size_t(count)] = pos;
        shown[size_t(count++)] = code;
    };
    for (int code = 0; code < codes; ++code)
        add(0, code + 1, code);
    for (int code = 0; code < codes; ++code)
        add(code + 1, 0, code);
    grid.writeLabels(list, positions.data(), shown.data(), count, ImGui::GetColorU32(ImGuiCol_Text));
}

// The room the table takes in the window, as EndTable reports it.
void reserve(ImGuiWindow& window, const Layout& layout)
{
    const ImVec2 maxBefore = window.DC.CursorMaxPos;
    const float bottom = layout.rowY[rows];
    window.DC.CurrLineTextBaseOffset = 0.0f;
    ImGui::ItemSize(layout.outer.GetSize());
    ImGui::ItemAdd(layout.outer, 0);
    const float fitRight = layout.outer.Min.x + layout.autoFitWidth;
    window.DC.IdealMaxPos.x = ImMax(window.DC.IdealMaxPos.x, fitRight);
    window.DC.CursorMaxPos.x = ImMax(maxBefore.x, ImMin(layout.outer.Max.x, fitRight));
    window.DC.IdealMaxPos.y = ImMax(window.DC.IdealMaxPos.y, bottom);
    window.DC.CursorMaxPos.y = ImMax(maxBefore.y, ImMin(layout.outer.Max.y, bottom));
}

}  // namespace

int or_full_table::draw(SwatchGrid& grid, const char* probeKey)
{
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    if (window->SkipItems)
        return -1;
    const Layout layout = layOut(grid, window->DC.CursorPos, ImGui::GetContentRegionAvail().x);
    const ImRect clip = window->ClipRect;
    drawBorders(*window->DrawList, layout, clip);
    drawHeaders(*window->DrawList, grid, layout, clip);
    const float padY = ImGui::GetStyle().CellPadding.y;
    for (int r = 0; r < codes; ++r)
        for (int c = 0; c < codes; ++c)
            grid.addCellAt(ImVec2(layout.contentX[size_t(c + 1)], layout.rowY[size_t(r + 1)] + padY),
                           or_colours::orCode(r, c));
    reserve(*window, layout);
    return grid.finish(probeKey);
}
