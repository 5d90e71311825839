/*
 * Copies, clears and writes rectangles of pattern pixels, and mirrors or turns the copies. Edits
 * go through a PixelBlock: take reads it, clear empties the source and put writes it back, so
 * source and target may overlap. Bounds are checked at the pattern, not in the block, which keeps
 * its full size.
 */
#include "editor/pattern_selection.h"

#include <algorithm>

#include "editor/cell_shapes.h"

CellBox CellBox::spanning(int ax, int ay, int bx, int by)
{
    // Both corners count, in either order: (5, 2) and (3, 2) give x 3, width 3, height 1, and
    // equal corners give one cell.
    const int x0 = std::min(ax, bx), y0 = std::min(ay, by);
    return CellBox{x0, y0, std::max(ax, bx) - x0 + 1, std::max(ay, by) - y0 + 1};
}

CellBox CellBox::clipped(int side) const
{
    side = std::clamp(side, 0, SpritePattern::side);
    // The far edges are exclusive. With side 16, x -2 and width 5 run from 0 to 3, so width 3 is
    // left.
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int x1 = std::min(x + width, side), y1 = std::min(y + height, side);
    if (x1 <= x0 || y1 <= y0)
        return CellBox{};
    return CellBox{x0, y0, x1 - x0, y1 - y0};
}

namespace pattern_selection {

namespace {
bool inside(int x, int y, int side)
{
    return cell_shapes::inside(cell_shapes::Cell{x, y}, std::min(side, SpritePattern::side),
                               std::min(side, SpritePattern::side));
}
}  // namespace

PixelBlock take(const SpritePattern& pattern, int side, CellBox box)
{
    PixelBlock block;
    if (box.empty())
        return block;
    block.width = box.width;
    block.height = box.height;
    // Starting clear lets cells outside the pattern keep their place in the block as clear pixels.
    block.bits.assign(size_t(box.width * box.height), 0);
    for (int y = 0; y < box.height; ++y)
        for (int x = 0; x < box.width; ++x) {
            const int px = box.x + x, py = box.y + y;
            if (inside(px, py, side) && pattern.pixel(px, py) != 0)
                block.bits[size_t(y * box.width + x)] = 1;
        }
    return block;
}

void clear(SpritePattern& pattern, int side, CellBox box)
{
    const CellBox inner = box.clipped(side);
    for (int y = inner.y; y < inner.y + inner.height; ++y)
        for (int x = inner.x; x < inner.x + inner.width; ++x)
            pattern.setPixel(x, y, 0);
}

void put(SpritePattern& pattern, int side, const PixelBlock& block, int x, int y)
{
    for (int by = 0; by < block.height; ++by)
        for (int bx = 0; bx < block.width; ++bx)
            if (inside(x + bx, y + by, side))
                pattern.setPixel(x + bx, y + by, block.at(bx, by) ? 1 : 0);
}

PixelBlock flippedVertical(const PixelBlock& block)
{
    // The copy gives the size; pixels are read from the untouched block, since reading the result
    // would meet lines already overwritten.
    PixelBlock result = block;
    for (int y = 0; y < block.height; ++y)
        for (int x = 0; x < block.width; ++x)
            result.bits[size_t(y * block.width + x)] = block.at(x, block.height - 1 - y);
    return result;
}

PixelBlock flippedHorizontal(const PixelBlock& block)
{
    PixelBlock result = block;
    for (int y = 0; y < block.height; ++y)
        for (int x = 0; x < block.width; ++x)
            result.bits[size_t(y * block.width + x)] = block.at(block.width - 1 - x, y);
    return result;
}

PixelBlock rotatedRight(const PixelBlock& block)
{
    PixelBlock result;
    // A 3 x 2 block becomes 2 x 3: its pixel (0, 0) goes to (1, 0), and (2, 1) to (0, 2).
    result.width = block.height;
    result.height = block.width;
    result.bits.assign(block.bits.size(), 0);
    // The top line becomes the right column.
    for (int y = 0; y < block.height; ++y)
        for (int x = 0; x < block.width; ++x)
            result.bits[size_t(x * result.width + (result.width - 1 - y))] = block.at(x, y);
    return result;
}

void move(SpritePattern& pattern, int side, CellBox box, int dx, int dy)
{
    // Taken before clearing, or a move shorter than the box would lose the pixels in the overlap.
    const PixelBlock block = take(pattern, side, box);
    clear(pattern, side, box);
    put(pattern, side, block, box.x + dx, box.y + dy);
}

CellBox transform(SpritePattern& pattern, int side, CellBox box, PixelBlock (*transform)(const PixelBlock&))
{
    // A turned 4 x 2 box covers 2 x 4 cells, so it overwrites two lines below the old box.
    const PixelBlock block = transform(take(pattern, side, box));
    clear(pattern, side, box);
    put(pattern, side, block, box.x, box.y);
    return CellBox{box.x, box.y, block.width, block.height}.clipped(side);
}

}  // namespace pattern_selection
