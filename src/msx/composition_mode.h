// The one composition entry the preview, the canvas underlay and the command
// line share: a Sprite GFX composed in one of three modes into a table of
// colour codes.
#pragma once

#include <cstdint>
#include <vector>

#include "project/project.h"
#include "msx/exact_composition.h"
#include "msx/pixel_stack.h"

enum class CompositionMode {
    Plain,   // the front layer's colour, no OR mixing; code 0 is drawn
    OrDraw,  // the editor's OR mixing of stacked layers; code 0 is drawn
    Exact,   // the V9938's rules (exact_composition.h); code 0 is transparent
};

// The mode the preview's two check boxes select: "V9938 Exact" wins over "OR Draw".
CompositionMode compositionMode(bool exact, bool orDraw);

// A composed Sprite GFX. `codes` has a cell per sprite-space pixel, (X, Y) at
// X * spriteGeometry.spaceSide + Y, holding the code shown there or -1; `filled` lists the cells
// holding a code, each once. The rest is scratch storage kept between calls
// so that composing the same table every frame allocates nothing once warm.
struct ComposedGfx {
    std::vector<int> codes;
    std::vector<int32_t> filled;
    std::vector<PixelStack> stacks;
    std::vector<int32_t> stackCells;
    std::vector<LinePlane> planes;
};

// Composes the visible layers of `gfx` in `mode` into `out`.
// `geometry` is the project's (geometryOf): its pattern side and sprite mode.
void compose(CompositionMode mode, const SpriteGfx& gfx, const std::vector<SpritePattern>& patterns, ComposedGfx& out,
             const SpriteGeometry& geometry = spriteGeometry);

// Empties `out` (every cell -1).
void clearComposition(ComposedGfx& out);

// The code at sprite-space cell (x, y), -1 where nothing is drawn or outside
// sprite space.
int composedCode(const ComposedGfx& composed, int x, int y);

// The code under pixel (x, y) of `layer` (any stored position is safe), -1
// where nothing is drawn.
int composedUnderlayCode(const ComposedGfx& composed, const SpriteLayer& layer, int x, int y);
