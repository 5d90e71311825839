/*
 * Keeps one finished run list per Sprite GFX and builds it again only when its inputs differ. The
 * follow method copies the shared inputs and moves the generation on, and runs composes from those
 * copies, so follow has to come first.
 */
#include "editor/gfx_pictures.h"

#include "msx/composition.h"

GfxPictures::GfxPictures()
{
    clearComposition(scratch);
}

void GfxPictures::follow(CompositionMode mode, const std::vector<SpritePattern>& patterns,
                         const SpriteGeometry& geometry, const Palette& palette)
{
    // The flag makes the first call count even if its inputs equal the defaults. The patterns, the
    // longest comparison, come last.
    if (followed && mode == seenMode && geometry.spriteMode == seenGeometry.spriteMode
        && geometry.patternSide == seenGeometry.patternSide && palette.entries == seenPalette.entries
        && patterns == seenPatterns)
        return;
    followed = true;
    seenMode = mode;
    seenGeometry = geometry;
    seenPatterns = patterns;
    seenPalette.entries = palette.entries;
    ++generation;
}

const std::vector<ColourRun>& GfxPictures::runs(size_t index, const SpriteGfx& gfx, CellWindow window)
{
    // Growing the list can move the kept pictures, so an earlier returned reference may not
    // survive a request for a higher index.
    if (kept.size() <= index)
        kept.resize(index + 1);
    Kept& picture = kept[index];
    if (picture.valid && picture.generation == generation && picture.window == window && picture.layers == gfx.layers)
        return picture.runs;
    compose(seenMode, gfx, seenPatterns, scratch, seenGeometry);
    const auto colourOf = [&](int32_t cell) { return paletteCodeRgba(seenPalette, scratch.codes[size_t(cell)]); };
    picture.runs = scratchRuns.build(scratch.filled, window, colourOf);
    picture.valid = true;
    picture.generation = generation;
    picture.window = window;
    picture.layers = gfx.layers;
    ++composed;
    return picture.runs;
}
