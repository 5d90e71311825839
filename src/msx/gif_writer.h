// Animated GIF of an animation: one image per frame, each shown for its
// ticks, in the palette's display colours on the preview's background.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "project/project.h"

struct GifFileType;

// GIF delays in 1/100 s for frames of `ticks` display frames at `rate` Hz.
// Each delay is the rounded running time minus the rounded running time
// before it, so their sum never drifts more than half a hundredth from the
// true time (at 50 Hz every tick is exactly 2/100 s).
std::vector<int> gifDelays(const std::vector<int>& ticks, int rate);

// Takes the GIF's next bytes as the encoder makes them; false when they could
// not be taken, which stops the encoder.
using GifSink = std::function<bool(std::string_view bytes)>;

// An animated GIF made one frame at a time: each added frame is encoded and
// given to the sink at once, so nothing of earlier frames is kept.
class AnimatedGifEncoder {
public:
    // `scale`: GIF pixels on each side of a sprite-space pixel (1 to 32).
    // Looping for ever when `loop`, played once otherwise.
    AnimatedGifEncoder(const Palette& palette, int scale, bool loop, GifSink sink);
    ~AnimatedGifEncoder();
    AnimatedGifEncoder(const AnimatedGifEncoder&) = delete;
    AnimatedGifEncoder& operator=(const AnimatedGifEncoder&) = delete;

    // One frame: `codes` a cell per sprite-space pixel, (X, Y) at X * 256 + Y,
    // -1 for the background; `delay` in 1/100 s.
    bool addFrame(const std::vector<int>& codes, int delay);
    // Ends the file. False, as every call after a failure, with error() set.
    bool finish();
    const std::string& error() const { return error_; }

    static constexpr int maxScale = 32;

private:
    GifFileType* gif_ = nullptr;
    GifSink sink_;
    int scale_;
    bool ok_ = false;
    bool finished_ = false;
    bool discardOutput_ = false;
    bool sinkRefused_ = false;
    std::string error_;
    std::vector<unsigned char> line_;  // one row of the scaled image

    static int output(GifFileType* gif, const unsigned char* data, int length);
    bool fail();
    bool close();
};

struct GifFrame {
    std::vector<int> codes;  // 256 x 256 colour codes, cell (X, Y) at X * 256 + Y; -1 background
    int delay = 0;           // in 1/100 s
};

// The GIF file's bytes, each frame magnified `zoom` times (1 to 16), looping
// for ever when `loop`, played once otherwise. Empty with `error` set when
// the encoder fails.
std::string encodeAnimatedGif(const std::vector<GifFrame>& frames, const Palette& palette, int zoom, bool loop,
                              std::string& error);
