#include "msx/gif_writer.h"

#include <algorithm>
#include <cstdint>

#include <gif_lib.h>

#include "msx/pixel_stack.h"

namespace {

constexpr int backgroundIndex = 16;  // after the 16 palette colours
constexpr int colourMapSize = 32;    // GIF colour maps hold a power of two

int appendBytes(GifFileType* gif, const GifByteType* data, int length)
{
    static_cast<std::string*>(gif->UserData)->append(reinterpret_cast<const char*>(data), size_t(length));
    return length;
}

ColorMapObject* colourMap(const Palette& palette)
{
    GifColorType colours[colourMapSize] = {};
    for (int code = 0; code < 16; ++code) {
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
    control.DisposalMode = DISPOSE_DO_NOT;
    control.DelayTime = std::clamp(delay, 0, 65535);
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType bytes[4];
    const size_t length = EGifGCBToExtension(&control, bytes);
    return EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(length), bytes) == GIF_OK;
}

bool putImage(GifFileType* gif, const GifFrame& frame, int zoom)
{
    const int side = spriteGeometry.spaceSide * zoom;
    if (EGifPutImageDesc(gif, 0, 0, side, side, false, nullptr) != GIF_OK)
        return false;
    std::vector<GifPixelType> line(static_cast<size_t>(side));
    for (int y = 0; y < side; ++y) {
        const int spriteY = y / zoom;
        for (int x = 0; x < side; ++x) {
            const size_t cell = size_t(x / zoom) * spriteGeometry.spaceSide + size_t(spriteY);
            const int code = cell < frame.codes.size() ? frame.codes[cell] : -1;
            line[size_t(x)] = GifPixelType(code >= 0 && code < 16 ? code : backgroundIndex);
        }
        if (EGifPutLine(gif, line.data(), side) != GIF_OK)
            return false;
    }
    return true;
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
        const int64_t due = (elapsedTicks * 100 * 2 + hz) / (2 * hz);  // rounded to the nearest hundredth
        delays.push_back(int(due - shown));
        shown = due;
    }
    return delays;
}

std::string encodeAnimatedGif(const std::vector<GifFrame>& frames, const Palette& palette, int zoom, bool loop,
                              std::string& error)
{
    std::string bytes;
    zoom = std::clamp(zoom, 1, 16);
    int code = 0;
    GifFileType* gif = EGifOpen(&bytes, appendBytes, &code);
    if (!gif) {
        error = GifErrorString(code);
        return {};
    }
    EGifSetGifVersion(gif, true);
    ColorMapObject* map = colourMap(palette);
    const int side = spriteGeometry.spaceSide * zoom;
    bool ok = map && EGifPutScreenDesc(gif, side, side, 8, backgroundIndex, map) == GIF_OK;
    if (ok && loop)
        ok = putLoopForever(gif);
    for (size_t i = 0; ok && i < frames.size(); ++i)
        ok = putDelay(gif, frames[i].delay) && putImage(gif, frames[i], zoom);
    if (!ok)
        error = GifErrorString(gif->Error);
    GifFreeMapObject(map);
    if (EGifCloseFile(gif, &code) != GIF_OK && ok) {
        ok = false;
        error = GifErrorString(code);
    }
    return ok ? bytes : std::string();
}
