// Composition of a Sprite GFX: its visible layers stacked per sprite-space
// pixel, and the colour the V9938 shows for each stack, with or without the
// OR mixing of CC sprites. Also the preview's view arithmetic (zoom, offsets).
//
// Sprite space is S x S pixels, S = spriteGeometry.spaceSide (256). Layer
// pixel (x, y) of a layer at (layer.x, layer.y) lands on sprite-space pixel
// (layer.x + x, layer.y + y), whose stack is stacks[X * S + Y]. The front layer (index 0, the lowest
// sprite plane) comes first in every stack.
#pragma once

#include <cstdint>
#include <vector>

#include "project/project.h"
#include "msx/pixel_stack.h"

// Index of cell (X, Y) in a stack table, or -1 when (X, Y) is outside sprite space.
inline int stackIndex(int x, int y)
{
    if (x < 0 || y < 0 || x >= spriteGeometry.spaceSide || y >= spriteGeometry.spaceSide)
        return -1;
    return x * spriteGeometry.spaceSide + y;
}

// The stack under pixel (x, y) of `layer`, or null when that pixel falls
// outside sprite space or the table has no such cell. Any stored position is
// safe to pass.
const PixelStack* layerPixelStack(const std::vector<PixelStack>& stacks, const SpriteLayer& layer, int x, int y);

// Empties every stack without releasing its storage. A table of another size
// is first resized to S x S cells (this allocates only then).
void clearStacks(std::vector<PixelStack>& stacks);

// Clears `stacks` and fills them from the visible layers of `gfx`, front layer
// first. A layer whose pattern is not in `patterns` contributes nothing; layer
// pixels that fall outside sprite space (a position outside 0 to
// spriteGeometry.maxLayerOffset(), only a
// hand-edited file holds one) are dropped. A steady call allocates nothing
// once every stack has grown to its largest depth. Patterns are
// geometry.patternSide pixels on a side; in sprite mode 1 every entry has its
// layer's colour and no OR bit.
void composeStacks(const SpriteGfx& gfx, const std::vector<SpritePattern>& patterns, std::vector<PixelStack>& stacks,
                   const SpriteGeometry& geometry = spriteGeometry);

// The same for a table that is composed again and again (the editor's, every
// frame), where walking all S x S stacks would cost more than the layers do.
// `filled` lists the cells that may hold entries: every non-empty stack of the
// table must be listed (an empty list and an empty table agree; so does what
// the previous call left). Only those are emptied; afterwards `filled` lists
// each cell this composition filled, once, in the order it was first filled.
void composeStacks(const SpriteGfx& gfx, const std::vector<SpritePattern>& patterns, std::vector<PixelStack>& stacks,
                   std::vector<int32_t>& filled, const SpriteGeometry& geometry = spriteGeometry);

// Empties the listed stacks (all of them when the table has another size than
// S x S, which is then resized) and the list.
void clearStacks(std::vector<PixelStack>& stacks, std::vector<int32_t>& filled);

// Colour code (palette index) that one stack shows, or -1 for an empty stack.
// Without OR mixing it is the front entry's code. With it, every entry without
// the OR bit takes in, by bitwise OR, the codes of the OR-bit entries behind it
// up to the next entry without the bit; the front-most such group is shown,
// except that OR-bit entries in front of every non-OR entry are shown instead
// when their combined code is not 0. Code 0 takes part like any other.
int composeColourCode(const PixelStack& stack, bool orDraw);

// What the canvas shows under cell (x, y) of `layer`: the colour code of the
// composed stack there, or -1 when nothing is drawn.
int underlayColourCode(const std::vector<PixelStack>& stacks, const SpriteLayer& layer, int x, int y, bool orDraw);

// Packed display colour of palette entry `code`; black for a code the palette
// does not hold (the placeholder palette holds none).
uint32_t paletteCodeRgba(const Palette& palette, int code);

// Packed display colour of one non-empty stack through `palette`
// (black for an empty stack).
uint32_t composePixel(const PixelStack& stack, bool orDraw, const Palette& palette);

// Fills `codes` (resized to S x S, cell (X, Y) at X * S + Y) with the
// colour code of every stack, -1 where nothing is drawn.
void composeColourCodes(const std::vector<PixelStack>& stacks, bool orDraw, std::vector<int>& codes);

// Preview zooms are 1, 2, 4, 8 and 16.
bool isPreviewZoom(int zoom);

// M(z) = S - S / z: the largest offset that still fills the S-pixel view
// (0, 128, 192, 224, 240 for the preview zooms). A zoom below 1 counts as 1.
int maxPreviewOffset(int zoom);

// Brings both offsets into 0..M(zoom): first down to M(zoom), then up to 0.
void clampPreviewOffsets(int zoom, float& offsetX, float& offsetY);

// Offsets that put the centre of `layer` in the centre of the view at `zoom`,
// clamped as above.
void centreOnLayer(const SpriteLayer& layer, int zoom, float& offsetX, float& offsetY);
