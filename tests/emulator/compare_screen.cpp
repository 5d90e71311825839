// Compares what openMSX showed of a Sprite GFX with Korvane's preview of it.
//
// Usage: compare_screen PROJECT PALETTE SCREEN.png PREVIEW.png PLAIN.png [DIFF.png]
//
// SCREEN.png is openMSX's raw screenshot of the test ROM: 320x240 (or a whole
// multiple of it), the 256x212 picture of SCREEN 5 at (32, 14), the border
// around it in the backdrop colour, palette colour 0. PREVIEW.png and
// PLAIN.png are `korvane-cli render` of the same Sprite GFX, with and without
// OR mixing: 256x256 sprite space, (255, 0, 255) where no layer is.
//
// Every pixel of the screenshot is checked: inside the picture it must show
// the palette colour the preview shows there (palette colour 0 where the
// preview shows its background), outside it the backdrop. A screen pixel
// counts as a palette colour when it is nearest to that colour and no channel
// is off by more than `tolerance`. PLAIN.png proves that the fixture
// exercises OR mixing: some pixels must differ between the two previews.
//
// Exit status: 0 the screen matches, 1 it does not, 2 bad input.

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <stb_image.h>
#include <stb_image_write.h>

#include "project/project.h"

namespace {

constexpr int rawWidth = 320;
constexpr int rawHeight = 240;
constexpr int spriteSpace = 256;  // the preview's 256x256 sprite space
constexpr int screenWidth = 256;
constexpr int screenHeight = 212;
constexpr int screenLeft = 32;  // where openMSX puts the picture of a 256-pixel mode with R#18 = 0
constexpr int screenTop = 14;   // and of 212 lines
constexpr int tolerance = 3;    // per channel; openMSX with gamma 1 gives Korvane's levels exactly
constexpr int noCode = -1;

using Rgb = std::array<int, 3>;

struct Image {
    int width = 0;
    int height = 0;
    std::vector<Rgb> pixels;
    const Rgb& at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

bool loadPng(const char* path, Image& image)
{
    int channels = 0;
    unsigned char* data = stbi_load(path, &image.width, &image.height, &channels, 3);
    if (data == nullptr) {
        std::fprintf(stderr, "compare_screen: can't read %s: %s\n", path, stbi_failure_reason());
        return false;
    }
    image.pixels.resize(size_t(image.width) * size_t(image.height));
    for (size_t i = 0; i < image.pixels.size(); ++i)
        image.pixels[i] = {data[i * 3], data[i * 3 + 1], data[i * 3 + 2]};
    stbi_image_free(data);
    return true;
}

int channelDistance(const Rgb& a, const Rgb& b)
{
    return std::max({std::abs(a[0] - b[0]), std::abs(a[1] - b[1]), std::abs(a[2] - b[2])});
}

int squaredDistance(const Rgb& a, const Rgb& b)
{
    int sum = 0;
    for (int c = 0; c < 3; ++c)
        sum += (a[c] - b[c]) * (a[c] - b[c]);
    return sum;
}

Rgb unpack(uint32_t rgba) { return {int(rgba & 0xFF), int((rgba >> 8) & 0xFF), int((rgba >> 16) & 0xFF)}; }

std::string text(const Rgb& rgb)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "(%d, %d, %d)", rgb[0], rgb[1], rgb[2]);
    return buffer;
}

struct Preview {
    std::vector<int> codes;  // screen pixel (x, y) at y * 256 + x; 0 where the background is
    int spritePixels = 0;
};

