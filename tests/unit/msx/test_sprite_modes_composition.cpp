// The chip's composition in every kind of sprite: TMS9918 sprite mode 1
// (a colour per layer, 4 planes per line, colour 0 transparent, no OR) and
// 8x8 patterns in both modes, each row a small hand-built composite and the
// codes expected at some of its cells; and the warnings that go with them.
#include <gtest/gtest.h>

#include "msx/composition_mode.h"
#include "msx/exact_composition.h"
#include "msx/sprite_line_warnings.h"

namespace {

// An unscoped enum, so that the names serve both as indexes into bank() and as the pattern number
// of a layer; bank() holds one pattern for each name.
enum PatternName { Full, FullWithOr, Empty, LeftColumn };

// Every pixel of the stored record set, so that an 8x8 pattern shows only
// its corner when only the corner is read. Line colour 5 (FullWithOr: 6,
// with the OR bit on every line); column 0 only for LeftColumn.
std::vector<SpritePattern> bank()
{
    std::vector<SpritePattern> patterns(4, SpritePattern::blank());
    patterns[Full].pixels.fill(1);
    patterns[Full].lineColour.fill(5);
    patterns[FullWithOr].pixels.fill(1);
    patterns[FullWithOr].lineColour.fill(6);
    patterns[FullWithOr].lineOr.fill(true);
    for (int y = 0; y < SpritePattern::side; ++y)
        patterns[LeftColumn].setPixel(0, y, 1);
    patterns[LeftColumn].lineColour.fill(9);
    return patterns;
}

// The code expected at one cell of the composite; -1 stands for no colour shown, because no plane
// covers the cell or because what covers it is transparent or hidden.
struct Cell {
    int x, y, code;
};

// The position in layers is the plane number, with the first in front, so the order of entries
// decides who wins an overlap and who is hidden on a full line. Mode 2 rows leave the colour out,
// since their codes come from the pattern's line colours.
struct Row {
    const char* name;
    SpriteKind kind;
    std::vector<SpriteLayer> layers;  // {x, y, pattern, visible, colour}
    std::vector<Cell> expected;
    std::vector<std::string> warnings;
};

const Row rows[] = {
    {"mode 1: the fifth sprite on a line is hidden",
     {1, 16, false},
     {{0, 0, Full, true, 1}, {20, 0, Full, true, 2}, {40, 0, Full, true, 3}, {60, 0, Full, true, 4},
      {80, 0, Full, true, 11}},
     {{0, 0, 1}, {20, 15, 2}, {40, 3, 3}, {75, 15, 4}, {80, 0, -1}, {95, 15, -1}, {76, 0, -1}},
     {"Lines 0-15: 5 sprites, sprites 4 and later hidden"}},
    {"mode 1: a plane partly on the full lines shows below them",
     {1, 16, false},
     {{0, 0, Full, true, 1}, {20, 0, Full, true, 2}, {40, 0, Full, true, 3}, {60, 0, Full, true, 4},
      {100, 10, Full, true, 8}},
     {{100, 10, -1}, {115, 15, -1}, {100, 16, 8}, {115, 25, 8}, {100, 26, -1}},
     {"Lines 10-15: 5 sprites, sprites 4 and later hidden"}},
    {"mode 1: colour 0 is transparent and shows the plane behind",
     {1, 16, false},
     {{0, 0, Full, true, 0}, {4, 0, Full, true, 7}},
     {{0, 0, -1}, {3, 15, -1}, {4, 0, 7}, {15, 15, 7}, {19, 15, 7}},
     {}},
    {"mode 1: colour 0 sprites still count toward the four",
     {1, 16, false},
     {{0, 0, Full, true, 0}, {16, 0, Full, true, 0}, {32, 0, Full, true, 0}, {48, 0, Full, true, 0},
      {64, 0, Full, true, 9}},
     {{0, 0, -1}, {64, 0, -1}, {79, 15, -1}},
     {"Lines 0-15: 5 sprites, sprites 4 and later hidden"}},
    {"mode 1: the front plane's colour wins, OR bits are not used",
     {1, 16, false},
     {{0, 0, Full, true, 3}, {8, 8, FullWithOr, true, 12}},
     {{10, 10, 3}, {15, 15, 3}, {16, 16, 12}, {23, 23, 12}, {20, 4, -1}},
     {}},
    {"mode 1: hidden layers take no plane",
     {1, 16, false},
     {{0, 0, Full, false, 1}, {20, 0, Full, true, 2}, {40, 0, Full, true, 3}, {60, 0, Full, true, 4},
      {80, 0, Full, true, 5}},
     {{0, 0, -1}, {20, 0, 2}, {80, 0, 5}},
     {}},
    {"mode 2, 8x8: only the pattern's 8x8 corner is drawn",
     {2, 8, false},
     {{0, 0, Full, true}, {100, 100, LeftColumn, true}},
     {{0, 0, 5}, {7, 7, 5}, {8, 0, -1}, {0, 8, -1}, {100, 100, 9}, {100, 107, 9}, {100, 108, -1}, {101, 100, -1}},
     {}},
    {"mode 2, 8x8: nine planes on a line, eight shown",
     {2, 8, false},
     {{0, 0, Full, true}, {8, 0, Full, true}, {16, 0, Full, true}, {24, 0, Full, true}, {32, 0, Full, true},
      {40, 0, Full, true}, {48, 0, Full, true}, {56, 0, Full, true}, {64, 4, Full, true}},
     {{56, 7, 5}, {64, 4, -1}, {64, 7, -1}, {64, 8, 5}, {71, 11, 5}},
     {"Lines 4-7: 9 layers, layers 8 and later hidden"}},
    {"mode 2, 8x8: the OR run of the next line's plane",
     {2, 8, false},
     {{0, 0, Full, true}, {4, 0, FullWithOr, true}},
     {{3, 0, 5}, {4, 0, 5 | 6}, {7, 7, 5 | 6}, {8, 0, 6}, {11, 7, 6}, {12, 0, -1}},
     {}},
    {"mode 1, 8x8: planes on lines of their own are all shown",
     {1, 8, false},
     {{0, 0, Full, true, 1}, {8, 0, Full, true, 2}, {16, 0, Full, true, 3}, {24, 0, Full, true, 4},
      {32, 8, Full, true, 5}},
     {{24, 7, 4}, {32, 8, 5}, {39, 15, 5}, {32, 7, -1}, {40, 8, -1}},
     {}},
    // The warning is on the two screen lines of sprite line 7.
    {"mode 1, 8x8 magnified: composed in sprite pixels as unmagnified",
     {1, 8, true},
     {{0, 0, Full, true, 1}, {8, 0, Full, true, 2}, {16, 0, Full, true, 3}, {24, 0, Full, true, 4},
      {32, 7, Full, true, 5}},
     {{32, 7, -1}, {32, 8, 5}, {39, 14, 5}},
     {"Lines 14-15: 5 sprites, sprites 4 and later hidden"}},
};

// Runs each row through compose in Exact mode and through spriteLineWarnings with the same
// geometry, so the picture and the warnings must agree on which planes a line loses.
TEST(SpriteModeComposition, ExactCodesFollowTheChipOfEachKind)
{
    const std::vector<SpritePattern> patterns = bank();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const SpriteGeometry geometry = geometryFor(row.kind);
        const SpriteGfx gfx{"row", row.layers};
        ComposedGfx composed;
        compose(CompositionMode::Exact, gfx, patterns, composed, geometry);
        for (const Cell& cell : row.expected)
            EXPECT_EQ(composedCode(composed, cell.x, cell.y), cell.code) << cell.x << ", " << cell.y;
        // Every filled cell holds a code and is listed once.
        int shown = 0;
        for (const int code : composed.codes)
            shown += code >= 0;
        EXPECT_EQ(size_t(shown), composed.filled.size());
        // The texts are compared as whole lists in order, so a row with an empty list demands that
        // no warning is given.
        EXPECT_EQ(warningTexts(spriteLineWarnings(gfx, patterns, geometry), geometry.spriteMode), row.warnings);
    }
}

