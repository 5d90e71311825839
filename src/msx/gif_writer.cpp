/*
 * Encodes frames of colour codes as an animated GIF through giflib, passing the bytes to a sink as
 * they are made. The constructor writes the header, the palette and the optional loop block;
 * frames are then added in display order, and finishing writes the trailer, after which no more
 * frames are accepted. The first error message is kept, and every later call fails. Separate
 * helpers turn tick counts into frame delays and run the whole sequence into a string.
 */
#include "msx/gif_writer.h"

#include <algorithm>
#include <cstdint>

#include <gif_lib.h>

#include "msx/pixel_stack.h"

namespace {

constexpr int backgroundIndex = 16;  // after the 16 palette colours
// 17 entries are in use, so 32 is the smallest size that fits.
constexpr int colourMapSize = 32;    // GIF colour maps hold a power of two

ColorMapObject* colourMap(const Palette& palette)
{
    GifColorType colours[colourMapSize] = {};
    for (int code = 0; code < 16; ++code) {
        // A palette with fewer than 16 entries has the rest read as word 0, which keeps the lookup
        // in bounds.
        const PaletteEntry word = size_t(code) < palette.entries.size() ? palette.entries[size_t(code)] : 0;
        colours[code] = {channelLevel(paletteRed(word)), channelLevel(paletteGreen(word)),
                         channelLevel(paletteBlue(word))};
    }
    colours[backgroundIndex] = {255, 0, 255};
    return GifMakeMapObject(colourMapSize, colours);
}

// "Loop for ever" for browsers and viewers: the NETSCAPE2.0 application block.
bool putLoopForever(GifFileType* gif)
{
    static const GifByteType application[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
    static const GifByteType repeat[] = {1, 0, 0};  // sub-block 1, count 0 = for ever
    return EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK
        && EGifPutExtensionBlock(gif, sizeof application, application) == GIF_OK
        && EGifPutExtensionBlock(gif, sizeof repeat, repeat) == GIF_OK && EGifPutExtensionTrailer(gif) == GIF_OK;
}

bool putDelay(GifFileType* gif, int delay)
{
    GraphicsControlBlock control{};
    // Each frame is a full, opaque image that covers the one before it, so nothing has to be
    // erased in between. The delay field has 16 bits, hence the clamp below.
    control.DisposalMode = DISPOSE_DO_NOT;
    control.DelayTime = std::clamp(delay, 0, 65535);
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType bytes[4];
    const size_t length = EGifGCBToExtension(&control, bytes);
    return EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(length), bytes) == GIF_OK;
}

// The GIF row of sprite-space line `spriteY`, each pixel `scale` wide.
void fillLine(const std::vector<int>& codes, int spriteY, int scale, std::vector<GifPixelType>& line)
{
    for (int x = 0; x < spriteGeometry.spaceSide; ++x) {
        const size_t cell = size_t(x) * spriteGeometry.spaceSide + size_t(spriteY);
        // A table that is too short shows background for the cells it lacks.
        const int code = cell < codes.size() ? codes[cell] : -1;
        const auto index = GifPixelType(code >= 0 && code < 16 ? code : backgroundIndex);
        // Pixel x fills positions x * scale to x * scale + scale - 1 (x = 3 at scale 4: 12 to 15),
        // so line must already be spaceSide * scale long.
        std::fill_n(line.begin() + ptrdiff_t(x) * scale, scale, index);
    }
}

}  // namespace

std::vector<int> gifDelays(const std::vector<int>& ticks, int rate)
{
    const int64_t hz = rate > 0 ? rate : 60;
    std::vector<int> delays;
    delays.reserve(ticks.size());
    int64_t elapsedTicks = 0;
    int64_t shown = 0;  // hundredths given out so far
    for (const int t : ticks) {
        elapsedTicks += std::max(t, 0);
        // Adding hz before dividing by 2 * hz rounds halves up. Three single ticks at 60 Hz fall
        // due at 2, 3 and 5 hundredths, which gives the delays 2, 1 and 2.
        const int64_t due = (elapsedTicks * 100 * 2 + hz) / (2 * hz);  // rounded to the nearest hundredth
        delays.push_back(int(due - shown));
        shown = due;
    }
    return delays;
}

