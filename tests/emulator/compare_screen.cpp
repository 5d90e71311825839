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

#include <stb_image_write.h>

#include "project/project.h"
#include "screen_image.h"

namespace {

using namespace screen_image;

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
    std::vector<Rgb> palette;
    if (!paletteColours(project, std::atoi(argv[2]), palette))
        return 2;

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
