// Writes the project of the animation test on the V9938: three Sprite GFX
// that look nothing alike and an animation through them (3, 5 and 2 ticks
// at 60 Hz, looping), saved with the editor's own storage.
//
// Usage: make_anim_fixture OUT.vedrak

#include <cstdio>

#include "fixture_project.h"
#include "project/project.h"

namespace {

// A pattern whose set pixels are those where (x, y) passes `keep`, in one colour per line.
template <typename Keep>
SpritePattern patternOf(Keep keep, int firstColour)
{
    SpritePattern pattern = SpritePattern::blank();
    for (int x = 0; x < 16; ++x)
        for (int y = 0; y < 16; ++y)
            pattern.setPixel(x, y, keep(x, y) ? 1 : 0);
    for (int y = 0; y < 16; ++y)
        pattern.lineColour[size_t(y)] = 1 + (firstColour + y / 4) % 15;
    return pattern;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_anim_fixture OUT.vedrak\n");
        return 2;
    }
    Project project;
    fixture_project::start(project, "Animation on the V9938");
    // Sixteen colours that no two channels' levels let the screen comparison confuse.
    Palette palette{"Distinct", {}};
    for (int c = 0; c < 16; ++c)
        palette.entries.push_back(packPaletteEntry((c >> 2) * 2 + (c & 1), ((c >> 1) & 1) * 5 + (c >> 3), (c * 5) % 8));
    project.palettes.push_back(palette);
    project.patterns[1] = patternOf([](int x, int y) { return x == y || x == 15 - y || x == 7; }, 0);
    project.patterns[2] = patternOf([](int x, int y) { return x < 3 || y < 3 || x > 12 || y > 12; }, 4);
    project.patterns[3] = patternOf([](int x, int y) { return (x / 4 + y / 4) % 2 == 0; }, 8);
    // Laid over the others from behind with the OR bit on every line, always
    // on lines where a plain layer is in front, where the chip and the
    // preview mix alike.
    project.patterns[4] = patternOf([](int x, int y) { return (x + y) % 3 != 0; }, 11);
    project.patterns[4].lineOr.fill(true);
    project.spritesGFX = {
        SpriteGfx{"cross", {{20, 30, 1, true}, {26, 30, 4, true}, {60, 30, 1, true}}},
        SpriteGfx{"frame", {{40, 80, 2, true}, {47, 80, 4, true}, {56, 100, 3, true}}},
        SpriteGfx{"board", {{100, 10, 3, true}, {108, 10, 4, true}}},
    };
    project.animations = {Animation{"Walk", 60, true, {{0, 3}, {1, 5}, {2, 2}}}};
    return fixture_project::save(project, argv[1], "make_anim_fixture");
}
