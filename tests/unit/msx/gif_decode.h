// Reads an animated GIF back for the tests: frames, delays, loop flag,
// colour map and the colour index of every pixel.
#pragma once

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <gif_lib.h>

namespace gif_test {

// Hands a GIF held in memory to giflib and flattens the result into plain vectors that a test can
// compare. decode passes giflib a pair of string and read offset; giflib calls readFromString for
// more bytes, and that callback moves the offset on. A GIF that does not open or parse comes back
// as a default DecodedGif, so a test should check frames before it indexes delays or pixels.
struct DecodedGif {
    int frames = 0;
    int width = 0;
    bool loops = false;
    std::vector<int> delays;
    std::vector<std::vector<GifPixelType>> pixels;
    std::vector<GifColorType> colours;
};

inline int readFromString(GifFileType* gif, GifByteType* out, int length)
{
    auto* source = static_cast<std::pair<const std::string*, size_t>*>(gif->UserData);
    // Near the end of the string the count is cut to what is left, so a truncated GIF gives a
    // short read instead of a copy past the end.
    const size_t n = std::min(size_t(length), source->first->size() - source->second);
    std::memcpy(out, source->first->data() + source->second, n);
    source->second += n;
    return int(n);
}

inline DecodedGif decode(const std::string& bytes)
{
    std::pair<const std::string*, size_t> source{&bytes, 0};
    int error = 0;
    GifFileType* gif = DGifOpen(&source, readFromString, &error);
    DecodedGif result;
    if (!gif || DGifSlurp(gif) != GIF_OK)
        return result;
    result.frames = gif->ImageCount;
    result.width = gif->SWidth;
    for (int c = 0; gif->SColorMap && c < gif->SColorMap->ColorCount; ++c)
        result.colours.push_back(gif->SColorMap->Colors[c]);
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& image = gif->SavedImages[i];
        // Zeroed first, so a frame without a control block reports a delay of 0.
        GraphicsControlBlock control{};
        DGifSavedExtensionToGCB(gif, i, &control);
        result.delays.push_back(control.DelayTime);
        result.pixels.emplace_back(image.RasterBits, image.RasterBits + image.ImageDesc.Width * image.ImageDesc.Height);
        for (int e = 0; e < image.ExtensionBlockCount; ++e)
            if (image.ExtensionBlocks[e].Function == APPLICATION_EXT_FUNC_CODE
                && std::memcmp(image.ExtensionBlocks[e].Bytes, "NETSCAPE2.0", 11) == 0)
                result.loops = true;
    }
    for (int e = 0; e < gif->ExtensionBlockCount; ++e)
        if (gif->ExtensionBlocks[e].Function == APPLICATION_EXT_FUNC_CODE)
            result.loops = true;
    DGifCloseFile(gif, &error);
    return result;
}

}  // namespace gif_test

