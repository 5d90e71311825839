/*
 * Turns a sprite's layers into one stack of entries per sprite-space pixel, then reduces a stack
 * to the colour code it shows. Both composeStacks overloads clear the table and share fillStacks;
 * they differ in whether the filled cells are recorded, which lets the next clear visit only
 * those. Stacks run front to back, and composeColourCode depends on that order. A code of -1 means
 * nothing is drawn and is distinct from code 0. The preview functions at the end only compute view
 * offsets and touch no stacks.
 */
#include "msx/composition.h"

#include <algorithm>

void clearStacks(std::vector<PixelStack>& stacks)
{
    // Resizing keeps the contents of the cells that survive, so the loop below is needed after it
    // too.
    if (stacks.size() != size_t(pixelStackCount))
        stacks.resize(pixelStackCount);
    // Only touching the stacks that hold something keeps the untouched ones
    // out of the cache's write traffic.
    for (PixelStack& stack : stacks)
        if (!stack.empty())
            stack.clear();
}

void clearStacks(std::vector<PixelStack>& stacks, std::vector<int32_t>& filled)
{
    if (stacks.size() != size_t(pixelStackCount)) {
        // The list was made for a table of another size, so it cannot be relied on and every stack
        // is swept.
        clearStacks(stacks);
    } else {
        for (const int32_t cell : filled)
            if (cell >= 0 && cell < pixelStackCount)
                stacks[size_t(cell)].clear();
    }
    filled.clear();
}

namespace {

// Appends the visible layers' pixels; `onFirstEntry(cell)` is called when a
// stack receives its first entry.
template <typename OnFirstEntry>
void fillStacks(const SpriteGfx& gfx, const std::vector<SpritePattern>& patterns, std::vector<PixelStack>& stacks,
                const SpriteGeometry& geometry, OnFirstEntry onFirstEntry)
{
    const bool layerColoured = geometry.spriteMode == 1;
    // Visiting the layers front to back and appending gives the same stacks as
    // inserting back to front at each stack's head, without moving entries.
    for (const SpriteLayer& layer : gfx.layers) {
        // The pattern index comes from the layer and may name nothing in the list; such a layer is
        // skipped.
        if (!layer.visible || layer.pattern < 0 || size_t(layer.pattern) >= patterns.size())
            continue;
        const SpritePattern& pattern = patterns[size_t(layer.pattern)];
        // The part of the pattern that falls inside sprite space; 64-bit so
        // that any stored position is safe to subtract.
        // The record's stride is the stored side; the pattern's own side may be smaller.
        constexpr int stride = SpritePattern::side, space = spriteGeometry.spaceSide;
        const int side = geometry.patternSide;
        const int64_t lx = layer.x, ly = layer.y;
        // With a side of 16, a layer at -3 draws x from 3 to 15, one at 250 draws 0 to 5, and one
        // at 300 gets the empty range 0 to 0.
        const int x0 = int(std::clamp<int64_t>(-lx, 0, side)), x1 = int(std::clamp<int64_t>(space - lx, 0, side));
        const int y0 = int(std::clamp<int64_t>(-ly, 0, side)), y1 = int(std::clamp<int64_t>(space - ly, 0, side));
        for (int x = x0; x < x1; ++x) {
            // Cell of the pattern's row 0 in this column. It can be negative when the layer starts
            // above sprite space, but adding a y of at least y0 brings it back into the table.
            const int32_t columnCell = int32_t((lx + x) * space + ly);
            const int32_t* pixels = &pattern.pixels[size_t(x * stride)];
            for (int y = y0; y < y1; ++y) {
                if (pixels[y] != 1)
                    continue;
                PixelStack& stack = stacks[size_t(columnCell + y)];
                // Must come before the push: once the entry is in, the stack is no longer empty
                // and the cell would go unrecorded.
                if (stack.empty())
                    onFirstEntry(columnCell + y);
                // The layer's colour is clamped to 0 to 15; otherwise colour and OR bit come from
                // the pattern's line y.
                if (layerColoured)
                    stack.push_back(PixelStackEntry{std::clamp(layer.colour, 0, 15), false});
                else
                    stack.push_back(PixelStackEntry{pattern.lineColour[size_t(y)], pattern.lineOr[size_t(y)]});
            }
        }
    }
}

}  // namespace

void composeStacks(const SpriteGfx& gfx, const std::vector<SpritePattern>& patterns, std::vector<PixelStack>& stacks,
                   const SpriteGeometry& geometry)
{
    clearStacks(stacks);
    fillStacks(gfx, patterns, stacks, geometry, [](int32_t) {});
}

