// An animation written as a GIF file, as the command line and the
// Animations window write it, and the job that writes one on a thread of
// its own from a copy of what it needs.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "export/export_files.h"
#include "msx/animation_gif.h"
#include "project/project.h"

namespace exporter {

// writeAnimationGif into the file `path` through a temporary renamed at the
// end: a failure or a stop leaves any old file as it was. `encoderError` is
// set when the encoder failed (not the file, and not a stop of
// `frameWritten`).
WriteResult writeAnimationGifFile(const std::string& path, const AnimationGifData& data, const Animation& animation,
                                  const Palette& palette, const AnimationGifOptions& options,
                                  std::string& encoderError, const GifFrameHook& frameWritten = {});

// What writing an animation's GIF reads of a project, copied so that the
// project can change (or go) while the GIF is written.
struct AnimationGifSource {
    std::vector<SpriteGfx> spritesGFX;
    std::vector<SpritePattern> patterns;
    SpriteGeometry geometry = spriteGeometry;
    Animation animation;
    Palette palette;
};
AnimationGifSource copyForGif(const Project& project, const Animation& animation, const Palette& palette);

struct AnimationGifOutcome {
    bool written = false;
    bool cancelled = false;
    std::string message;  // on failure, why
    int frames = 0;
    uintmax_t bytes = 0;
};

// One GIF written on a worker thread. The owner polls progress() and
// finished() from its own thread; requestStop() stops the writer at the
// next frame. Destroying the job cancels it and waits for the thread.
class AnimationGifJob {
public:
    AnimationGifJob() = default;
    ~AnimationGifJob();
    AnimationGifJob(const AnimationGifJob&) = delete;
    AnimationGifJob& operator=(const AnimationGifJob&) = delete;

    // Starts writing `source` to `path`; false while a job runs.
    // `afterFrame`, when given, runs on the worker after each frame, before
    // the stop is looked at (tests hold the worker there).
    bool start(const std::string& path, AnimationGifSource source, CompositionMode mode, int zoom,
               std::function<void(int written)> afterFrame = {});
    // Asks the writer to stop at its next frame; the job then finishes as cancelled.
    void requestStop() { stop = true; }
    bool stopRequested() const { return stop.load(); }
    // Stops the writer at its next frame, waits for the thread and drops its outcome.
    void cancel();
    // A job started and not yet taken (takeOutcome).
    bool running() const { return started; }
    // The thread has ended: its outcome can be taken.
    bool finished() const { return started && ended.load(); }
    // Frames written so far and frames to write.
    int framesWritten() const { return written.load(); }
    int frameCount() const { return total.load(); }
    const std::string& path() const { return target; }
    // Joins the ended thread and hands over its outcome; the job can start again.
    AnimationGifOutcome takeOutcome();

private:
    void run(AnimationGifSource source, CompositionMode mode, int zoom, std::function<void(int)> afterFrame);

    std::thread worker;
    bool started = false;
    std::string target;
    std::atomic<bool> stop{false};
    std::atomic<bool> ended{false};
    std::atomic<int> written{0};
    std::atomic<int> total{0};
    AnimationGifOutcome outcome;  // written by the worker before `ended`
};

// "12 bytes", "3.4 KB", "1.2 MB": a file's size as a message shows it.
std::string sizeText(uintmax_t bytes);

}  // namespace exporter

namespace exporter {

// A GIF file name for an animation called `name`: its letters, digits, "-"
// and "_" kept, anything else as "_", and ".gif"; "animation.gif" for a name
// with nothing to keep.
std::string gifFileName(const std::string& name);

}  // namespace exporter
