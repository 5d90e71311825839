/*
 * Rebuilds a strip thumbnail only when something it was made from differs from what is kept beside
 * it. The follow method compares patterns and palette once and moves a generation number on, so
 * each thumbnail checks one number instead of comparing the whole bank.
 */
#include "editor/frame_thumbnails.h"

#include "msx/composition.h"

void FrameThumbnails::follow(const std::vector<SpritePattern>& patterns, const Palette& palette)
{
    if (patterns == seenPatterns && palette.entries == seenPalette.entries)
        return;
    seenPatterns = patterns;
    seenPalette.entries = palette.entries;
    ++generation;
}

const ThumbnailRuns& FrameThumbnails::thumbnail(size_t frame, const SpriteGfx& gfx,
                                                const std::vector<SpritePattern>& patterns,
                                                const SpriteSpaceSquare& square, int maxSamples, size_t maxRuns)
{
    // Growing the list can move its elements, so a reference returned earlier may not outlive a
    // request for a higher frame.
    if (kept.size() <= frame)
        kept.resize(frame + 1);
    Kept& thumbnail = kept[frame];
    if (thumbnail.valid && thumbnail.generation == generation && thumbnail.layers == gfx.layers
        && thumbnail.square.left == square.left && thumbnail.square.top == square.top
        && thumbnail.square.side == square.side && thumbnail.maxSamples == maxSamples && thumbnail.maxRuns == maxRuns)
        return thumbnail.runs;
    composeStacks(gfx, patterns, stacks, filled);
    // Colours come from the followed palette and not from an argument, so follow must have run
    // with the current one.
    thumbnail.runs.build(stacks, square, maxSamples, maxRuns,
                         [&](const PixelStack& stack) { return composePixel(stack, true, seenPalette); });
    thumbnail.valid = true;
    thumbnail.generation = generation;
    thumbnail.layers = gfx.layers;
    thumbnail.square = square;
    thumbnail.maxSamples = maxSamples;
    thumbnail.maxRuns = maxRuns;
    ++built;
    return thumbnail.runs;
}