void composeStacks(const SpriteGfx& gfx, const std::vector<SpritePattern>& patterns, std::vector<PixelStack>& stacks,
                   std::vector<int32_t>& filled, const SpriteGeometry& geometry)
{
    clearStacks(stacks, filled);
    fillStacks(gfx, patterns, stacks, geometry, [&filled](int32_t cell) { filled.push_back(cell); });
}

const PixelStack* layerPixelStack(const std::vector<PixelStack>& stacks, const SpriteLayer& layer, int x, int y)
{
    // The sum is made in 64 bits so that an extreme stored position cannot overflow before the
    // range test.
    const int64_t sx = int64_t(layer.x) + x, sy = int64_t(layer.y) + y;
    if (sx < 0 || sy < 0 || sx >= spriteGeometry.spaceSide || sy >= spriteGeometry.spaceSide)
        return nullptr;
    const size_t index = size_t(sx * spriteGeometry.spaceSide + sy);
    return index < stacks.size() ? &stacks[index] : nullptr;
}

int underlayColourCode(const std::vector<PixelStack>& stacks, const SpriteLayer& layer, int x, int y, bool orDraw)
{
    const PixelStack* stack = layerPixelStack(stacks, layer, x, y);
    return stack != nullptr ? composeColourCode(*stack, orDraw) : -1;
}

int composeColourCode(const PixelStack& stack, bool orDraw)
{
    if (stack.empty())
        return -1;
    int result = stack.front().colourIndex;
    if (!orDraw)
        return result;
    // Walks from back to front, gathering OR codes until an entry without the bit closes the
    // group. For front to back 4 (OR), 2, 1 (OR): 1 is gathered, 2 closes the group as 3, then 4
    // is left over and replaces it. Without the first entry the answer is 3.
    int acc = 0;
    for (size_t i = stack.size(); i-- > 0;) {
        const int v = acc | stack[i].colourIndex;
        if (stack[i].orBit) {
            acc = v;
        } else {
            result = v;
            acc = 0;
        }
    }
    // Leftover codes come from OR entries in front of the last closed group. If they combine to 0,
    // that group's code stands, or the front entry's own 0 when no group was closed.
    if (acc != 0)
        result = acc;
    return result;
}

uint32_t paletteCodeRgba(const Palette& palette, int code)
{
    if (code < 0 || size_t(code) >= palette.entries.size())
        return paletteEntryToRgba(0);
    return paletteEntryToRgba(palette.entries[size_t(code)]);
}

uint32_t composePixel(const PixelStack& stack, bool orDraw, const Palette& palette)
{
    return paletteCodeRgba(palette, composeColourCode(stack, orDraw));
}

void composeColourCodes(const std::vector<PixelStack>& stacks, bool orDraw, std::vector<int>& codes)
{
    codes.assign(size_t(pixelStackCount), -1);
    // A table smaller than sprite space leaves the remaining codes at -1.
    const size_t count = std::min(stacks.size(), codes.size());
    for (size_t i = 0; i < count; ++i)
        codes[i] = composeColourCode(stacks[i], orDraw);
}

bool isPreviewZoom(int zoom) { return zoom == 1 || zoom == 2 || zoom == 4 || zoom == 8 || zoom == 16; }

int maxPreviewOffset(int zoom)
{
    if (zoom < 1)
        zoom = 1;
    return spriteGeometry.spaceSide - spriteGeometry.spaceSide / zoom;
}

void clampPreviewOffsets(int zoom, float& offsetX, float& offsetY)
{
    const float limit = float(maxPreviewOffset(zoom));
    if (offsetX > limit)
        offsetX = limit;
    if (offsetY > limit)
        offsetY = limit;
    if (offsetX < 0)
        offsetX = 0;
    if (offsetY < 0)
        offsetY = 0;
}

void centreOnLayer(const SpriteLayer& layer, int zoom, float& offsetX, float& offsetY)
{
    // Half the width of the visible part, in sprite pixels: 256 / 2 / 4 = 32 at zoom 4. A zoom
    // below 1 is raised to 1, which avoids dividing by zero.
    const int half = spriteGeometry.spaceSide / 2 / std::max(zoom, 1);
    const int patternHalf = spriteGeometry.patternSide / 2;
    offsetX = float(int64_t(layer.x) - half + patternHalf);
    offsetY = float(int64_t(layer.y) - half + patternHalf);
    clampPreviewOffsets(zoom, offsetX, offsetY);
}