TEST(SpriteModeComposition, PlainCompositionShowsLayerColoursInMode1AndCornersIn8x8)
{
    const std::vector<SpritePattern> patterns = bank();
    // As 16x16 the layers cover 0 to 15 and 8 to 23, so (10, 10) tests the overlap, (20, 20) the
    // back layer alone and (24, 24) the first cell outside. As 8x8 they cover 0 to 7 and 8 to 15
    // and do not overlap.
    const SpriteGfx gfx{"two", {{0, 0, FullWithOr, true, 3}, {8, 8, Full, true, 0}}};
    struct PlainRow {
        SpriteKind kind;
        CompositionMode mode;
        std::vector<Cell> expected;
    } plainRows[] = {
        // Mode 1: the front layer's colour, code 0 drawn (the editor's plain view), no OR.
        {{1, 16, false}, CompositionMode::OrDraw, {{0, 0, 3}, {10, 10, 3}, {20, 20, 0}, {24, 24, -1}}},
        {{1, 16, false}, CompositionMode::Plain, {{10, 10, 3}, {20, 20, 0}}},
        // Mode 2, 8x8: line colours; the 8x8 corners only.
        {{2, 8, false}, CompositionMode::Plain, {{0, 0, 6}, {7, 7, 6}, {8, 8, 5}, {15, 15, 5}, {9, 0, -1}, {16, 16, -1}}},
    };
    for (const PlainRow& row : plainRows) {
        ComposedGfx composed;
        compose(row.mode, gfx, patterns, composed, geometryFor(row.kind));
        for (const Cell& cell : row.expected)
            EXPECT_EQ(composedCode(composed, cell.x, cell.y), cell.code)
                << row.kind.spriteMode << "/" << row.kind.spriteSize << " " << cell.x << ", " << cell.y;
    }
}

