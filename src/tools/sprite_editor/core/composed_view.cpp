/*
 * Caches a preview in two stages: compose() fills the pixel stacks from the layers, and runs()
 * turns the filled stacks into coloured runs. composedCount joins them: it rises with each rebuild
 * and is part of runsKey, so runs made from older stacks no longer match.
 */
#include "tools/sprite_editor/core/composed_view.h"

#include "tools/sprite_editor/core/composition.h"

ComposedView::ComposedView() { pixelStacks.resize(pixelStackCount); }

void ComposedView::compose(const SpriteGfx* gfx, const std::vector<SpritePattern>& patterns)
{
    if (gfx == nullptr) {
        // Repeated calls without a Sprite GFX leave the count alone, so runs already built stay
        // valid.
        if (!composed || hasGfx) {
            clearStacks(pixelStacks, filledStacks);
            ++composedCount;
        }
        composed = true;
        hasGfx = false;
        return;
    }
    // Compared by content with the copies kept below, so an edit made in place is noticed too.
    if (composed && hasGfx && gfx->layers == composedLayers && patterns == composedPatterns)
        return;
    composeStacks(*gfx, patterns, pixelStacks, filledStacks);
    composedLayers = gfx->layers;
    composedPatterns = patterns;
    composed = true;
    hasGfx = true;
    ++composedCount;
}

const std::vector<ColourRun>& ComposedView::runs(CellWindow window, bool orDraw, const Palette& palette,
                                                 std::optional<uint8_t> alpha)
{
    const bool same = runsBuilt && runsKey.composition == composedCount && runsKey.window == window
        && runsKey.orDraw == orDraw && runsKey.alpha == alpha && runsKey.palette == palette.entries;
    if (same)
        return viewRuns.runs();
    runsKey.composition = composedCount;
    runsKey.window = window;
    runsKey.orDraw = orDraw;
    runsKey.alpha = alpha;
    runsKey.palette = palette.entries;
    runsBuilt = true;
    const auto colourOf = [&](int32_t cell) {
        const uint32_t colour = composePixel(pixelStacks[size_t(cell)], orDraw, palette);
        // Only the top byte is replaced: 0xFF123456 with alpha 0x80 becomes 0x80123456.
        return alpha ? (colour & 0x00FFFFFFu) | (uint32_t(*alpha) << 24) : colour;
    };
    return viewRuns.build(filledStacks, window, colourOf);
}
