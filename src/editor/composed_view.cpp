/*
 * Keeps a composed Sprite GFX and its colour runs, and rebuilds each only when its inputs differ
 * from the stored copies. compose comes first in a frame; it raises a counter whenever it
 * rebuilds, and runs compares that counter with the one it last built from. A new composition
 * therefore makes the runs stale without compose touching them.
 */
#include "editor/composed_view.h"

#include "msx/composition.h"

ComposedView::ComposedView()
{
    clearComposition(composed);
    composed.stacks.resize(pixelStackCount);
}

// Only the patterns of visible layers show, so only they need comparing.
static bool sameShownPatterns(const SpriteGfx& gfx, const std::vector<SpritePattern>& patterns,
                              const std::vector<SpritePattern>& composedFrom)
{
    if (patterns.size() != composedFrom.size())
        return false;
    for (const SpriteLayer& layer : gfx.layers) {
        // Hidden layers and layers with an index outside the list are skipped; the size check
        // above makes the index valid for both lists.
        if (!layer.visible || layer.pattern < 0 || size_t(layer.pattern) >= patterns.size())
            continue;
        if (!(patterns[size_t(layer.pattern)] == composedFrom[size_t(layer.pattern)]))
            return false;
    }
    return true;
}

bool ComposedView::compose(CompositionMode mode, const SpriteGfx* gfx, const std::vector<SpritePattern>& patterns,
                           const SpriteGeometry& geometry)
{
    const bool sameGeometry = geometry.spriteMode == composedGeometry.spriteMode
                              && geometry.patternSide == composedGeometry.patternSide;
    if (gfx == nullptr) {
        // Once the view is cleared, further calls without a Sprite GFX do nothing, whatever the
        // mode or geometry.
        if (valid && !hadGfx)
            return false;
        clearComposition(composed);
    } else {
        if (valid && hadGfx && sameGeometry && mode == composedMode && gfx->layers == composedLayers
            && sameShownPatterns(*gfx, patterns, composedPatterns))
            return false;
        ::compose(mode, *gfx, patterns, composed, geometry);
        // Full copies are kept, so edits made in place in the project still show up as a
        // difference on the next call.
        composedLayers = gfx->layers;
        composedPatterns = patterns;
    }
    valid = true;
    hadGfx = gfx != nullptr;
    composedMode = mode;
    composedGeometry = geometry;
    ++compositions;
    return true;
}

const std::vector<ColourRun>& ComposedView::runs(CellWindow window, const Palette& palette,
                                                 std::optional<uint8_t> alpha)
{
    if (runsValid && runsComposition == compositions && runsWindow == window && runsAlpha == alpha
        && runsPalette == palette.entries)
        return viewRuns.runs();
    runsValid = true;
    runsComposition = compositions;
    runsWindow = window;
    runsAlpha = alpha;
    runsPalette = palette.entries;
    const auto colourOf = [&](int32_t cell) {
        const uint32_t colour = paletteCodeRgba(palette, composed.codes[size_t(cell)]);
        // The top byte is the alpha: 0xFF2040FF with an alpha of 0x80 becomes 0x802040FF.
        return alpha ? (colour & 0x00FFFFFFu) | (uint32_t(*alpha) << 24) : colour;
    };
    return viewRuns.build(composed.filled, window, colourOf);
}
