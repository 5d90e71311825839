// Writes the project the emulator test shows on the V9938: a palette unlike
// the presets, a few patterns with per-line colours and OR bits, and Sprite
// GFX whose layers overlap. Saved with the editor's own storage, so the file
// is what the editor would write.
//
// Usage: make_fixture OUT.vedrak

#include <cstdio>
#include <string>
#include <vector>

#include "fixture_project.h"
#include "project/project.h"

namespace {

struct Line {
    int colour;
    bool orBit;
};

// 16 rows of 16 characters, '#' a set pixel; one colour and OR bit per row.
SpritePattern pattern(const char* const (&rows)[16], const std::vector<Line>& lines)
{
    SpritePattern result = SpritePattern::blank();
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x)
            result.setPixel(x, y, rows[y][x] == '#' ? 1 : 0);
        result.lineColour[size_t(y)] = lines[size_t(y)].colour;
        result.lineOr[size_t(y)] = lines[size_t(y)].orBit;
    }
    return result;
}

std::vector<Line> repeat(std::initializer_list<int> colours, bool orBit)
{
    std::vector<Line> lines;
    while (lines.size() < 16)
        for (int colour : colours)
            if (lines.size() < 16)
                lines.push_back({colour, orBit});
    return lines;
}

// clang-format off
const char* const disc[16] = {
    ".....######.....",
    "...##########...",
    "..############..",
    ".##############.",
    ".#####....#####.",
    "#####......#####",
    "####........####",
    "####........####",
    "####........####",
    "####........####",
    "#####......#####",
    ".#####....#####.",
    ".##############.",
    "..############..",
    "...##########...",
    ".....######.....",
};
const char* const block[16] = {
    "################",
    "################",
    "###.############",
    "####.###########",
    "#####.##########",
    "######.#########",
    "#######.########",
    "########.#######",
    "#########.######",
    "##########.#####",
    "###########.####",
    "############.###",
    "################",
    "##............##",
    "##............##",
    "################",
};
const char* const house[16] = {
    ".......##.......",
    "......####......",
    ".....######.....",
    "....########....",
    "...##########...",
    "..############..",
    ".##############.",
    "################",
    "##....####....##",
    "##....####....##",
    "##....####....##",
    "################",
    "######....######",
    "######....######",
    "######....######",
    "################",
};
const char* const cross[16] = {
    "##............##",
    "###..........###",
    ".###........###.",
    "..###......###..",
    "...###....###...",
    "....###..###....",
    ".....######.....",
    "......####......",
    "......####......",
    ".....######.....",
    "....###..###....",
    "...###....###...",
    "..###......###..",
    ".###........###.",
    "###..........###",
    "##............##",
};
// Rows 14 and 15 stay empty: the layer sits 2 lines below its leader.
const char* const bars[16] = {
    "##..##..##..##..",
    "##..##..##..##..",
    "##..##..##..##..",
    "##..##..##..##..",
    "################",
    "################",
    "##..##..##..##..",
    "##..##..##..##..",
    "##..##..##..##..",
    "##..##..##..##..",
    "################",
    "################",
    "##..##..##..##..",
    "##..##..##..##..",
    "................",
    "................",
};
const char* const frame[16] = {
    "################",
    "#..............#",
    "#.############.#",
    "#.#..........#.#",
    "#.#.########.#.#",
    "#.#.#......#.#.#",
    "#.#.#.####.#.#.#",
    "#.#.#.#..#.#.#.#",
    "#.#.#.#..#.#.#.#",
    "#.#.#.####.#.#.#",
    "#.#.#......#.#.#",
    "#.#.########.#.#",
    "#.#..........#.#",
    "#.############.#",
    "#..............#",
    "################",
};
const char* const solid[16] = {
    "################", "################", "################", "################",
    "################", "################", "################", "################",
    "################", "################", "################", "################",
    "################", "################", "################", "################",
};
// clang-format on

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_fixture OUT.vedrak\n");
        return 2;
    }
    Project project;
    fixture_project::start(project, "Emulator test");
    project.palettes.push_back({"Emulator test", fixture_project::distinctColours()});
    // A second palette, so that showing the wrong one cannot pass.
    std::vector<PaletteEntry> grey;
    for (int i = 0; i < 16; ++i)
        grey.push_back(packPaletteEntry(i / 2, i / 2, i / 2));
    project.palettes.push_back({"Greys", grey});

    // 1: the front shape, no OR bit.
    project.patterns[1] = pattern(disc, repeat({2, 4, 8}, false));
    // 2: behind it, 8 lines lower: OR bits on its lines 0-3 and 6-7 (which
    // cross lines 8-15 of pattern 1), none on 4-5 and 8-15.
    project.patterns[2] = pattern(block, {{1, true}, {1, true}, {1, true}, {6, true}, {9, false}, {9, false},
                                         {1, true}, {10, true}, {12, false}, {12, false}, {13, false},
                                         {13, false}, {14, false}, {14, false}, {15, false}, {15, false}});
    // 3: the leader of an OR group of three planes.
    project.patterns[3] = pattern(house, {{8, false}, {8, false}, {8, false}, {8, false}, {2, false}, {2, false},
                                         {2, false}, {2, false}, {4, false}, {4, false}, {4, false}, {4, false},
                                         {8, false}, {2, false}, {4, false}, {8, false}});
    // 4 and 5: OR on every line.
    project.patterns[4] = pattern(cross, repeat({1, 1, 4, 4}, true));
    project.patterns[5] = pattern(bars, repeat({2, 2, 2, 1}, true));
    // 6: for the screen corners, no OR bit.
    project.patterns[6] = pattern(frame, repeat({13, 7, 15, 11}, false));
    project.patterns[7] = pattern(solid, repeat({5, 10}, false));
    project.patterns[8] = pattern(solid, repeat({2}, true));
    project.patterns[9] = pattern(disc, repeat({0, 0, 13}, false));
    project.patterns[10] = pattern(solid, repeat({4}, true));
    project.patterns[11] = pattern(solid, repeat({0}, false));
    project.patterns[12] = pattern(solid, repeat({0}, true));
    std::vector<Line> alternating;
    for (int y = 0; y < 16; ++y)
        alternating.push_back(y % 2 == 0 ? Line{1, true} : Line{12, false});
    project.patterns[13] = pattern(block, alternating);

    auto gfx = [&](const char* name, std::vector<SpriteLayer> layers) {
        project.spritesGFX.push_back({name, std::move(layers)});
    };
    // Layer positions keep every pixel on the 212 lines of the screen; lines
    // with OR bits always share their screen line with an earlier layer
    // without them, and no screen line holds more than 8 layers.
    gfx("Overlaps", {{40, 30, 1, true},
                     {46, 38, 2, true},
                     {100, 60, 3, true},
                     {106, 60, 4, true},
                     {110, 62, 5, true},
                     {0, 0, 6, true},
                     {240, 196, 6, true},
                     {140, 100, 7, true}});
    // Cases where the hardware shows something else than the preview; not
    // part of the checked result (see the script's GFX argument).
    // An OR layer with no layer before it on its lines.
    gfx("Lone OR", {{20, 20, 8, true}, {60, 20, 1, true}, {60, 28, 8, true}});
    // An OR layer behind two plain layers, crossing only the front one.
    gfx("Skipped leader", {{20, 20, 1, true}, {120, 20, 7, true}, {26, 24, 8, true}});
    // Nine layers on the same lines.
    gfx("Nine on a line", {{0, 40, 7, true},
                           {20, 40, 7, true},
                           {40, 40, 7, true},
                           {60, 40, 7, true},
                           {80, 40, 7, true},
                           {100, 40, 7, true},
                           {120, 40, 7, true},
                           {140, 40, 7, true},
                           {160, 40, 6, true}});
    // Colour 0 in front of another layer (the ROM leaves colour 0 transparent).
    gfx("Colour 0", {{20, 20, 9, true}, {24, 24, 7, true}});
    // One case of the chip's rules per band of lines; the bands share no line.
    std::vector<SpriteLayer> rules = {
        {10, 0, 4, true},   {16, 0, 7, true},                      // 0-15: an OR layer in front of a plain one
        {10, 24, 7, true},  {10, 28, 8, true},  {10, 32, 10, true},  // 24-47: a staggered plain/OR/OR chain
        {10, 56, 11, true}, {10, 56, 12, true}, {18, 56, 3, true},   // 56-71: colours 0 and 0 ORed, in front
    };
    for (int i = 0; i < 8; ++i)  // 80-103: ten layers, two of them 8 lines lower
        rules.push_back({i * 20, 80, i % 2 == 0 ? 7 : 6, true});
    rules.push_back({160, 88, 1, true});
    rules.push_back({180, 88, 6, true});
    rules.insert(rules.end(), {
        {10, 112, 1, true},  {16, 112, 13, true},                       // 112-127: OR bit line by line
        {10, 136, 3, true},  {20, 136, 5, true},                        // 136-151: OR layer partly outside
        {10, 160, 7, false}, {10, 160, 8, true},                        // 160-175: behind a hidden layer
        {10, 184, 1, true},  {100, 184, 7, true}, {14, 188, 8, true},  // 184-203: a run ended elsewhere
    });
    gfx("Rule cases", rules);
    // Taller than the screen and as wide as sprite space: rows are cut at the
    // top (one plane wraps from Y 253) and bottom, and one plane lands at the
    // Y that would end the plane list.
    gfx("Tall and wide", {{0, 0, 6, true},
                          {240, 0, 7, true},
                          {100, 239, 1, true},
                          {120, 100, 3, true},
                          {124, 104, 5, true},
                          {0, 20, 1, true},
                          {240, 220, 6, true},
                          {0, 240, 7, true},
                          {240, 240, 1, true}});

    return fixture_project::save(project, argv[1], "make_fixture");
}
