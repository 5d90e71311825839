// A Sprite GFX as the preview shows it, kept from frame to frame: it is
// composed again only when the mode, the layers or the patterns change, and
// the runs of the cells in view are built again only when the composition,
// the view or the colours do, so a steady frame composes nothing, builds
// nothing and allocates nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "project/project.h"
#include "msx/composition_mode.h"
#include "msx/preview_runs.h"

class ComposedView {
public:
    ComposedView();

    // Composes `gfx` from `patterns` in `mode` and the project's `geometry`
    // (no Sprite GFX: nothing shown), unless that is what the view holds;
    // true when it composed.
    bool compose(CompositionMode mode, const SpriteGfx* gfx, const std::vector<SpritePattern>& patterns,
                 const SpriteGeometry& geometry = spriteGeometry);

    // The shown cells in `window` as runs of one colour: each code's colour
    // in `palette`, its alpha replaced by `alpha` when one is given.
    const std::vector<ColourRun>& runs(CellWindow window, const Palette& palette,
                                       std::optional<uint8_t> alpha = std::nullopt);

    const ComposedGfx& composition() const { return composed; }

private:
    ComposedGfx composed;

    // What `composed` was composed from.
    bool valid = false;
    bool hadGfx = false;
    CompositionMode composedMode = CompositionMode::Plain;
    SpriteGeometry composedGeometry = spriteGeometry;
    std::vector<SpriteLayer> composedLayers;
    std::vector<SpritePattern> composedPatterns;
    uint64_t compositions = 0;

    // What the runs were built from.
    bool runsValid = false;
    uint64_t runsComposition = 0;
    CellWindow runsWindow;
    std::optional<uint8_t> runsAlpha;
    std::vector<PaletteEntry> runsPalette;
    PreviewRuns viewRuns;
};
