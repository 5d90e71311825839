// The emulator test of an imported picture: writes a project holding only a
// palette (every colour distinct) and, beside it, a 256x256 PNG drawn in that
// palette that needs OR-ed planes (three colours that OR on a line, four that
// do not, holes, per-line colours), with (255, 0, 255) where it is
// transparent, as `korvane-cli render` writes it.
//
// With --outlined, the palette holds black in code 1 and in every code past
// 4, as a palette made for a picture does, and the picture is a figure with a
// black outline: on a black backdrop the outline would vanish.
//
// With --kind=M,S,G the project is of sprite mode M, size S and
// magnification G (0 or 1), and the picture is of cells of that size that
// meet the limits of sprite mode 1 too (at most 4 colours on a line of
// cells): two-colour cells, one-colour cells, a four-colour cell and one
// shape in two colours.
//
// Usage: make_import_fixture [--outlined | --kind=M,S,G] OUT.vedrak OUT.png
//        make_import_fixture --same A.png B.png   (exit 0 when both show the same pixels,
//                                                  B's maybe 2x2 each)

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <stb_image_write.h>

#include "fixture_project.h"
#include "project/project.h"
#include "msx/picture.h"

namespace {

void paint(std::vector<uint8_t>& rgb, int x, int y, int code)
{
    const PaletteEntry colour = fixture_project::distinctColours()[size_t(code)];
    uint8_t* p = &rgb[(size_t(y) * 256 + size_t(x)) * 3];
    p[0] = channelLevel(paletteRed(colour));
    p[1] = channelLevel(paletteGreen(colour));
    p[2] = channelLevel(paletteBlue(colour));
}

std::vector<uint8_t> drawPicture()
{
    std::vector<uint8_t> rgb(256 * 256 * 3);
    for (size_t i = 0; i < rgb.size(); i += 3) {
        rgb[i] = 255;
        rgb[i + 1] = 0;
        rgb[i + 2] = 255;
    }
    const int left = 40;
    const int top = 30;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            // Cell 1: stripes of 1, 2 and their OR 3.
            paint(rgb, left + x, top + y, 1 + (x / 2 + y) % 3);
            // Cell 2: 1, 2, 4 and 8 on every line, with holes.
            if ((x + 2 * y) % 5 != 0)
                paint(rgb, left + 16 + x, top + y, 1 << ((x + y / 4) % 4));
            // Cell 3: a disc of one colour per line.
            if ((x - 8) * (x - 8) + (y - 8) * (y - 8) < 50)
                paint(rgb, left + 32 + x, top + y, 9 + y % 6);
            // Second cell row: 2, 5 and 9 (no ORs), then 6, 9 and 15 = 6 | 9.
            paint(rgb, left + x, top + 16 + y, (x + y) % 3 == 0 ? 2 : (x + y) % 3 == 1 ? 5 : 9);
            if ((x * y) % 7 != 3)
                paint(rgb, left + 16 + x, top + 16 + y, x < 5 ? 6 : x < 11 ? 9 : 15);
        }
    }
    // Third cell row: six one-plane cells, a colour per line.
    for (int x = 0; x < 96; ++x)
        for (int y = 0; y < 12; ++y)
            if ((x + y) % 9 != 0)
                paint(rgb, left + x, top + 32 + y, 1 + (y + x / 16) % 15);
    return rgb;
}

// Codes 2 to 4 of the distinct colours, black elsewhere.
std::vector<PaletteEntry> outlinedColours()
{
    std::vector<PaletteEntry> colours(16, 0);
    for (size_t code = 2; code <= 4; ++code)
        colours[code] = fixture_project::distinctColours()[code];
    return colours;
}

std::vector<uint8_t> drawOutlinedPicture(const std::vector<PaletteEntry>& colours)
{
    std::vector<uint8_t> rgb(256 * 256 * 3);
    for (size_t i = 0; i < rgb.size(); i += 3) {
        rgb[i] = 255;
        rgb[i + 1] = 0;
        rgb[i + 2] = 255;
    }
    auto put = [&](int x, int y, int code) {
        uint8_t* p = &rgb[(size_t(y) * 256 + size_t(x)) * 3];
        p[0] = channelLevel(paletteRed(colours[size_t(code)]));
        p[1] = channelLevel(paletteGreen(colours[size_t(code)]));
        p[2] = channelLevel(paletteBlue(colours[size_t(code)]));
    };
    // A 24x20 body in stripes of 2, 3 and 4 inside a one-pixel black outline.
    const int left = 60, top = 50, width = 24, height = 20;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool edge = x == 0 || y == 0 || x == width - 1 || y == height - 1;
            put(left + x, top + y, edge ? 1 : 2 + (x / 3 + y) % 3);
        }
    return rgb;
}

