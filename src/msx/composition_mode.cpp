/*
 * Composes a sprite into a table of colour codes in one of three modes and answers lookups in it.
 * Each compose first empties what the previous one left, using the lists of filled cells instead
 * of walking the whole table, so `codes` and `filled` must be changed together.
 */
#include "msx/composition_mode.h"

#include "msx/composition.h"

CompositionMode compositionMode(bool exact, bool orDraw)
{
    if (exact)
        return CompositionMode::Exact;
    return orDraw ? CompositionMode::OrDraw : CompositionMode::Plain;
}

void clearComposition(ComposedGfx& out)
{
    if (out.codes.size() != size_t(pixelStackCount)) {
        out.codes.assign(size_t(pixelStackCount), -1);
    } else {
        for (const int32_t cell : out.filled)
            if (cell >= 0 && cell < pixelStackCount)
                out.codes[size_t(cell)] = -1;
    }
    out.filled.clear();
    clearStacks(out.stacks, out.stackCells);
}

void compose(CompositionMode mode, const SpriteGfx& gfx, const std::vector<SpritePattern>& patterns, ComposedGfx& out,
             const SpriteGeometry& geometry)
{
    // Needed in every mode, since the last call may have used another one and left codes or stacks
    // behind.
    clearComposition(out);
    if (mode == CompositionMode::Exact) {
        composeExactCodes(gfx, patterns, out.codes, out.filled, out.planes, geometry);
        return;
    }
    composeStacks(gfx, patterns, out.stacks, out.stackCells, geometry);
    const bool orDraw = mode == CompositionMode::OrDraw;
    // Only cells holding a stack are visited; all others are already -1 from the clearing.
    for (const int32_t cell : out.stackCells) {
        const int code = composeColourCode(out.stacks[size_t(cell)], orDraw);
        if (code < 0)
            continue;
        out.codes[size_t(cell)] = code;
        out.filled.push_back(cell);
    }
}

int composedCode(const ComposedGfx& composed, int x, int y)
{
    const int cell = stackIndex(x, y);
    if (cell < 0 || size_t(cell) >= composed.codes.size())
        return -1;
    return composed.codes[size_t(cell)];
}

int composedUnderlayCode(const ComposedGfx& composed, const SpriteLayer& layer, int x, int y)
{
    const int64_t sx = int64_t(layer.x) + x, sy = int64_t(layer.y) + y;
    // Tested in 64 bits before the casts below, which could otherwise wrap a far position into
    // range.
    if (sx < 0 || sy < 0 || sx >= spriteGeometry.spaceSide || sy >= spriteGeometry.spaceSide)
        return -1;
    return composedCode(composed, int(sx), int(sy));
}
