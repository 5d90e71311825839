// Pieces the emulator test's screen comparisons share: PNG images as RGB
// pixels, openMSX's raw screenshot, Korvane's renders as colour codes, colour
// distances, the palette of a project as RGB and the picture of the
// differences. `tool` names the comparison in its messages.
#pragma once

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <stb_image.h>
#include <stb_image_write.h>

#include "project/project.h"
#include "project/project_storage.h"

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

inline bool loadProject(const char* tool, const char* path, Project& project)
{
    if (storage::load(project, path).code() != 0 && project.jsonMirror == nullptr) {
        std::fprintf(stderr, "%s: can't load %s\n", tool, path);
        return false;
    }
    return true;
}

// openMSX's raw screenshot, 320x240 or a whole multiple of it.
struct Screenshot {
    Image image;
    int scaleX = 1;
    int scaleY = 1;
    // Pixel (x, y) of the 320x240 raw screen.
    const Rgb& at(int x, int y) const { return image.at(x * scaleX, y * scaleY); }
};

inline bool loadScreenshot(const char* tool, const char* path, Screenshot& screen)
{
    if (!loadPng(path, screen.image))
        return false;
    const Image& image = screen.image;
    screen.scaleX = image.width / rawWidth;
    screen.scaleY = image.height / rawHeight;
    if (screen.scaleX < 1 || screen.scaleY < 1 || image.width != screen.scaleX * rawWidth ||
        image.height != screen.scaleY * rawHeight) {
        std::fprintf(stderr, "%s: %s is %dx%d, not a raw screenshot of 320x240 or a multiple\n", tool, path,
                     image.width, image.height);
        return false;
    }
    return true;
}

// The TMS9918's colours are its own, not a palette's: each code's colour is
// the one the screen shows where `wanted(x, y)` first names it. False, with
// the reason printed, when two codes show alike (a plane in the wrong colour
// would then go unseen).
template <class Wanted>
bool learnScreenColours(const Screenshot& screen, Wanted wanted, std::vector<Rgb>& palette)
{
    std::vector<bool> learned(16, false);
    palette.resize(16);
    for (int y = 0; y < rawHeight; ++y)
        for (int x = 0; x < rawWidth; ++x) {
            const int want = wanted(x, y);
            if (want >= 0 && want < 16 && !learned[size_t(want)]) {
                learned[size_t(want)] = true;
                palette[size_t(want)] = screen.at(x, y);
            }
        }
    for (int a = 0; a < 16; ++a)
        for (int b = a + 1; b < 16; ++b)
            if (learned[size_t(a)] && learned[size_t(b)]
                && channelDistance(palette[size_t(a)], palette[size_t(b)]) <= tolerance) {
                std::printf("FAIL: codes %d and %d both show as %s\n", a, b, text(palette[size_t(a)]).c_str());
                return false;
            }
    return true;
}

// The codes of a `korvane-cli render` of sprite space: cell (X, Y) at
// Y * side + X, noCode where it shows its background (255, 0, 255); false
// when the image is not side x side (256, or 512 for magnified sprites) or
// a pixel is no colour of the palette.
inline bool spriteSpaceCodes(const char* tool, const char* path, const std::vector<Rgb>& palette,
                             std::vector<int>& codes, int side = spriteSpace)
{
    Image image;
    if (!loadPng(path, image))
        return false;
    if (image.width != side || image.height != side) {
        std::fprintf(stderr, "%s: %s is %dx%d, not the %dx%d sprite space\n", tool, path, image.width,
                     image.height, side, side);
        return false;
    }
    const Rgb background = {255, 0, 255};
    codes.assign(size_t(side) * side, noCode);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const Rgb& rgb = image.at(x, y);
            if (rgb == background)
                continue;
            const auto found = std::find(palette.begin(), palette.end(), rgb);
            if (found == palette.end()) {
                std::fprintf(stderr, "%s: %s pixel (%d, %d) %s is no colour of the palette\n", tool, path, x, y,
                             text(rgb).c_str());
                return false;
            }
            codes[size_t(y) * side + size_t(x)] = int(found - palette.begin());
        }
    return true;
}

// The raw screen as the comparison saw it: pixels that match darkened,
// those that do not white.
class DiffImage {
public:
    void matches(int x, int y, const Rgb& rgb)
    {
        unsigned char* out = pixel(x, y);
        for (int c = 0; c < 3; ++c)
            out[c] = (unsigned char)(rgb[c] / 4);
    }
    void differs(int x, int y)
    {
        unsigned char* out = pixel(x, y);
        out[0] = out[1] = out[2] = 255;
    }
    void write(const char* tool, const char* path) const
    {
        if (stbi_write_png(path, rawWidth, rawHeight, 3, rgb_.data(), rawWidth * 3) == 0)
            std::fprintf(stderr, "%s: can't write %s\n", tool, path);
    }

private:
    unsigned char* pixel(int x, int y) { return &rgb_[(size_t(y) * rawWidth + size_t(x)) * 3]; }
    std::vector<unsigned char> rgb_ = std::vector<unsigned char>(size_t(rawWidth) * rawHeight * 3);
};

}  // namespace screen_image
