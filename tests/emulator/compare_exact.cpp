// Compares what openMSX showed of Korvane's ROM for a Sprite GFX with
// `korvane-cli render --exact` of it, pixel for pixel as colour codes.
//
// Usage: compare_exact PROJECT GFX PALETTE SCREEN.png EXACT.png PREVIEW.png [DIFF.png]
//
// SCREEN.png is openMSX's raw screenshot of the ROM from `korvane-cli rom`.
// EXACT.png and PREVIEW.png are `korvane-cli render` of the same Sprite GFX
// with --exact and with the editor's OR mixing: 256x256 sprite space,
// (255, 0, 255) where nothing is shown. The ROM places sprite-space pixel
// (X, Y) at screen pixel (X + dx, (Y + dy) mod 256) over the backdrop colour;
// dx, dy and the backdrop come from the ROM builder's layout.
//
// Every pixel of the screenshot is checked: inside the picture the code the
// exact render shows at the sprite-space pixel there (the backdrop where it
// shows nothing), outside it the backdrop. PREVIEW.png only counts where the
// chip shows something else than the editor's preview.
//
// Exit status: 0 the screen matches, 1 it does not, 2 bad input.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <stb_image_write.h>

#include "project/project.h"
#include "screen_image.h"
#include "tools/sprite_editor/core/rom_builder.h"

namespace {

using namespace screen_image;

// The codes of a render: cell (X, Y) at Y * 256 + X, noCode for the background.
bool renderCodes(const char* path, const std::vector<Rgb>& palette, std::vector<int>& codes)
{
    Image image;
    if (!loadPng(path, image))
        return false;
    if (image.width != spriteSpace || image.height != spriteSpace) {
        std::fprintf(stderr, "compare_exact: %s is %dx%d, not the 256x256 sprite space\n", path, image.width,
                     image.height);
        return false;
    }
    const Rgb background = {255, 0, 255};
    codes.assign(size_t(spriteSpace) * spriteSpace, noCode);
    for (int y = 0; y < spriteSpace; ++y)
        for (int x = 0; x < spriteSpace; ++x) {
            const Rgb& rgb = image.at(x, y);
            if (rgb == background)
                continue;
            const auto found = std::find(palette.begin(), palette.end(), rgb);
            if (found == palette.end()) {
                std::fprintf(stderr, "compare_exact: %s pixel (%d, %d) %s is no colour of the palette\n", path, x, y,
                             text(rgb).c_str());
                return false;
            }
            codes[size_t(y) * spriteSpace + size_t(x)] = int(found - palette.begin());
        }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 7 && argc != 8) {
        std::fprintf(stderr, "usage: compare_exact PROJECT GFX PALETTE SCREEN.png EXACT.png PREVIEW.png [DIFF.png]\n");
        return 2;
    }
    Project project;
    if (project.load(argv[1]) != 0 && project.document == nullptr) {
        std::fprintf(stderr, "compare_exact: can't load %s\n", argv[1]);
        return 2;
    }
    const int gfxNumber = std::atoi(argv[2]);
    if (gfxNumber < 1 || gfxNumber > int(project.spritesGFX.size())) {
        std::fprintf(stderr, "compare_exact: the project has no Sprite GFX %s\n", argv[2]);
        return 2;
    }
    const int paletteNumber = std::atoi(argv[3]);
    std::vector<Rgb> palette;
    if (!paletteColours(project, paletteNumber, palette))
        return 2;
    const msx_rom::Layout layout = msx_rom::layoutFor(project.spritesGFX[size_t(gfxNumber - 1)], project.sprites,
                                                      project.palettes[size_t(paletteNumber)]);

    Image screen;
    std::vector<int> exact, preview;
    if (!loadPng(argv[4], screen) || !renderCodes(argv[5], palette, exact) || !renderCodes(argv[6], palette, preview))
        return 2;
    const int scaleX = screen.width / rawWidth;
    const int scaleY = screen.height / rawHeight;
    if (scaleX < 1 || scaleY < 1 || screen.width != scaleX * rawWidth || screen.height != scaleY * rawHeight) {
        std::fprintf(stderr, "compare_exact: %s is %dx%d, not a raw screenshot of 320x240 or a multiple\n", argv[4],
                     screen.width, screen.height);
        return 2;
    }

    int mismatches = 0, spritePixels = 0, unlikePreview = 0;
    std::vector<unsigned char> diff(size_t(rawWidth) * rawHeight * 3);
    for (int y = 0; y < rawHeight; ++y) {
        for (int x = 0; x < rawWidth; ++x) {
            const Rgb& rgb = screen.at(x * scaleX, y * scaleY);
            const int got = screenCode(rgb, palette);
            int want = layout.backdrop;
            const int sx = x - screenLeft, sy = y - screenTop;
            if (sx >= 0 && sy >= 0 && sx < screenWidth && sy < screenHeight) {
                const int spriteX = sx - layout.dx;
                const int spriteY = ((sy - layout.dy) % 256 + 256) % 256;
                if (spriteX >= 0 && spriteX < spriteSpace) {
                    const size_t cell = size_t(spriteY) * spriteSpace + size_t(spriteX);
                    if (exact[cell] != noCode) {
                        want = exact[cell];
                        ++spritePixels;
                    }
                    unlikePreview += exact[cell] != preview[cell] ? 1 : 0;
                }
            }
            unsigned char* out = &diff[(size_t(y) * rawWidth + size_t(x)) * 3];
            if (got == want) {
                for (int c = 0; c < 3; ++c)
                    out[c] = (unsigned char)(rgb[c] / 4);
                continue;
            }
            out[0] = out[1] = out[2] = 255;
            if (++mismatches <= 20)
                std::printf("  mismatch at screenshot (%d, %d): exact render code %d, emulator %s = code %d\n", x, y,
                            want, text(rgb).c_str(), got);
        }
    }
    std::printf("compared %d pixels (%d of them sprite pixels, backdrop code %d, composite moved by (%d, %d));\n"
                "%d pixels of the screen differ between the exact render and the OR preview\n",
                rawWidth * rawHeight, spritePixels, layout.backdrop, layout.dx, layout.dy, unlikePreview);
    if (argc == 8 && stbi_write_png(argv[7], rawWidth, rawHeight, 3, diff.data(), rawWidth * 3) == 0)
        std::fprintf(stderr, "compare_exact: can't write %s\n", argv[7]);
    if (mismatches > 0) {
        std::printf("FAIL: %d pixels differ from the exact render\n", mismatches);
        return 1;
    }
    if (spritePixels == 0) {
        std::printf("FAIL: the Sprite GFX shows nothing on the screen; the comparison proves nothing\n");
        return 1;
    }
    std::printf("OK: the emulator shows the exact render\n");
    return 0;
}