// The preview's colour codes on the 212 screen lines; false when a pixel is
// neither the background nor a palette colour, or a layer pixel lies below
// the screen.
bool previewCodes(const Image& image, const std::vector<Rgb>& palette, const char* path, Preview& preview)
{
    const Rgb background = {255, 0, 255};
    if (image.width != spriteSpace || image.height != spriteSpace) {
        std::fprintf(stderr, "compare_screen: %s is %dx%d, not the 256x256 sprite space\n", path, image.width,
                     image.height);
        return false;
    }
    preview.codes.assign(size_t(screenWidth) * screenHeight, 0);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const Rgb& rgb = image.at(x, y);
            if (rgb == background)
                continue;
            if (y >= screenHeight) {
                std::fprintf(stderr, "compare_screen: %s has a layer pixel at (%d, %d), below the screen\n", path, x,
                             y);
                return false;
            }
            const auto found = std::find(palette.begin(), palette.end(), rgb);
            if (found == palette.end()) {
                std::fprintf(stderr, "compare_screen: %s pixel (%d, %d) %s is no colour of the palette\n", path, x, y,
                             text(rgb).c_str());
                return false;
            }
            preview.codes[size_t(y) * screenWidth + size_t(x)] = int(found - palette.begin());
            ++preview.spritePixels;
        }
    }
    return true;
}

// Colour code of a screen pixel: the nearest palette colour, if close enough.
int screenCode(const Rgb& rgb, const std::vector<Rgb>& palette)
{
    int best = 0;
    for (int code = 1; code < int(palette.size()); ++code)
        if (squaredDistance(rgb, palette[size_t(code)]) < squaredDistance(rgb, palette[size_t(best)]))
            best = code;
    return channelDistance(rgb, palette[size_t(best)]) <= tolerance ? best : noCode;
}

