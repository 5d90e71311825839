// The thumbnails of an animation's strip, kept from frame to frame: a
// thumbnail is composed and sampled again only when its Sprite GFX's layers,
// its square, the patterns or the palette change, so a steady frame of the
// strip composes nothing and allocates nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "project/project.h"
#include "editor/thumbnail_runs.h"

class FrameThumbnails {
public:
    // Notes, once a frame before the thumbnails are asked for, whether the
    // patterns or the palette changed since the last frame.
    void follow(const std::vector<SpritePattern>& patterns, const Palette& palette);

    // Thumbnail `frame` of the strip: `gfx` over `patterns` in the followed
    // palette, showing `square` (see ThumbnailRuns::build).
    const ThumbnailRuns& thumbnail(size_t frame, const SpriteGfx& gfx, const std::vector<SpritePattern>& patterns,
                                   const SpriteSpaceSquare& square, int maxSamples, size_t maxRuns);

    // How many thumbnails were built since the start: for tests.
    uint64_t builds() const { return built; }

private:
    struct Kept {
        bool valid = false;
        uint64_t generation = 0;
        std::vector<SpriteLayer> layers;
        SpriteSpaceSquare square;
        int maxSamples = 0;
        size_t maxRuns = 0;
        ThumbnailRuns runs;
    };

    std::vector<SpritePattern> seenPatterns;
    Palette seenPalette;
    uint64_t generation = 0;  // moves on whenever the patterns or the palette change
    std::vector<Kept> kept;
    std::vector<PixelStack> stacks;
    std::vector<int32_t> filled;
    uint64_t built = 0;
};
