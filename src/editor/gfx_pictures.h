// The preview's pictures of the Sprite GFX a playing animation shows, one kept
// per Sprite GFX: a picture is composed and its runs built again only when
// that Sprite GFX's layers, the bank, the mode, the geometry, the palette or
// the cells in view change, so an animation frame that shows a Sprite GFX
// already shown composes nothing, builds nothing and allocates nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "project/project.h"
#include "msx/composition_mode.h"
#include "msx/preview_runs.h"

class GfxPictures {
public:
    GfxPictures();

    // Notes, once a frame before pictures are asked for, what every picture
    // is composed from and coloured in; a change of any of them makes every
    // kept picture old.
    void follow(CompositionMode mode, const std::vector<SpritePattern>& patterns, const SpriteGeometry& geometry,
                const Palette& palette);

    // The picture of Sprite GFX number `index`, `gfx`, as the runs of its
    // cells in `window` (what ComposedView::runs gives for it, no alpha).
    const std::vector<ColourRun>& runs(size_t index, const SpriteGfx& gfx, CellWindow window);

    // How many pictures were composed since the start: for tests.
    uint64_t compositions() const { return composed; }

private:
    struct Kept {
        bool valid = false;
        uint64_t generation = 0;
        std::vector<SpriteLayer> layers;
        CellWindow window;
        std::vector<ColourRun> runs;
    };

    bool followed = false;
    CompositionMode seenMode = CompositionMode::Plain;
    SpriteGeometry seenGeometry = spriteGeometry;
    std::vector<SpritePattern> seenPatterns;
    Palette seenPalette;
    uint64_t generation = 0;  // moves on whenever what follow() notes changes
    std::vector<Kept> kept;
    ComposedGfx scratch;
    PreviewRuns scratchRuns;
    uint64_t composed = 0;
};