// What the picture should show at raw pixel (x, y) when the picture starts at
// (left, top): the preview's code inside, the backdrop (0) outside.
int expectedCode(const Preview& preview, int left, int top, int x, int y)
{
    const int sx = x - left;
    const int sy = y - top;
    if (sx < 0 || sy < 0 || sx >= screenWidth || sy >= screenHeight)
        return 0;
    return preview.codes[size_t(sy) * screenWidth + size_t(sx)];
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 6 && argc != 7) {
        std::fprintf(stderr, "usage: compare_screen PROJECT PALETTE SCREEN.png PREVIEW.png PLAIN.png [DIFF.png]\n");
        return 2;
    }
    Project project;
    if (project.load(argv[1]) != 0 && project.document == nullptr) {
        std::fprintf(stderr, "compare_screen: can't load %s\n", argv[1]);
        return 2;
    }
    const int paletteNumber = std::atoi(argv[2]);
    if (paletteNumber < 1 || paletteNumber >= int(project.palettes.size())) {
        std::fprintf(stderr, "compare_screen: the project has no palette %s\n", argv[2]);
        return 2;
    }
    std::vector<Rgb> palette;
    for (int code = 0; code < 16; ++code) {
        const auto& entries = project.palettes[size_t(paletteNumber)].entries;
        palette.push_back(unpack(paletteEntryToRgba(size_t(code) < entries.size() ? entries[size_t(code)] : 0)));
    }
    for (size_t a = 0; a < palette.size(); ++a) {
        for (size_t b = a + 1; b < palette.size(); ++b) {
            if (channelDistance(palette[a], palette[b]) <= 2 * tolerance) {
                std::fprintf(stderr, "compare_screen: palette colours %zu and %zu are too alike to tell apart\n", a,
                             b);
                return 2;
            }
        }
    }

    Image screen, previewImage, plainImage;
    if (!loadPng(argv[3], screen) || !loadPng(argv[4], previewImage) || !loadPng(argv[5], plainImage))
        return 2;
    Preview preview, plain;
    if (!previewCodes(previewImage, palette, argv[4], preview) || !previewCodes(plainImage, palette, argv[5], plain))
        return 2;
    const int scaleX = screen.width / rawWidth;
    const int scaleY = screen.height / rawHeight;
    if (scaleX < 1 || scaleY < 1 || screen.width != scaleX * rawWidth || screen.height != scaleY * rawHeight) {
        std::fprintf(stderr, "compare_screen: %s is %dx%d, not a raw screenshot of 320x240 or a multiple\n", argv[3],
                     screen.width, screen.height);
        return 2;
    }

    std::vector<int> shown(size_t(rawWidth) * rawHeight);
    for (int y = 0; y < rawHeight; ++y)
        for (int x = 0; x < rawWidth; ++x)
            shown[size_t(y) * rawWidth + size_t(x)] = screenCode(screen.at(x * scaleX, y * scaleY), palette);

    int mismatches = 0;
    int unknown = 0;
    int largestDifference = 0;
    int orPixels = 0;
    int orShown = 0;
    std::array<bool, 16> codesSeen{};
    std::vector<unsigned char> diff(size_t(rawWidth) * rawHeight * 3);
    for (int y = 0; y < rawHeight; ++y) {
        for (int x = 0; x < rawWidth; ++x) {
            const Rgb& rgb = screen.at(x * scaleX, y * scaleY);
            const int got = shown[size_t(y) * rawWidth + size_t(x)];
            const int want = expectedCode(preview, screenLeft, screenTop, x, y);
            const int wantPlain = expectedCode(plain, screenLeft, screenTop, x, y);
            largestDifference = std::max(largestDifference, channelDistance(rgb, palette[size_t(want)]));
            if (want != wantPlain) {
                ++orPixels;
                orShown += got == want ? 1 : 0;
            }
            if (want != 0)
                codesSeen[size_t(want)] = true;
            unsigned char* out = &diff[(size_t(y) * rawWidth + size_t(x)) * 3];
            if (got == want) {
                for (int c = 0; c < 3; ++c)
                    out[c] = (unsigned char)(rgb[c] / 4);
                continue;
            }
            out[0] = out[1] = out[2] = 255;
            unknown += got == noCode ? 1 : 0;
            if (++mismatches <= 20) {
                char where[48] = " (border)";
                if (x >= screenLeft && y >= screenTop && x < screenLeft + screenWidth && y < screenTop + screenHeight)
                    std::snprintf(where, sizeof where, " = screen (%d, %d)", x - screenLeft, y - screenTop);
                char code[32] = " (no palette colour)";
                if (got != noCode)
                    std::snprintf(code, sizeof code, " = code %d", got);
                std::printf("  mismatch at screenshot (%d, %d)%s: preview code %d %s, emulator %s%s\n", x, y, where,
                            want, text(palette[size_t(want)]).c_str(), text(rgb).c_str(), code);
            }
        }
    }
    const int colours = int(std::count(codesSeen.begin(), codesSeen.end(), true));
    std::printf("compared %d pixels: the 256x212 picture at (%d, %d) of the %dx%d screenshot and its border\n",
                rawWidth * rawHeight, screenLeft, screenTop, screen.width, screen.height);
    std::printf("preview: %d sprite pixels in %d colour codes, %d of them changed by OR mixing\n",
                preview.spritePixels, colours, orPixels);
    std::printf("emulator: %d of the %d OR-mixed pixels as the preview shows them; largest channel difference %d\n",
                orShown, orPixels, largestDifference);
    if (argc == 7 && stbi_write_png(argv[6], rawWidth, rawHeight, 3, diff.data(), rawWidth * 3) == 0)
        std::fprintf(stderr, "compare_screen: can't write %s\n", argv[6]);

    if (mismatches > 0) {
        // Where the picture would have to start for the fewest mismatches: a
        // moved picture shows here.
        int bestLeft = screenLeft, bestTop = screenTop, best = mismatches;
        for (int top = 0; top + screenHeight <= rawHeight; ++top) {
            for (int left = 0; left + screenWidth <= rawWidth; ++left) {
                int count = 0;
                for (int y = 0; y < rawHeight && count < best; ++y)
                    for (int x = 0; x < rawWidth; ++x)
                        count += shown[size_t(y) * rawWidth + size_t(x)] != expectedCode(preview, left, top, x, y);
                if (count < best) {
                    best = count;
                    bestLeft = left;
                    bestTop = top;
                }
            }
        }
        std::printf("FAIL: %d pixels differ (%d of no palette colour); with the picture at (%d, %d), %d would\n",
                    mismatches, unknown, bestLeft, bestTop, best);
        return 1;
    }
    if (orPixels == 0 || colours < 4) {
        std::printf("FAIL: the fixture does not exercise OR mixing in several colours\n");
        return 1;
    }
    std::printf("OK: the emulator shows the preview, OR mixing included\n");
    return 0;
}
