// Animated GIF of an animation: one image per frame, each shown for its
// ticks, in the palette's display colours on the preview's background.
#pragma once

#include <string>
#include <vector>

#include "project/project.h"

// GIF delays in 1/100 s for frames of `ticks` display frames at `rate` Hz.
// Each delay is the rounded running time minus the rounded running time
// before it, so their sum never drifts more than half a hundredth from the
// true time (at 50 Hz every tick is exactly 2/100 s).
std::vector<int> gifDelays(const std::vector<int>& ticks, int rate);

struct GifFrame {
    std::vector<int> codes;  // 256 x 256 colour codes, cell (X, Y) at X * 256 + Y; -1 background
    int delay = 0;           // in 1/100 s
};

// The GIF file's bytes, each frame magnified `zoom` times (1 to 16), looping
// for ever when `loop`, played once otherwise. Empty with `error` set when
// the encoder fails.
std::string encodeAnimatedGif(const std::vector<GifFrame>& frames, const Palette& palette, int zoom, bool loop,
                              std::string& error);