std::vector<uint8_t> drawCellsPicture(int side)
{
    std::vector<uint8_t> rgb(256 * 256 * 3);
    for (size_t i = 0; i < rgb.size(); i += 3) {
        rgb[i] = 255;
        rgb[i + 1] = 0;
        rgb[i + 2] = 255;
    }
    const int left = 40;
    const int top = 30;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            // First row: two cells of two colours each, striped.
            paint(rgb, left + x, top + y, (x + y) % 2 == 0 ? 2 : 3);
            if ((x * y) % 3 != 1)
                paint(rgb, left + side + x, top + y, x < side / 2 ? 4 : 5);
            // Second row: four cells of one colour, with holes.
            for (int cell = 0; cell < 4; ++cell)
                if ((x + y + cell) % 4 != 0)
                    paint(rgb, left + cell * side + x, top + side + y, 6 + cell);
            // Third row: one cell of four colours, a quadrant each.
            paint(rgb, left + x, top + 2 * side + y, 10 + (x < side / 2 ? 0 : 1) + (y < side / 2 ? 0 : 2));
            // Fourth row: the same ring in two colours.
            const int dx = 2 * x + 1 - side, dy = 2 * y + 1 - side;
            const int distance = dx * dx + dy * dy;
            if (distance < side * side && distance > side * side / 4) {
                paint(rgb, left + x, top + 3 * side + y, 2);
                paint(rgb, left + side + x, top + 3 * side + y, 7);
            }
        }
    return rgb;
}

// True when `b` shows what `a` does: pixel for pixel, or with each pixel of
// `a` as 2x2 pixels of `b` (the render of magnified sprites).
bool samePictures(const char* a, const char* b)
{
    Picture first;
    Picture second;
    std::string error;
    if (!readPngFile(a, first, error) || !readPngFile(b, second, error)) {
        std::fprintf(stderr, "make_import_fixture: %s\n", error.c_str());
        return false;
    }
    const int scale = second.width == 2 * first.width && second.height == 2 * first.height ? 2 : 1;
    if (first.width * scale != second.width || first.height * scale != second.height) {
        std::fprintf(stderr, "make_import_fixture: %dx%d against %dx%d\n", first.width, first.height, second.width,
                     second.height);
        return false;
    }
    for (int y = 0; y < second.height; ++y)
        for (int x = 0; x < second.width; ++x)
            if (std::memcmp(first.pixel(x / scale, y / scale), second.pixel(x, y), 3) != 0) {
                std::fprintf(stderr, "make_import_fixture: pixel (%d, %d) differs\n", x, y);
                return false;
            }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::string(argv[1]) == "--same")
        return samePictures(argv[2], argv[3]) ? 0 : 1;
    const std::string option = argc == 4 ? argv[1] : "";
    const bool outlined = option == "--outlined";
    SpriteKind kind;
    int magnified = 0;
    const bool ofKind = option.rfind("--kind=", 0) == 0
        && std::sscanf(option.c_str(), "--kind=%d,%d,%d", &kind.spriteMode, &kind.spriteSize, &magnified) == 3
        && validSpriteMode(kind.spriteMode) && validSpriteSize(kind.spriteSize);
    kind.magnified = magnified != 0;
    if (argc != 3 && !outlined && !ofKind) {
        std::fprintf(stderr, "usage: make_import_fixture [--outlined | --kind=M,S,G] OUT.vedrak OUT.png"
                             " | --same A.png B.png\n");
        return 2;
    }
    const char* projectPath = argv[argc - 2];
    const char* picturePath = argv[argc - 1];
    Project project;
    fixture_project::start(project, "Emulator import test");
    project.spriteKind = kind;
    project.patterns.assign(size_t(geometryOf(project).patternsPerBank()), SpritePattern::blank());
    const std::vector<PaletteEntry> colours = outlined ? outlinedColours() : fixture_project::distinctColours();
    project.palettes.push_back({"Import test", colours});
    if (fixture_project::save(project, projectPath, "make_import_fixture") != 0)
        return 1;
    const std::vector<uint8_t> rgb = outlined ? drawOutlinedPicture(colours)
        : ofKind                              ? drawCellsPicture(kind.spriteSize)
                                              : drawPicture();
    if (stbi_write_png(picturePath, 256, 256, 3, rgb.data(), 256 * 3) == 0) {
        std::fprintf(stderr, "make_import_fixture: can't write %s\n", picturePath);
        return 1;
    }
    return 0;
}
