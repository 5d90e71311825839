/*
 * Turns the layers of a sprite into a table of colour codes, one sprite-space line at a time. The
 * layers crossing a line are gathered as planes, those past the per-line limit and the leading CC
 * = 1 run are left out, and the rest are painted back to front. The table and its list of filled
 * cells belong together: the next composition clears just the listed cells, so a caller reusing
 * them must pass both back unchanged.
 */
#include "msx/exact_composition.h"

#include <algorithm>
#include <cstdint>

#include "msx/pixel_stack.h"

bool LinePlane::covers(int x) const
{
    // Widened to 64 bits so that a far-off layer position cannot overflow the subtraction. With
    // layer x = 10 and side 16, columns 10 to 25 pass the range test, which must come before the
    // pixel lookup.
    const int64_t column = int64_t(x) - layer->x;
    return column >= 0 && column < side && pattern->pixel(int(column), row) == 1;
}

const SpritePattern* shownPattern(const SpriteLayer& layer, const std::vector<SpritePattern>& patterns)
{
    if (!layer.visible || layer.pattern < 0 || size_t(layer.pattern) >= patterns.size())
        return nullptr;
    return &patterns[size_t(layer.pattern)];
}

void planesOnLine(const SpriteGfx& gfx, const std::vector<SpritePattern>& patterns, int y,
                  std::vector<LinePlane>& planes, const SpriteGeometry& geometry)
{
    const int side = geometry.patternSide;
    const bool layerColoured = geometry.spriteMode == 1;
    planes.clear();
    for (size_t i = 0; i < gfx.layers.size(); ++i) {
        const SpriteLayer& layer = gfx.layers[i];
        const SpritePattern* pattern = shownPattern(layer, patterns);
        const int64_t row = int64_t(y) - layer.y;
        // The plane keeps pointers into gfx.layers and patterns, so it is valid only until either
        // vector changes.
        if (pattern != nullptr && row >= 0 && row < side)
            planes.push_back(LinePlane{int(i), &layer, pattern, int(row), side, layerColoured});
    }
}

size_t firstDrawnPlane(const std::vector<LinePlane>& planes, const SpriteGeometry& geometry)
{
    const size_t shown = std::min(planes.size(), size_t(geometry.planesPerLine));
    size_t first = 0;
    // In sprite mode 1 orBit() is false, so this stops at plane 0. When every shown plane has CC =
    // 1 the result equals shown, and composeLine() draws nothing.
    while (first < shown && planes[first].orBit())
        ++first;
    return first;
}

namespace {

// Code of plane `front`'s pixel at column x: its colour ORed with the run of
// CC = 1 planes behind it that have a pixel there.
int mixedCode(const std::vector<LinePlane>& planes, size_t front, size_t shown, int x)
{
    int code = planes[front].colourCode();
    for (size_t j = front + 1; j < shown && planes[j].orBit(); ++j)
        if (planes[j].covers(x))
            code |= planes[j].colourCode();
    return code;
}

void composeLine(const std::vector<LinePlane>& planes, int y, std::vector<int>& codes, std::vector<int32_t>& filled,
                 const SpriteGeometry& geometry)
{
    const size_t shown = std::min(planes.size(), size_t(geometry.planesPerLine));
    const size_t first = firstDrawnPlane(planes, geometry);
    // Back to front, so that a plane in front overwrites; a code 0 leaves
    // what is behind it.
    for (size_t i = shown; i-- > first;) {
        const LinePlane& plane = planes[i];
        for (int column = 0; column < plane.side; ++column) {
            const int64_t x = int64_t(plane.layer->x) + column;
            if (x < 0 || x >= spriteGeometry.spaceSide || plane.pattern->pixel(column, plane.row) != 1)
                continue;
            // With colour 4 in front of a CC = 1 plane of colour 3, the rear pass writes 3, then
            // the front pass writes 4 | 3 = 7 where both have a pixel.
            const int code = mixedCode(planes, i, shown, int(x));
            if (code == 0)
                continue;
            const size_t cell = size_t(x) * spriteGeometry.spaceSide + size_t(y);
            // A cell still at -1 is getting its first code, so overlapping planes list it once.
            if (codes[cell] < 0)
                filled.push_back(int32_t(cell));
            codes[cell] = code;
        }
    }
}

}  // namespace

void composeExactCodes(const SpriteGfx& gfx, const std::vector<SpritePattern>& patterns, std::vector<int>& codes,
                       std::vector<int32_t>& filled, std::vector<LinePlane>& planes, const SpriteGeometry& geometry)
{
    // A table of another size does not match the filled list, so it is reset whole.
    if (codes.size() != size_t(pixelStackCount)) {
        codes.assign(size_t(pixelStackCount), -1);
    } else {
        for (const int32_t cell : filled)
            if (cell >= 0 && cell < pixelStackCount)
                codes[size_t(cell)] = -1;
    }
    filled.clear();
    for (int y = 0; y < spriteGeometry.spaceSide; ++y) {
        planesOnLine(gfx, patterns, y, planes, geometry);
        if (!planes.empty())
            composeLine(planes, y, codes, filled, geometry);
    }
}

void composeExactCodes(const SpriteGfx& gfx, const std::vector<SpritePattern>& patterns, std::vector<int>& codes,
                       const SpriteGeometry& geometry)
{
    codes.assign(size_t(pixelStackCount), -1);
    std::vector<int32_t> filled;
    std::vector<LinePlane> planes;
    composeExactCodes(gfx, patterns, codes, filled, planes, geometry);
}
