// Writes the project the openMSX tests of the other kinds of sprite show: its
// kind (sprite mode, size, magnification) from the command line, and Sprite
// GFX that hit the chip's limits of planes per line of that mode.
//
// Usage: make_modes_fixture OUT.vedrak   (the kind from MODES_FIXTURE_KIND,
// "MODE,SIZE,MAGNIFIED", e.g. "1,16,0"; "2,16,0" when unset)

#include <cstdio>
#include <cstdlib>
#include <string>

#include "fixture_project.h"
#include "project/project.h"

namespace {

SpriteKind kindFromEnvironment()
{
    SpriteKind kind;
    int magnified = 0;
    if (const char* text = std::getenv("MODES_FIXTURE_KIND"))
        if (std::sscanf(text, "%d,%d,%d", &kind.spriteMode, &kind.spriteSize, &magnified) != 3)
            kind = {};
    kind.magnified = magnified != 0;
    return kind;
}

// A shape with holes, different for every n, filling a pattern of `side`;
// line colours from `colours`, OR bits where `orLines` has a bit set.
SpritePattern shape(int n, int side, int firstColour, unsigned orLines)
{
    SpritePattern pattern = SpritePattern::blank();
    for (int x = 0; x < side; ++x)
        for (int y = 0; y < side; ++y)
            pattern.setPixel(x, y, (x * 3 + y * 5 + n * 7 + x * y) % 4 != 0 ? 1 : 0);
    for (int y = 0; y < side; ++y) {
        pattern.lineColour[size_t(y)] = 2 + (firstColour + y) % 14;
        pattern.lineOr[size_t(y)] = (orLines >> y) & 1;
    }
    return pattern;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_modes_fixture OUT.vedrak\n");
        return 2;
    }
    Project project;
    fixture_project::start(project, "Sprite modes test");
    project.spriteKind = kindFromEnvironment();
    const SpriteGeometry geometry = geometryOf(project);
    project.patterns.assign(size_t(geometry.patternsPerBank()), SpritePattern::blank());
    project.palettes.push_back({"Emulator test", fixture_project::distinctColours()});
    const int side = geometry.patternSide;
    for (int n = 0; n < 12; ++n)
        project.patterns[size_t(n)] = shape(n, side, n * 3, n % 3 == 2 ? 0x0F0Fu : 0u);

    const int perLine = geometry.planesPerLine;
    // 1: one more plane than a line shows, stepped down so that the lines
    // hold from one plane to all of them; every plane its own colour.
    SpriteGfx stairs{"Stairs", {}};
    for (int i = 0; i <= perLine; ++i)
        stairs.layers.push_back({i * (side / 2 + 3), i, i, true, 2 + i});
    // 2: two more planes than a line shows on the same lines, a colour 0
    // plane among them (transparent, it still takes a plane) and planes
    // that overlap in different colours.
    SpriteGfx crowd{"Crowd", {}};
    for (int i = 0; i < perLine + 2; ++i)
        crowd.layers.push_back({i * (side / 2), (i % 2) * (side / 4), (i + 3) % 12, true, i == 1 ? 0 : 15 - i});
    // 3: planes overlapping in a cross. (A layer's "View" is not kept in the
    // file, so a layer hidden here would load visible: none is.)
    SpriteGfx cross{"Cross", {{side / 2, 0, 4, true, 9},
                              {0, side / 2, 5, true, 4},
                              {side, side / 2, 6, true, 13},
                              {side / 2, side, 7, true, 6},
                              {side / 2, side / 2, 8, true, 11}}};
    project.spritesGFX = {stairs, crowd, cross};
    return fixture_project::save(project, argv[1], "make_modes_fixture");
}
