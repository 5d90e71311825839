/*
 * Works out which cells a line, box, ellipse or flood fill covers, and reflects a list of cells.
 * The shape functions clear the caller's list and refill it, while addMirrors appends to what is
 * there, so mirroring comes after the shape. Lines, boxes and ellipses are not clipped to a
 * pattern and may yield cells outside it; inside is the test for dropping those. Only the flood
 * fill reads pixels.
 */
#include "editor/cell_shapes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace cell_shapes {

bool inside(Cell cell, int width, int height)
{
    return cell.x >= 0 && cell.y >= 0 && cell.x < width && cell.y < height;
}

void line(Cell a, Cell b, std::vector<Cell>& cells)
{
    cells.clear();
    const int dx = std::abs(b.x - a.x), dy = -std::abs(b.y - a.y);
    const int sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
    // dy is held negative, so one error term serves both axes. From (0,0) to (3,1) it starts at 3
    // - 1 = 2, and the cells are (0,0), (1,0), (2,1), (3,1).
    int error = dx + dy;
    Cell at = a;
    for (;;) {
        cells.push_back(at);
        if (at == b)
            return;
        // Taken once, before either step changes the error, so both tests judge the same position
        // and both may pass, giving a diagonal step.
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            at.x += sx;
        }
        if (twice <= dx) {
            error += dx;
            at.y += sy;
        }
    }
}

Cell constrainedEnd(Cell a, Cell b)
{
    const int dx = b.x - a.x, dy = b.y - a.y;
    const int ax = std::abs(dx), ay = std::abs(dy);
    // Within half an octant of an axis the line follows the axis.
    if (2 * ay <= ax)
        return Cell{b.x, a.y};
    if (2 * ax <= ay)
        return Cell{a.x, b.y};
    // The shorter distance is used, so the end stays within the box spanned by a and b. From
    // (0,0), an end at (5,3) becomes (3,3), while (5,2) has already become (5,0) above.
    const int length = std::min(ax, ay);
    return Cell{a.x + (dx < 0 ? -length : length), a.y + (dy < 0 ? -length : length)};
}

void rectangle(Cell a, Cell b, bool filled, std::vector<Cell>& cells)
{
    cells.clear();
    const int x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x);
    const int y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (filled || y == y0 || y == y1 || x == x0 || x == x1)
                cells.push_back(Cell{x, y});
}

namespace {

// Cell (x, y) of the box lies inside the ellipse through the box's edges when
// its centre is within the ellipse's span on its line or on its column. A
// span is never narrower than one cell, so the ellipse reaches every line
// and every column of the box (a thin ellipse does not break apart).
bool inEllipse(int x, int y, int x0, int y0, int x1, int y1)
{
    // Needed because the outline test asks about neighbours beyond the box, and the minimum span
    // would accept some of them: in a 3 x 3 box, (3,1) lies on the middle line and would pass.
    if (x < x0 || x > x1 || y < y0 || y > y1)
        return false;
    const double a = (x1 - x0 + 1) / 2.0, b = (y1 - y0 + 1) / 2.0;  // the radii
    const double dx = std::abs(x + 0.5 - (x0 + a)), dy = std::abs(y + 0.5 - (y0 + b));
    auto halfSpan = [](double radius, double across, double otherRadius) {
        const double t = across / otherRadius;
        // The inner max keeps the square root from a negative number when the centre lies beyond
        // the other radius. In a 4 x 4 box the corner centre is 1.5 from the middle and the span
        // there about 1.32, so the corner is left out.
        return std::max(radius * std::sqrt(std::max(0.0, 1.0 - t * t)), 0.5);
    };
    constexpr double tie = 1e-9;
    return dx <= halfSpan(a, dy, b) + tie || dy <= halfSpan(b, dx, a) + tie;
}

}  // namespace

void ellipse(Cell a, Cell b, bool filled, std::vector<Cell>& cells)
{
    cells.clear();
    const int x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x);
    const int y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            if (!inEllipse(x, y, x0, y0, x1, y1))
                continue;
            // An outline cell has a 4-neighbour outside the ellipse (or the box).
            const bool edge = x == x0 || x == x1 || y == y0 || y == y1 || !inEllipse(x - 1, y, x0, y0, x1, y1)
                              || !inEllipse(x + 1, y, x0, y0, x1, y1) || !inEllipse(x, y - 1, x0, y0, x1, y1)
                              || !inEllipse(x, y + 1, x0, y0, x1, y1);
            if (filled || edge)
                cells.push_back(Cell{x, y});
        }
}

void floodRegion(const SpritePattern& pattern, int side, Cell start, std::vector<Cell>& cells)
{
    cells.clear();
    // `seen` has room for SpritePattern::side squared cells, so a larger side would index past it.
    side = std::clamp(side, 0, SpritePattern::side);
    if (!inside(start, side, side))
        return;
    const int value = pattern.pixel(start.x, start.y);
    std::array<bool, SpritePattern::side * SpritePattern::side> seen{};
    std::vector<Cell> pending{start};
    // Cells are marked when they are queued, not when they are taken out, so none is queued or
    // reported twice.
    seen[size_t(start.y * side + start.x)] = true;
    while (!pending.empty()) {
        const Cell at = pending.back();
        pending.pop_back();
        cells.push_back(at);
        for (const Cell next : {Cell{at.x - 1, at.y}, Cell{at.x + 1, at.y}, Cell{at.x, at.y - 1}, Cell{at.x, at.y + 1}}) {
            if (!inside(next, side, side) || seen[size_t(next.y * side + next.x)] || pattern.pixel(next.x, next.y) != value)
                continue;
            seen[size_t(next.y * side + next.x)] = true;
            pending.push_back(next);
        }
    }
}

void addMirrors(std::vector<Cell>& cells, bool vertical, bool horizontal, int width, int height)
{
    if (!vertical && !horizontal)
        return;
    // Only the cells present at the start are reflected, not the images added on the way.
    const size_t drawn = cells.size();
    auto add = [&](Cell cell) {
        if (std::find(cells.begin(), cells.end(), cell) == cells.end())
            cells.push_back(cell);
    };
    for (size_t i = 0; i < drawn; ++i) {
        // Copied, since adding an image can reallocate the list. In a 16 x 16 box with both axes,
        // (2,3) adds (13,3), (2,12) and (13,12).
        const Cell c = cells[i];
        const Cell flippedX{width - 1 - c.x, c.y}, flippedY{c.x, height - 1 - c.y};
        if (vertical)
            add(flippedX);
        if (horizontal)
            add(flippedY);
        if (vertical && horizontal)
            add(Cell{width - 1 - c.x, height - 1 - c.y});
    }
}

}  // namespace cell_shapes
