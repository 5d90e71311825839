/*
 * Writes an animation as a GIF, frame by frame, into the caller's sink. The frames that can be
 * shown are picked first, their ticks become delays, and each frame is composed to colour codes
 * which the encoder writes with the palette.
 */
#include "msx/animation_gif.h"

#include <algorithm>
#include <vector>

#include "msx/composition.h"
#include "msx/playback.h"

namespace {

std::vector<int> shownTicks(const Animation& animation, const std::vector<int>& shown)
{
    std::vector<int> ticks;
    ticks.reserve(shown.size());
    for (const int index : shown)
        ticks.push_back(safeAnimationTicks(animation.frames[size_t(index)].ticks));
    return ticks;
}

}  // namespace

bool hasShownFrame(const Project& project, const Animation& animation)
{
    return !shownFrames(animation, project.spritesGFX.size()).empty();
}

bool writeAnimationGif(const AnimationGifData& data, const Animation& animation, const Palette& palette,
                       const AnimationGifOptions& options, const GifSink& sink, std::string& error,
                       const GifFrameHook& frameWritten)
{
    const SpriteGeometry& geometry = data.geometry;
    const std::vector<int> shown = shownFrames(animation, data.spritesGFX.size());
    // Delays run parallel to the shown frames, not to animation.frames: if frames 0 and 2 are
    // shown, delays[1] belongs to frame 2.
    const std::vector<int> delays = gifDelays(shownTicks(animation, shown), animation.rate);
    AnimatedGifEncoder encoder(palette, std::clamp(options.zoom, 1, 16) * geometry.magnification, animation.loop, sink);
    bool ok = true;
    for (size_t i = 0; ok && i < shown.size(); ++i) {
        // Each frame composes into storage of its own: kept from frame to
        // frame, the scratch of the layer stacks would grow to the deepest
        // stack of every Sprite GFX met.
        ComposedGfx composed;
        const AnimationFrame& frame = animation.frames[size_t(shown[i])];
        compose(options.mode, data.spritesGFX[size_t(frame.gfx)], data.patterns, composed, geometry);
        ok = encoder.addFrame(composed.codes, delays[i]);
        // The hook hears of a frame once it is written, counting from 1. Its refusal ends the
        // export even after the last frame, without finish().
        if (ok && frameWritten && !frameWritten(int(i + 1), int(shown.size()))) {
            error = animationGifStopped;
            return false;
        }
    }
    // After a failed frame finish() is not called, and the encoder's error is passed on.
    if (ok && encoder.finish())
        return true;
    error = encoder.error();
    return false;
}