AnimatedGifEncoder::AnimatedGifEncoder(const Palette& palette, int scale, bool loop, GifSink sink)
    : sink_(std::move(sink)), scale_(std::clamp(scale, 1, maxScale))
{
    int code = 0;
    // giflib keeps this pointer as UserData for output(), so the encoder must stay at one address
    // while the file is open.
    gif_ = EGifOpen(this, output, &code);
    if (!gif_) {
        error_ = GifErrorString(code);
        return;
    }
    // Extension blocks need GIF89a, and the version goes out with the screen descriptor, so it is
    // set first.
    EGifSetGifVersion(gif_, true);
    ColorMapObject* map = colourMap(palette);
    const int side = spriteGeometry.spaceSide * scale_;
    ok_ = map && EGifPutScreenDesc(gif_, side, side, 8, backgroundIndex, map) == GIF_OK;
    // giflib makes its own copy of the map, so this one is freed whether or not the call
    // succeeded.
    GifFreeMapObject(map);
    if (ok_ && loop)
        ok_ = putLoopForever(gif_);
    // sinkRefused_ is tested too, because the assignments above can overwrite the false that
    // output() stored in ok_.
    if (!ok_ || sinkRefused_)
        fail();
    else
        line_.resize(size_t(side));
}

AnimatedGifEncoder::~AnimatedGifEncoder()
{
    // An unfinished file is dropped: its trailer goes nowhere.
    discardOutput_ = true;
    close();
}

int AnimatedGifEncoder::output(GifFileType* gif, const GifByteType* data, int length)
{
    auto* self = static_cast<AnimatedGifEncoder*>(gif->UserData);
    // Reporting the full length lets giflib close normally while the sink receives nothing.
    if (self->discardOutput_)
        return length;
    if (self->sinkRefused_)
        return 0;
    if (self->sink_(std::string_view(reinterpret_cast<const char*>(data), size_t(length))))
        return length;
    // giflib does not check every write (the trailer's, for one): nothing
    // more goes to the sink, and every later call fails.
    self->sinkRefused_ = true;
    self->ok_ = false;
    return 0;
}

bool AnimatedGifEncoder::fail()
{
    if (error_.empty())
        error_ = sinkRefused_ ? GifErrorString(E_GIF_ERR_WRITE_FAILED)
            : gif_            ? GifErrorString(gif_->Error)
                              : "the encoder is closed";
    ok_ = false;
    return false;
}

bool AnimatedGifEncoder::addFrame(const std::vector<int>& codes, int delay)
{
    if (!ok_ || finished_)
        return fail();
    const int side = spriteGeometry.spaceSide * scale_;
    if (!putDelay(gif_, delay) || EGifPutImageDesc(gif_, 0, 0, side, side, false, nullptr) != GIF_OK)
        return fail();
    for (int spriteY = 0; spriteY < spriteGeometry.spaceSide; ++spriteY) {
        fillLine(codes, spriteY, scale_, line_);
        for (int repeat = 0; repeat < scale_; ++repeat)
            if (EGifPutLine(gif_, line_.data(), side) != GIF_OK)
                return fail();
    }
    // A write that giflib did not check may have cleared ok_ through output().
    return ok_ || fail();
}

bool AnimatedGifEncoder::finish()
{
    if (!ok_ || finished_)
        return fail();
    finished_ = true;
    // close() must run before ok_ is read: it writes the trailer, and a refusal there clears ok_.
    return (close() && ok_) || fail();
}

bool AnimatedGifEncoder::close()
{
    if (!gif_)
        return false;
    int code = 0;
    const bool closed = EGifCloseFile(gif_, &code) == GIF_OK;
    // Dropped whatever the result, so the destructor does not close the file again after finish().
    gif_ = nullptr;
    if (!closed && error_.empty())
        error_ = GifErrorString(code);
    return closed;
}

std::string encodeAnimatedGif(const std::vector<GifFrame>& frames, const Palette& palette, int zoom, bool loop,
                              std::string& error)
{
    // Declared before the encoder, whose sink refers to it, so that it outlives the encoder.
    std::string bytes;
    AnimatedGifEncoder encoder(palette, std::clamp(zoom, 1, 16), loop, [&bytes](std::string_view piece) {
        bytes.append(piece);
        return true;
    });
    bool ok = true;
    for (size_t i = 0; ok && i < frames.size(); ++i)
        ok = encoder.addFrame(frames[i].codes, frames[i].delay);
    // After a failed frame finish() is skipped, and the error reported is that frame's.
    if (!(ok && encoder.finish())) {
        error = encoder.error();
        return {};
    }
    return bytes;
}
