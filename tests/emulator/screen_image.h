// Pieces the emulator test's screen comparisons share: PNG images as RGB
// pixels, colour distances and the palette of a project as RGB.
#pragma once

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <stb_image.h>

#include "project/project.h"

namespace screen_image {

// openMSX's raw screenshot: the 256x212 picture of SCREEN 5 with R#18 = 0
// at (32, 14) of 320x240, the border around it in the backdrop colour.
constexpr int rawWidth = 320;
constexpr int rawHeight = 240;
constexpr int screenLeft = 32;
constexpr int screenTop = 14;
constexpr int screenWidth = 256;
constexpr int screenHeight = 212;
constexpr int spriteSpace = 256;  // the preview's 256x256 sprite space
constexpr int tolerance = 3;      // per channel; openMSX with gamma 1 gives Korvane's levels exactly
constexpr int noCode = -1;

using Rgb = std::array<int, 3>;

struct Image {
    int width = 0;
    int height = 0;
    std::vector<Rgb> pixels;
    const Rgb& at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

inline bool loadPng(const char* path, Image& image)
{
    int channels = 0;
    unsigned char* data = stbi_load(path, &image.width, &image.height, &channels, 3);
    if (data == nullptr) {
        std::fprintf(stderr, "can't read %s: %s\n", path, stbi_failure_reason());
        return false;
    }
    image.pixels.resize(size_t(image.width) * size_t(image.height));
    for (size_t i = 0; i < image.pixels.size(); ++i)
        image.pixels[i] = {data[i * 3], data[i * 3 + 1], data[i * 3 + 2]};
    stbi_image_free(data);
    return true;
}

inline int channelDistance(const Rgb& a, const Rgb& b)
{
    return std::max({std::abs(a[0] - b[0]), std::abs(a[1] - b[1]), std::abs(a[2] - b[2])});
}

inline int squaredDistance(const Rgb& a, const Rgb& b)
{
    int sum = 0;
    for (int c = 0; c < 3; ++c)
        sum += (a[c] - b[c]) * (a[c] - b[c]);
    return sum;
}

inline Rgb unpack(uint32_t rgba) { return {int(rgba & 0xFF), int((rgba >> 8) & 0xFF), int((rgba >> 16) & 0xFF)}; }

inline std::string text(const Rgb& rgb)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "(%d, %d, %d)", rgb[0], rgb[1], rgb[2]);
    return buffer;
}

// The 16 colours of palette `number` as the editor shows them; false (with a
// message) when the project has no such palette or two colours are too alike
// to tell apart on the screenshot.
inline bool paletteColours(const Project& project, int number, std::vector<Rgb>& palette)
{
    if (number < 1 || number >= int(project.palettes.size())) {
        std::fprintf(stderr, "the project has no palette %d\n", number);
        return false;
    }
    palette.clear();
    const auto& entries = project.palettes[size_t(number)].entries;
    for (size_t code = 0; code < 16; ++code)
        palette.push_back(unpack(paletteEntryToRgba(code < entries.size() ? entries[code] : 0)));
    for (size_t a = 0; a < palette.size(); ++a)
        for (size_t b = a + 1; b < palette.size(); ++b)
            if (channelDistance(palette[a], palette[b]) <= 2 * tolerance) {
                std::fprintf(stderr, "palette colours %zu and %zu are too alike to tell apart\n", a, b);
                return false;
            }
    return true;
}

// Colour code of a screen pixel: the nearest palette colour, if close enough.
inline int screenCode(const Rgb& rgb, const std::vector<Rgb>& palette)
{
    int best = 0;
    for (int code = 1; code < int(palette.size()); ++code)
        if (squaredDistance(rgb, palette[size_t(code)]) < squaredDistance(rgb, palette[size_t(best)]))
            best = code;
    return channelDistance(rgb, palette[size_t(best)]) <= tolerance ? best : noCode;
}

}  // namespace screen_image
