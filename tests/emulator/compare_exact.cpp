// Compares what openMSX showed of Korvane's ROM for a Sprite GFX with
// `korvane-cli render --exact` of it, pixel for pixel as colour codes.
//
// Usage: compare_exact PROJECT GFX PALETTE SCREEN.png EXACT.png PREVIEW.png [DIFF.png]
//
// SCREEN.png is openMSX's raw screenshot of the ROM from `korvane-cli rom`.
// EXACT.png and PREVIEW.png are `korvane-cli render` of the same Sprite GFX
// with --exact and with the editor's OR mixing: 256x256 sprite space (512x512
// for magnified sprites), (255, 0, 255) where nothing is shown. The ROM
// places render pixel (X, Y) at screen pixel (X + dx, (Y + dy) mod 256) over
// the backdrop colour; dx, dy and the backdrop come from the ROM builder's
// layout. A project of sprite mode 1 runs on the TMS9918, whose fixed
// colours are learnt from the screen (see below).
//
// Every pixel of the screenshot is checked: inside the picture the code the
// exact render shows at the sprite-space pixel there (the backdrop where it
// shows nothing), outside it the backdrop. PREVIEW.png only counts where the
// chip shows something else than the editor's preview.
//
// Exit status: 0 the screen matches, 1 it does not, 2 bad input.

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "project/project.h"
#include "screen_image.h"
#include "msx/rom_builder.h"

using namespace screen_image;

constexpr const char* tool = "compare_exact";

int main(int argc, char** argv)
{
    if (argc != 7 && argc != 8) {
        std::fprintf(stderr, "usage: compare_exact PROJECT GFX PALETTE SCREEN.png EXACT.png PREVIEW.png [DIFF.png]\n");
        return 2;
    }
    Project project;
    if (!loadProject(tool, argv[1], project))
        return 2;
    const int gfxNumber = std::atoi(argv[2]);
    if (gfxNumber < 1 || gfxNumber > int(project.spritesGFX.size())) {
        std::fprintf(stderr, "compare_exact: the project has no Sprite GFX %s\n", argv[2]);
        return 2;
    }
    const int paletteNumber = std::atoi(argv[3]);
    if (paletteNumber < 1 || paletteNumber >= int(project.palettes.size())) {
        std::fprintf(stderr, "compare_exact: the project has no palette %s\n", argv[3]);
        return 2;
    }
    const SpriteGfx& gfx = project.spritesGFX[size_t(gfxNumber - 1)];
    const Palette& projectPalette = project.palettes[size_t(paletteNumber)];
    const SpriteGeometry geometry = geometryOf(project);
    const msx_rom::Layout layout = msx_rom::layoutFor(gfx, project.patterns, projectPalette, geometry);
    const int m = layout.magnification;
    const int renderSide = spriteSpace * m;
    // An MSX1's SCREEN 2 has 192 lines, which openMSX shows 10 lines lower
    // than the 212 of SCREEN 5.
    const bool mode1 = geometry.spriteMode == 1;
    const int lines = mode1 ? msx_rom::screenHeightMode1 : screenHeight;
    const int top = mode1 ? screenTop + 10 : screenTop;
    // The colours as the ROM programs them (its backdrop entry set apart).
    // They may repeat (a palette with black in several entries): pixels are
    // compared as colours, and every sprite pixel must stand out from the
    // backdrop, or the screen hides it.
    std::vector<Rgb> palette;
    for (const PaletteEntry word : msx_rom::programmedPalette(gfx, project.patterns, projectPalette, geometry))
        palette.push_back(unpack(paletteEntryToRgba(word)));

    Screenshot screen;
    std::vector<int> exact, preview;
    if (!loadScreenshot(tool, argv[4], screen) || !spriteSpaceCodes(tool, argv[5], palette, exact, renderSide) ||
        !spriteSpaceCodes(tool, argv[6], palette, preview, renderSide))
        return 2;

    // The code the exact render puts at screenshot pixel (x, y), the backdrop
    // where it shows nothing; `cell` is its render cell, -1 off the render.
    auto wanted = [&](int x, int y, int& cell) {
        cell = -1;
        const int sx = x - screenLeft, sy = y - top;
        if (sx < 0 || sy < 0 || sx >= screenWidth || sy >= lines)
            return layout.backdrop;
        const int renderX = sx - layout.dx;
        const int renderY = m == 1 ? ((sy - layout.dy) % 256 + 256) % 256 : sy - layout.dy;
        if (renderX < 0 || renderX >= renderSide || renderY < 0 || renderY >= renderSide)
            return layout.backdrop;
        cell = renderY * renderSide + renderX;
        return exact[size_t(cell)] != noCode ? exact[size_t(cell)] : layout.backdrop;
    };

    if (mode1 && !learnScreenColours(screen, [&](int x, int y) {
            int cell = 0;
            return wanted(x, y, cell);
        }, palette))
        return 1;
    const Rgb& backdrop = palette[size_t(layout.backdrop)];

    int mismatches = 0, spritePixels = 0, unlikePreview = 0, hidden = 0;
    DiffImage diff;
    for (int y = 0; y < rawHeight; ++y) {
        for (int x = 0; x < rawWidth; ++x) {
            const Rgb& rgb = screen.at(x, y);
            const int got = screenCode(rgb, palette);
            int cell = 0;
            const int want = wanted(x, y, cell);
            if (cell >= 0) {
                if (exact[size_t(cell)] != noCode) {
                    ++spritePixels;
                    if (channelDistance(palette[size_t(want)], backdrop) <= 2 * tolerance && ++hidden <= 20)
                        std::printf("  sprite pixel at screenshot (%d, %d), code %d, shows as the backdrop %s\n", x,
                                    y, want, text(backdrop).c_str());
                }
                unlikePreview += exact[size_t(cell)] != preview[size_t(cell)] ? 1 : 0;
            }
            if (channelDistance(rgb, palette[size_t(want)]) <= tolerance) {
                diff.matches(x, y, rgb);
                continue;
            }
            diff.differs(x, y);
            if (++mismatches <= 20)
                std::printf("  mismatch at screenshot (%d, %d): exact render code %d, emulator %s = code %d\n", x, y,
                            want, text(rgb).c_str(), got);
        }
    }
    std::printf("compared %d pixels (%d of them sprite pixels, backdrop code %d, composite moved by (%d, %d));\n"
                "%d pixels of the screen differ between the exact render and the OR preview\n",
                rawWidth * rawHeight, spritePixels, layout.backdrop, layout.dx, layout.dy, unlikePreview);
    if (argc == 8)
        diff.write(tool, argv[7]);
    if (hidden > 0) {
        std::printf("FAIL: %d sprite pixels show in the backdrop's colour\n", hidden);
        return 1;
    }
    std::printf("mismatches: %d\n", mismatches);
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