// The limits per line count screen lines: a magnified plane covers twice its
// pattern's lines, from twice its offset, and counts on each of them.
TEST(SpriteModeComposition, WarningsOfMagnifiedSpritesAreOnScreenLines)
{
    const std::vector<SpritePattern> patterns = bank();
    // Puts count layers on the same y, so that all of them count on the same lines; the step of 16
    // keeps 16x16 planes from overlapping.
    auto row = [](int count, int x0, int y, int pattern, int colour = 15) {
        std::vector<SpriteLayer> layers;
        for (int i = 0; i < count; ++i)
            layers.push_back({x0 + 16 * i, y, pattern, true, colour});
        return layers;
    };
    // Takes a by value and extends that copy. The layers of b come last, so they get the highest
    // plane numbers and are the ones hidden on a full line.
    auto joined = [](std::vector<SpriteLayer> a, const std::vector<SpriteLayer>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    struct Warned {
        const char* name;
        SpriteKind kind;
        std::vector<SpriteLayer> layers;
        std::vector<std::string> texts;
        // Two entries or none: the loop reads both index 0 and index 1 when the list is not empty.
        std::vector<int> overfull;  // first and last overfull screen line, none when empty
    };
    const Warned rows[] = {
        {"mode 2, nine 16x16 planes on one line, not magnified", {2, 16, false}, row(9, 0, 0, Full),
         {"Lines 0-15: 9 layers, layers 8 and later hidden"}, {0, 15}},
        {"mode 2, the same magnified: 32 screen lines", {2, 16, true}, row(9, 0, 0, Full),
         {"Lines 0-31: 9 layers, layers 8 and later hidden"}, {0, 31}},
        {"mode 2 magnified: a ninth plane 10 sprite lines lower meets the others on 12 screen lines",
         {2, 16, true}, joined(row(8, 0, 0, Full), row(1, 0, 10, Full)),
         {"Lines 20-31: 9 layers, layers 8 and later hidden"}, {20, 31}},
        {"mode 2 magnified: planes on sprite lines of their own share no screen line", {2, 16, true},
         joined(row(8, 0, 0, Full), row(1, 0, 16, Full)), {}, {}},
        {"mode 2 magnified: an OR layer alone is warned on each of its screen lines", {2, 16, true},
         row(1, 0, 3, FullWithOr), {"Lines 6-37: layer 0 (OR) has no plain layer in front, not shown"}, {}},
        {"mode 2 magnified: the last sprite lines are the last screen lines", {2, 16, true}, row(9, 0, 240, Full),
         {"Lines 480-511: 9 layers, layers 8 and later hidden"}, {480, 511}},
        {"mode 2 magnified 8x8: 16 screen lines", {2, 8, true}, row(9, 0, 4, Full),
         {"Lines 8-23: 9 layers, layers 8 and later hidden"}, {8, 23}},
        {"mode 1, five 16x16 sprites magnified", {1, 16, true}, row(5, 0, 0, Full),
         {"Lines 0-31: 5 sprites, sprites 4 and later hidden"}, {0, 31}},
        {"mode 1, four magnified and one a line lower", {1, 16, true}, joined(row(4, 0, 0, Full), row(1, 0, 1, Full)),
         {"Lines 2-31: 5 sprites, sprites 4 and later hidden"}, {2, 31}},
        {"mode 1, the same not magnified", {1, 16, false}, joined(row(4, 0, 0, Full), row(1, 0, 1, Full)),
         {"Lines 1-15: 5 sprites, sprites 4 and later hidden"}, {1, 15}},
        {"mode 1 magnified 8x8: five sprites at line 100", {1, 8, true}, row(5, 0, 100, Full),
         {"Lines 200-215: 5 sprites, sprites 4 and later hidden"}, {200, 215}},
        {"mode 1 magnified: four sprites are shown", {1, 16, true}, row(4, 0, 50, Full), {}, {}},
    };
    for (const Warned& r : rows) {
        SCOPED_TRACE(r.name);
        const SpriteGeometry geometry = geometryFor(r.kind);
        const std::vector<SpriteLineWarning> warnings = spriteLineWarnings(SpriteGfx{"g", r.layers}, patterns, geometry);
        EXPECT_EQ(warningTexts(warnings, geometry.spriteMode), r.texts);
        const std::vector<int> lines = overfullLines(warnings);
        if (r.overfull.empty()) {
            EXPECT_TRUE(lines.empty());
            continue;
        }
        // Together with the first and last line below, the count shows up a gap or a repeat: {20,
        // 31} needs 31 - 20 + 1 = 12 entries. The assertion also ends the test before front() is
        // called on an empty list.
        ASSERT_EQ(lines.size(), size_t(r.overfull[1] - r.overfull[0] + 1)) << "each screen line once";
        EXPECT_EQ(lines.front(), r.overfull[0]);
        EXPECT_EQ(lines.back(), r.overfull[1]);
    }
}

TEST(SpriteModeComposition, TheWarningCacheWorksWarningsOutAgainWhenTheMagnificationChanges)
{
    const std::vector<SpritePattern> patterns = bank();
    std::vector<SpriteLayer> layers;
    for (int i = 0; i < 9; ++i)
        layers.push_back({16 * i, 0, Full, true, 15});
    const SpriteGfx gfx{"g", layers};
    SpriteLineWarningCache cache;
    EXPECT_TRUE(cache.refresh(&gfx, patterns, geometryFor({2, 16, false})));
    EXPECT_EQ(cache.texts(), std::vector<std::string>{"Lines 0-15: 9 layers, layers 8 and later hidden"});
    EXPECT_FALSE(cache.refresh(&gfx, patterns, geometryFor({2, 16, false})));
    EXPECT_TRUE(cache.refresh(&gfx, patterns, geometryFor({2, 16, true})));
    EXPECT_EQ(cache.texts(), std::vector<std::string>{"Lines 0-31: 9 layers, layers 8 and later hidden"});
}

}  // namespace
