// A Sprite GFX as the preview shows it, kept from frame to frame: the stacks
// are composed again only when the layers or the patterns change, and the
// runs of the cells in view only when the stacks, the view or the colours do,
// so a steady frame composes nothing and allocates nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "project/project.h"
#include "tools/sprite_editor/core/pixel_stack.h"
#include "tools/sprite_editor/core/preview_runs.h"

class ComposedView {
public:
    ComposedView();

    // Composes `gfx` from `patterns` (no Sprite GFX: every stack empty),
    // unless the stacks already hold that composition.
    void compose(const SpriteGfx* gfx, const std::vector<SpritePattern>& patterns);

    // The filled cells in `window` as runs of one colour: each stack's colour
    // through `palette`, OR mixed when `orDraw`, its alpha replaced by `alpha`
    // when one is given.
    const std::vector<ColourRun>& runs(CellWindow window, bool orDraw, const Palette& palette,
                                       std::optional<uint8_t> alpha = std::nullopt);

    const std::vector<PixelStack>& stacks() const { return pixelStacks; }
    const std::vector<int32_t>& filled() const { return filledStacks; }
    // How many times the stacks were composed.
    uint64_t compositions() const { return composedCount; }

private:
    std::vector<PixelStack> pixelStacks;  // cell (X, Y) at X * 256 + Y
    std::vector<int32_t> filledStacks;    // the cells of pixelStacks that hold entries

    bool composed = false;  // the stacks hold composedLayers of composedPatterns (or nothing, when hasGfx is false)
    bool hasGfx = false;
    std::vector<SpriteLayer> composedLayers;
    std::vector<SpritePattern> composedPatterns;
    uint64_t composedCount = 0;

    struct RunsKey {
        uint64_t composition = 0;
        CellWindow window;
        bool orDraw = false;
        std::optional<uint8_t> alpha;
        std::vector<PaletteEntry> palette;
    };
    PreviewRuns viewRuns;
    RunsKey runsKey;
    bool runsBuilt = false;
};
