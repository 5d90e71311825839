// An animation frame's thumbnail as few rectangles: its square of sprite space
// sampled at most once per screen pixel, and neighbouring samples of one
// colour on a line joined into one run. However many layers a frame fills,
// its thumbnail stays a few thousand vertices at most.
#pragma once

#include <cstddef>
#include <vector>

#include "msx/animation_bounds.h"
#include "msx/pixel_stack.h"
#include "msx/preview_runs.h"

// Samples to a side of `square`: one per cell while its cells fit in
// `maxSamples`, else `maxSamples`.
int thumbnailSamples(const SpriteSpaceSquare& square, int maxSamples);

// The cell of a side from `start`, `side` cells long, that sample `i` of `samples` shows.
inline int sampledCell(int start, int side, int samples, int i)
{
    return start + i * side / samples;
}

class ThumbnailRuns {
public:
    // The runs of `square` over the composed `stacks` (indices
    // x * spriteGeometry.spaceSide + y, an empty stack showing nothing) at `thumbnailSamples(square, maxSamples)`
    // samples to a side, halved until there are at most `maxRuns`;
    // `colourOf(stack)` gives a filled sample's colour. Run coordinates are
    // samples; the list is reused from call to call.
    template <typename ColourOf>
    const std::vector<ColourRun>& build(const std::vector<PixelStack>& stacks, const SpriteSpaceSquare& square,
                                        int maxSamples, size_t maxRuns, ColourOf&& colourOf);
    // The runs and the samples to a side of the last build.
    const std::vector<ColourRun>& runs() const { return built; }
    int samples() const { return sampled; }

private:
    template <typename ColourOf>
    void sample(const std::vector<PixelStack>& stacks, const SpriteSpaceSquare& square, ColourOf& colourOf);

    std::vector<ColourRun> built;
    int sampled = 0;
};

template <typename ColourOf>
const std::vector<ColourRun>& ThumbnailRuns::build(const std::vector<PixelStack>& stacks,
                                                   const SpriteSpaceSquare& square, int maxSamples, size_t maxRuns,
                                                   ColourOf&& colourOf)
{
    sampled = thumbnailSamples(square, maxSamples);
    sample(stacks, square, colourOf);
    while (built.size() > maxRuns && sampled > 1) {
        sampled /= 2;
        sample(stacks, square, colourOf);
    }
    return built;
}

template <typename ColourOf>
void ThumbnailRuns::sample(const std::vector<PixelStack>& stacks, const SpriteSpaceSquare& square,
                           ColourOf& colourOf)
{
    built.clear();
    if (stacks.size() < size_t(pixelStackCount) || square.left < 0 || square.top < 0
        || square.left + square.side > spriteGeometry.spaceSide || square.top + square.side > spriteGeometry.spaceSide)
        return;
    for (int sy = 0; sy < sampled; ++sy) {
        const int y = sampledCell(square.top, square.side, sampled, sy);
        for (int sx = 0; sx < sampled; ++sx) {
            const int x = sampledCell(square.left, square.side, sampled, sx);
            const PixelStack& stack = stacks[size_t(x * spriteGeometry.spaceSide + y)];
            if (stack.empty())
                continue;
            const uint32_t colour = colourOf(stack);
            ColourRun* last = built.empty() ? nullptr : &built.back();
            if (last != nullptr && last->y == sy && last->x + last->length == sx && last->colour == colour)
                ++last->length;
            else
                built.push_back(ColourRun{int16_t(sx), int16_t(sy), 1, colour});
        }
    }
}
