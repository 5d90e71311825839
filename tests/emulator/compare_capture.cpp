// Compares openMSX's raw screenshot with the exact render of a Sprite GFX
// placed at a given screen position over a backdrop colour, pixel for pixel
// as colour codes: the check that a captured (or pushed) Sprite GFX is what
// the machine shows.
//
// Usage: compare_capture PROJECT GFX PALETTE SCREEN.png EXACT.png DX DY BACKDROP [DIFF.png]
//
// Sprite-space pixel (X, Y) of EXACT.png (`korvane-cli render --exact`) is
// screen pixel (X + DX, Y + DY); everything else shows BACKDROP.
// Exit status: 0 the screen matches, 1 it does not, 2 bad input.

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "project/project.h"
#include "screen_image.h"

using namespace screen_image;

constexpr const char* tool = "compare_capture";

int main(int argc, char** argv)
{
    if (argc != 9 && argc != 10) {
        std::fprintf(stderr, "usage: compare_capture PROJECT GFX PALETTE SCREEN.png EXACT.png DX DY BACKDROP [DIFF.png]\n");
        return 2;
    }
    Project project;
    if (!loadProject(tool, argv[1], project))
        return 2;
    std::vector<Rgb> palette;
    if (!paletteColours(project, std::atoi(argv[3]), palette))
        return 2;
    const int dx = std::atoi(argv[6]), dy = std::atoi(argv[7]), backdrop = std::atoi(argv[8]);
    Screenshot screen;
    std::vector<int> exact;
    if (!loadScreenshot(tool, argv[4], screen) || !spriteSpaceCodes(tool, argv[5], palette, exact))
        return 2;
    // An MSX1's SCREEN 2 has 192 lines, which openMSX shows 10 lines lower
    // than the 212 of SCREEN 5.
    const bool mode1 = geometryOf(project).spriteMode == 1;
    const int lines = mode1 ? 192 : screenHeight;
    const int top = mode1 ? screenTop + 10 : screenTop;
    // The code the exact render puts at screenshot pixel (x, y), BACKDROP
    // where it shows nothing; `sprite` says whether the render shows a code.
    auto wanted = [&](int x, int y, bool& sprite) {
        sprite = false;
        const int sx = x - screenLeft, sy = y - top;
        if (sx < 0 || sy < 0 || sx >= screenWidth || sy >= lines)
            return backdrop;
        const int spriteX = sx - dx, spriteY = sy - dy;
        if (spriteX < 0 || spriteY < 0 || spriteX >= spriteSpace || spriteY >= spriteSpace)
            return backdrop;
        const int code = exact[size_t(spriteY) * spriteSpace + size_t(spriteX)];
        sprite = code != noCode;
        return sprite ? code : backdrop;
    };
    if (mode1 && !learnScreenColours(screen, [&](int x, int y) {
            bool sprite = false;
            return wanted(x, y, sprite);
        }, palette))
        return 1;
    int mismatches = 0, spritePixels = 0;
    DiffImage diff;
    for (int y = 0; y < rawHeight; ++y)
        for (int x = 0; x < rawWidth; ++x) {
            const Rgb& rgb = screen.at(x, y);
            const int got = screenCode(rgb, palette);
            bool sprite = false;
            const int want = wanted(x, y, sprite);
            spritePixels += sprite;
            if (got == want) {
                diff.matches(x, y, rgb);
                continue;
            }
            diff.differs(x, y);
            if (++mismatches <= 20)
                std::printf("  mismatch at screenshot (%d, %d): exact render code %d, emulator %s = code %d\n", x, y,
                            want, text(rgb).c_str(), got);
        }
    if (argc == 10)
        diff.write(tool, argv[9]);
    std::printf("compared %d pixels, %d of them sprite pixels (composite at (%d, %d), backdrop %d)\n",
                rawWidth * rawHeight, spritePixels, dx, dy, backdrop);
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
