/*
 * Writes an animation as a GIF file, directly or on a worker thread, and makes the size texts and
 * file names that go with it. writeAnimationGifFile passes the encoder's chunks to a streamed file
 * write and tells encoder errors from file errors. An AnimationGifJob moves its own copy of the
 * data into the thread; run reports progress through atomics, fills `outcome` and sets `ended`
 * last. The owner then joins and collects with takeOutcome, or drops the result with cancel; the
 * worker never touches `started`.
 */
#include "export/animation_gif_file.h"

#include <cstdio>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <utility>

#include "msx/playback.h"

namespace exporter {

WriteResult writeAnimationGifFile(const std::string& path, const AnimationGifData& data, const Animation& animation,
                                  const Palette& palette, const AnimationGifOptions& options,
                                  std::string& encoderError, const GifFrameHook& frameWritten)
{
    encoderError.clear();
    const auto produce = [&](const file_replace::Sink& put) {
        // A chunk the file refuses also makes the encoder fail. The flag keeps that case out of
        // `encoderError`, since the WriteResult is there to report it.
        bool putFailed = false;
        const GifSink sink = [&](std::string_view bytes) {
            if (put(bytes))
                return true;
            putFailed = true;
            return false;
        };
        std::string error;
        const bool done = writeAnimationGif(data, animation, palette, options, sink, error, frameWritten);
        if (!done && !putFailed && error != animationGifStopped)
            encoderError = error;
        return done;
    };
    return writeFileStreamed(path, produce);
}

AnimationGifSource copyForGif(const Project& project, const Animation& animation, const Palette& palette)
{
    AnimationGifSource source;
    source.spritesGFX = project.spritesGFX;
    source.patterns = project.patterns;
    source.geometry = geometryOf(project);
    source.animation = animation;
    source.palette = palette;
    return source;
}

AnimationGifJob::~AnimationGifJob() { cancel(); }

bool AnimationGifJob::start(const std::string& path, AnimationGifSource source, CompositionMode mode, int zoom,
                            std::function<void(int)> afterFrame)
{
    // A job that has finished still counts as started until takeOutcome or cancel, so an outcome
    // can't be overwritten before it is collected.
    if (started)
        return false;
    target = path;
    stop = false;
    ended = false;
    written = 0;
    // The frames are counted before `source` is moved into the thread, and the flags are reset
    // before the thread exists, as it reads and writes them from its first frame.
    total = int(shownFrames(source.animation, source.spritesGFX.size()).size());
    outcome = {};
    started = true;
    worker = std::thread(&AnimationGifJob::run, this, std::move(source), mode, zoom, std::move(afterFrame));
    return true;
}

void AnimationGifJob::run(AnimationGifSource source, CompositionMode mode, int zoom,
                          std::function<void(int)> afterFrame)
{
    const AnimationGifOptions options{mode, zoom};
    const GifFrameHook frameWritten = [&](int done, int /*count*/) {
        written = done;
        if (afterFrame)
            afterFrame(done);
        // The count is stored and afterFrame has run before the stop is looked at, so a stopped
        // job still reports the frame it had just finished.
        return !stop.load();
    };
    std::string encoderError;
    const WriteResult result = writeAnimationGifFile(
        target, {source.spritesGFX, source.patterns, source.geometry}, source.animation, source.palette, options, encoderError, frameWritten);
    AnimationGifOutcome out;
    out.frames = total.load();
    // A stop that comes too late, when the file is already complete, has code 0 and counts as
    // written. With a failed result the stop goes before any error message.
    if (stop.load() && result.code != 0) {
        out.cancelled = true;
    } else if (!encoderError.empty()) {
        out.message = "Can't encode the GIF image: " + encoderError;
    } else if (result.code != 0) {
        out.message = errorMessage(result);
    } else {
        out.written = true;
        std::error_code error;
        const uintmax_t size = std::filesystem::file_size(target, error);
        // A size that can't be read is given as 0; the file still counts as written.
        out.bytes = error ? 0 : size;
    }
    outcome = std::move(out);
    // Set after `outcome`: an owner that sees `ended` true also sees the whole outcome.
    ended = true;
}

void AnimationGifJob::cancel()
{
    // The stop must be set before the join, or the join would wait for the whole GIF.
    stop = true;
    if (worker.joinable())
        worker.join();
    started = false;
}

AnimationGifOutcome AnimationGifJob::takeOutcome()
{
    // Called before the thread has ended, this blocks until it has.
    if (worker.joinable())
        worker.join();
    started = false;
    return std::move(outcome);
}

std::string sizeText(uintmax_t bytes)
{
    // Example: 1023 gives "1023 bytes" and 1536 gives "1.5 KB".
    if (bytes < 1024)
        return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
    const char* unit = bytes < 1024 * 1024 ? "KB" : "MB";
    const double value = double(bytes) / (bytes < 1024 * 1024 ? 1024.0 : 1024.0 * 1024.0);
    char text[32];
    std::snprintf(text, sizeof text, "%.1f %s", value, unit);
    return text;
}

}  // namespace exporter

namespace exporter {

std::string gifFileName(const std::string& name)
{
    std::string stem;
    bool kept = false;
    for (const char c : name) {
        const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-'
            || c == '_';
        stem += keep ? c : '_';
        kept |= keep;
    }
    return (kept ? stem : std::string("animation")) + ".gif";
}

}  // namespace exporter
