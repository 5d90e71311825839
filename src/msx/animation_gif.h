// An animation as an animated GIF, made one frame at a time: each shown
// frame is composed, scaled and encoded, and its bytes go to the sink before
// the next frame is composed, so memory does not grow with the frame count.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "msx/composition_mode.h"
#include "msx/gif_writer.h"
#include "project/project.h"

struct AnimationGifOptions {
    CompositionMode mode = CompositionMode::OrDraw;
    int zoom = 1;  // 1 to 16; magnified sprites show each sprite pixel twice as wide again
};

// Called after each frame is encoded, with the frames written so far and
// the frames to write; returning false stops the writer there
// (writeAnimationGif then fails with animationGifStopped).
using GifFrameHook = std::function<bool(int written, int total)>;

inline constexpr const char* animationGifStopped = "stopped before the last frame";

// What an animation's GIF reads of a project (or of a copy of its parts).
struct AnimationGifData {
    const std::vector<SpriteGfx>& spritesGFX;
    const std::vector<SpritePattern>& patterns;
    SpriteGeometry geometry;  // geometryOf the project
};
inline AnimationGifData gifDataOf(const Project& project)
{
    return {project.spritesGFX, project.patterns, geometryOf(project)};
}

// The shown frames of `animation` in `palette` (those naming a Sprite GFX of `project`),
// each composed in the project's geometry and shown for its ticks at the
// animation's rate; looping when the animation loops. False with `error`
// set when the encoder or the sink fails, or `frameWritten` stops it; an
// animation with no shown frame gives a GIF of none (callers refuse it
// first: hasShownFrame).
bool writeAnimationGif(const AnimationGifData& data, const Animation& animation, const Palette& palette,
                       const AnimationGifOptions& options, const GifSink& sink, std::string& error,
                       const GifFrameHook& frameWritten = {});
inline bool writeAnimationGif(const Project& project, const Animation& animation, const Palette& palette,
                              const AnimationGifOptions& options, const GifSink& sink, std::string& error,
                              const GifFrameHook& frameWritten = {})
{
    return writeAnimationGif(gifDataOf(project), animation, palette, options, sink, error, frameWritten);
}

// Whether `animation` has a frame naming a Sprite GFX of `project`.
bool hasShownFrame(const Project& project, const Animation& animation);
