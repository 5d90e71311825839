// Colour reduction for pictures with more colours than a palette holds: the
// colours chosen in the chip's 9-bit levels to keep the picture closest
// (least total squared RGB error over its opaque pixels, found by weighted
// k-means over the picture's distinct colours), every opaque pixel then
// replaced by the displayed level of its colour, optionally with
// Floyd-Steinberg error diffusion.
#pragma once

#include <cstdint>
#include <vector>

#include "msx/picture.h"
#include "project/project.h"

namespace colour_reduction {

struct Reduction {
    std::vector<PaletteEntry> words;  // the chosen colours, distinct, most used first
    Picture picture;                  // opaque pixels in the displayed levels of `words`
    int changedPixels = 0;            // opaque pixels whose RGB changed
    int64_t squaredError = 0;         // total over the opaque pixels, against the original RGB
    int largestChannelChange = 0;     // the most one channel of one pixel moved
};

// Pixels with alpha below 128 are transparent and stay as they are. With no
// opaque pixel the reduction has no colours and the picture is unchanged.
Reduction reduce(const Picture& picture, int maxColours, bool dither);

// The displayed RGB of `word` packed as 0xRRGGBB.
uint32_t displayedRgb(PaletteEntry word);

// Total squared RGB error of the opaque pixels of `picture` taken to the
// nearest colour of `words` (no dithering): what a choice of colours costs.
int64_t nearestColourError(const Picture& picture, const std::vector<PaletteEntry>& words);

}  // namespace colour_reduction
