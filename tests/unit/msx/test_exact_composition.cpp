/*
 * Tests the composition of sprite layers into a table of colour codes, and the warnings for lines
 * where the chip would hide layers. Small patterns and layer lists are built by helpers, run
 * through the composing functions and compared at chosen points with codes worked out by hand.
 * Tables are indexed x * 256 + y, column by column, and -1 marks a cell where nothing shows. The
 * order of a layer list is the plane order, with layer 0 in front. Later tests check that a reused
 * table and a warning cache agree with results worked out from scratch.
 */
#include <algorithm>
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "msx/composition.h"
#include "msx/composition_mode.h"
#include "msx/exact_composition.h"
#include "msx/sprite_line_warnings.h"

namespace {

// Colour and OR bit of one pattern line. The chip takes both per line and not per pixel, which is
// why a single layer can be plain on one line and OR on the next.
struct Line {
    int colour;
    bool orBit;
};

// A 16 x 16 pattern with every pixel set whose lines all have `colour` and the
// OR bit `orBit`.
SpritePattern solid(int colour, bool orBit)
{
    SpritePattern p = SpritePattern::blank();
    for (int x = 0; x < 16; ++x)
        for (int y = 0; y < 16; ++y)
            p.setPixel(x, y, 1);
    for (int y = 0; y < 16; ++y) {
        // Setting the pixels gives only the shape; colour and OR bit are separate arrays with one
        // entry per line, so all 16 entries are filled here.
        p.lineColour[size_t(y)] = colour;
        p.lineOr[size_t(y)] = orBit;
    }
    return p;
}

// A solid pattern whose even lines have `even` and odd lines `odd`.
SpritePattern alternating(Line even, Line odd)
{
    // Only the set pixels of this pattern survive: the loop below overwrites the colour and OR bit
    // of all 16 lines.
    SpritePattern p = solid(0, false);
    for (int y = 0; y < 16; ++y) {
        const Line& line = y % 2 == 0 ? even : odd;
        p.lineColour[size_t(y)] = line.colour;
        p.lineOr[size_t(y)] = line.orBit;
    }
    return p;
}

// A point in table coordinates, not relative to a layer.
struct Probe {
    int x, y;
    int code;  // what the chip shows, -1 nothing
};

// One rule with the smallest scene that shows it. Each layer refers to `patterns` by index, and an
// index past its end is a valid input with a rule of its own.
struct Case {
    const char* rule;
    std::vector<SpritePattern> patterns;  // layer i uses the pattern its record names
    std::vector<SpriteLayer> layers;
    std::vector<Probe> probes;
};

// Visible layers side by side with the same top line and pattern. With dx of 16 or more they do
// not overlap, so a probe inside one of them depends on that layer's own pixels and on the planes
// sharing its line.
std::vector<SpriteLayer> row(int count, int x0, int dx, int y, int firstPattern)
{
    std::vector<SpriteLayer> layers;
    for (int i = 0; i < count; ++i)
        layers.push_back({x0 + i * dx, y, firstPattern, true});
    return layers;
}

std::vector<SpriteLayer> tenOnALine()
{
    std::vector<SpriteLayer> layers = row(8, 0, 20, 40, 0);
    layers.push_back({160, 48, 0, true});  // layers 8 and 9 share lines 48-55 with the others
    layers.push_back({180, 48, 1, true});
    return layers;
}

const Case cases[] = {
    {"a CC=1 layer alone is not shown",
     {solid(5, true)},
     {{10, 10, 0, true}},
     {{10, 10, -1}, {25, 25, -1}}},
    {"a CC=1 layer in front of a CC=0 layer is not shown, not even outside it",
     {solid(4, true), solid(2, false)},
     {{10, 10, 0, true}, {14, 10, 1, true}},
     {{10, 10, -1}, {14, 10, 2}, {29, 25, 2}}},
    {"a CC=0/CC=1/CC=1 chain, staggered: lines without a CC=0 plane show nothing",
     {solid(1, false), solid(2, true), solid(4, true)},
     {{0, 0, 0, true}, {0, 4, 1, true}, {0, 8, 2, true}},
     {{0, 0, 1}, {0, 4, 3}, {0, 8, 7}, {0, 15, 7}, {0, 16, -1}, {0, 19, -1}, {0, 20, -1}, {0, 23, -1}}},
    {"a CC=1 layer partly outside its CC=0 layer shows its own colour there",
     {solid(1, false), solid(6, true)},
     {{0, 0, 0, true}, {8, 0, 1, true}},
     {{0, 0, 1}, {8, 0, 7}, {15, 15, 7}, {16, 0, 6}, {23, 15, 6}}},
    {"colour 0 is transparent: the layer behind shows",
     {solid(0, false), solid(3, false)},
     {{0, 0, 0, true}, {8, 0, 1, true}},
     {{0, 0, -1}, {8, 0, 3}, {15, 0, 3}, {23, 0, 3}}},
    {"two colours that OR to 0 are transparent",
     {solid(0, false), solid(0, true), solid(9, false)},
     {{0, 0, 0, true}, {0, 0, 1, true}, {4, 0, 2, true}},
     {{0, 0, -1}, {3, 0, -1}, {4, 0, 9}, {19, 0, 9}}},
    {"colour 0 with an OR run behind it shows the run's colour",
     {solid(0, false), solid(5, true)},
     {{0, 0, 0, true}, {8, 0, 1, true}},
     {{0, 0, -1}, {8, 0, 5}, {20, 0, 5}}},
    {"a CC=0 plane elsewhere on the line ends the run",
     {solid(1, false), solid(2, false), solid(4, true)},
     {{0, 0, 0, true}, {100, 0, 1, true}, {8, 0, 2, true}},
     {{0, 0, 1}, {8, 0, 1}, {16, 0, 4}, {100, 0, 2}}},
    {"10 layers on one line: the 9th and 10th are hidden there only",
     {solid(3, false), solid(5, false)},
     tenOnALine(),
     {{0, 48, 3}, {140, 55, 3}, {160, 48, -1}, {180, 55, -1}, {160, 56, 3}, {180, 63, 5}, {160, 47, -1}}},
    {"a layer whose lines differ in CC bit mixes line by line",
     {solid(1, false), alternating({2, true}, {4, false})},
     {{0, 0, 0, true}, {8, 0, 1, true}},
     {{8, 0, 3}, {8, 1, 1}, {16, 0, 2}, {16, 1, 4}, {0, 1, 1}}},
    {"hidden layers take no plane: a CC=1 layer behind a hidden plain one is not shown",
     {solid(1, false), solid(2, true)},
     {{0, 0, 0, false}, {0, 0, 1, true}},
     {{0, 0, -1}, {15, 15, -1}}},
    {"a layer whose pattern is not in the bank takes no plane",
     {solid(1, false), solid(2, true)},
     {{0, 0, 7, true}, {0, 0, 0, true}, {0, 0, 1, true}},
     {{0, 0, 3}}},
    {"lower planes are in front",
     {solid(1, false), solid(2, false)},
     {{0, 0, 0, true}, {8, 8, 1, true}},
     {{8, 8, 1}, {16, 16, 2}, {7, 7, 1}}},
};

}  // namespace

TEST(ComposeExactCodes, OneRowPerRule)
{
    // One table serves all cases, so cells left over from the previous case would show up as wrong
    // codes in the next.
    std::vector<int> codes;
    for (const Case& c : cases) {
        composeExactCodes(SpriteGfx{"g", c.layers}, c.patterns, codes);
        // An assertion that stops the test, because the probes below index the table without a
        // bounds check.
        ASSERT_EQ(codes.size(), size_t(256 * 256)) << c.rule;
        // For example, the probe at (14, 10) reads cell 14 * 256 + 10 = 3594.
        for (const Probe& probe : c.probes)
            EXPECT_EQ(codes[size_t(probe.x * 256 + probe.y)], probe.code)
                << c.rule << " at (" << probe.x << ", " << probe.y << ")";
    }
}

// Counts the drawn cells of the whole table, which probes at single points cannot do: a stray cell
// anywhere would raise the count above 1.
TEST(ComposeExactCodes, OnlyLayerPixelsAreDrawn)
{
    SpritePattern dot = SpritePattern::blank();
    dot.setPixel(3, 5, 1);
    dot.lineColour[5] = 7;
    std::vector<int> codes(12, 99);  // a table of another size is resized and reset
    composeExactCodes(SpriteGfx{"g", {{240, 240, 0, true}}}, {dot}, codes);
    int drawn = 0;
    for (int code : codes)
        drawn += code >= 0 ? 1 : 0;
    EXPECT_EQ(drawn, 1);
    EXPECT_EQ(codes[size_t(243 * 256 + 245)], 7);
}

TEST(ComposeExactCodes, PositionsOutsideSpriteSpaceAreSafe)
{
    std::vector<int> codes;
    const std::vector<SpritePattern> patterns{solid(2, false)};
    composeExactCodes(SpriteGfx{"g", {{250, -8, 0, true}, {INT32_MIN, INT32_MAX, 0, true}}}, patterns, codes);
    EXPECT_EQ(codes[size_t(250 * 256 + 0)], 2);
    EXPECT_EQ(codes[size_t(255 * 256 + 7)], 2);
    EXPECT_EQ(codes[size_t(250 * 256 + 8)], -1);
}

TEST(Compose, TheThreeModesOnOneTable)
{
    const std::vector<SpritePattern> patterns{solid(1, false), solid(2, false), solid(4, true)};
    // The run of layer 2 is ended by layer 1 on the chip; the editor's OR
    // mixing stacks it onto layer 0.
    const SpriteGfx gfx{"g", {{0, 0, 0, true}, {100, 0, 1, true}, {8, 0, 2, true}}};
    // Expected codes at x = 8, where layers 0 and 2 overlap, at x = 16, where only layer 2 lies,
    // and at x = 100 on layer 1.
    struct Row {
        CompositionMode mode;
        int overlap, behindOnly, alone;
    };
    // Only the overlap tells the modes apart. Plain shows the front layer's 1, OrDraw gives 1 | 4
    // = 5, and Exact gives 1 again because layer 1 ended the run on that line.
    const Row rows[] = {
        {CompositionMode::Plain, 1, 4, 2},
        {CompositionMode::OrDraw, 5, 4, 2},
        {CompositionMode::Exact, 1, 4, 2},
    };
    ComposedGfx composed;
    for (const Row& r : rows) {
        compose(r.mode, gfx, patterns, composed);
        EXPECT_EQ(composedCode(composed, 8, 0), r.overlap) << int(r.mode);
        EXPECT_EQ(composedCode(composed, 16, 0), r.behindOnly) << int(r.mode);
        EXPECT_EQ(composedCode(composed, 100, 0), r.alone) << int(r.mode);
        EXPECT_EQ(composedCode(composed, 50, 50), -1);
        // The underlay lookup takes coordinates relative to the layer: (0, 0) in layer 2 is table
        // cell (8, 0), and (8, 0) is cell (16, 0).
        EXPECT_EQ(composedUnderlayCode(composed, gfx.layers[2], 0, 0), r.overlap);
        EXPECT_EQ(composedUnderlayCode(composed, gfx.layers[2], 8, 0), r.behindOnly);
        // `filled` holds each drawn cell once: three squares of 256 cells, less the 8 x 16 cells
        // that layers 0 and 2 share, make 640.
        EXPECT_EQ(composed.filled.size(), size_t(16 * 16 * 3 - 8 * 16));
    }
    // Code 0 is drawn in the editor's modes and transparent in the exact one.
    const std::vector<SpritePattern> zero{solid(0, false)};
    compose(CompositionMode::OrDraw, SpriteGfx{"g", {{0, 0, 0, true}}}, zero, composed);
    EXPECT_EQ(composedCode(composed, 3, 3), 0);
    compose(CompositionMode::Exact, SpriteGfx{"g", {{0, 0, 0, true}}}, zero, composed);
    EXPECT_EQ(composedCode(composed, 3, 3), -1);
    // A transparent cell is not listed as filled, so the list follows the codes and not the set
    // pixels.
    EXPECT_TRUE(composed.filled.empty());
    // The first flag selects the exact mode whatever the second says; the second matters only when
    // the first is false.
    EXPECT_EQ(compositionMode(true, false), CompositionMode::Exact);
    EXPECT_EQ(compositionMode(true, true), CompositionMode::Exact);
    EXPECT_EQ(compositionMode(false, true), CompositionMode::OrDraw);
    EXPECT_EQ(compositionMode(false, false), CompositionMode::Plain);
}

TEST(Compose, ReusedTableEqualsAFreshOne)
{
    // Composing one Sprite GFX after another in every mode leaves exactly
    // what a fresh composition gives: the cells of the earlier one are reset.
    const std::vector<SpritePattern> patterns{solid(1, false), solid(2, true), solid(0, false)};
    // The order matters, as each entry is composed over what the previous one left. The empty "c"
    // must wipe all of "b", and "a" in the next mode must wipe "d" from the mode before.
    const SpriteGfx gfxs[] = {
        {"a", {{0, 0, 0, true}, {4, 4, 1, true}, {200, 100, 2, true}}},
        {"b", {{8, 8, 1, true}, {30, 30, 0, true}}},
        {"c", {}},
        {"d", tenOnALine()},
    };
    const CompositionMode modes[] = {CompositionMode::Exact, CompositionMode::OrDraw, CompositionMode::Plain};
    // Kept across all modes and entries on purpose; declaring it inside the loops would leave no
    // old cells to reset.
    ComposedGfx reused;
    for (const CompositionMode mode : modes) {
        for (const SpriteGfx& gfx : gfxs) {
            compose(mode, gfx, patterns, reused);
            ComposedGfx fresh;
            compose(mode, gfx, patterns, fresh);
            EXPECT_EQ(reused.codes, fresh.codes) << gfx.name << " " << int(mode);
            // The order of the filled cells is not part of what is promised, so both lists are
            // sorted before they are compared.
            std::vector<int32_t> a = reused.filled, b = fresh.filled;
            std::sort(a.begin(), a.end());
            std::sort(b.begin(), b.end());
            EXPECT_EQ(a, b);
            if (mode == CompositionMode::Exact) {
                std::vector<int> direct;
                composeExactCodes(gfx, patterns, direct);
                EXPECT_EQ(reused.codes, direct) << gfx.name;
            } else {
                // The editor's modes have a second route to the same codes: stacks of pixels
                // first, then one code per stack, with the flag turning OR mixing on.
                std::vector<PixelStack> stacks;
                composeStacks(gfx, patterns, stacks);
                std::vector<int> direct;
                composeColourCodes(stacks, mode == CompositionMode::OrDraw, direct);
                EXPECT_EQ(reused.codes, direct) << gfx.name;
            }
        }
    }
}

// Each warning holds its kind, the line, a layer and a count. For too many layers these are the
// first hidden layer and the number of layers on the line; for an OR layer without a plain one
// they are that layer and 0.
TEST(SpriteLineWarnings, ListTheLinesWhereTheChipHidesLayers)
{
    using Kind = SpriteLineWarning::Kind;
    SpritePattern topRowOnly = SpritePattern::blank();  // OR bit on every line, pixels on line 0 only
    for (int x = 0; x < 16; ++x)
        topRowOnly.setPixel(x, 0, 1);
    topRowOnly.lineOr.fill(true);
    const std::vector<SpritePattern> patterns{solid(1, false), solid(2, true), topRowOnly,
                                              alternating({1, false}, {2, true})};
    struct Row {
        const char* what;
        std::vector<SpriteLayer> layers;
        std::vector<SpriteLineWarning> expected;
    };
    std::vector<SpriteLineWarning> nine;
    for (int y = 48; y < 56; ++y)
        nine.push_back({Kind::TooManyLayers, y, 8, 10});
    // The line ranges follow from the layers in the rows below. The lone layer starts at 12 and
    // covers 12-27. The staggered one covers 4-19 while its plain layer ends at 15, leaving 16-19.
    std::vector<SpriteLineWarning> lone, front, staggered, alternate;
    for (int y = 12; y < 28; ++y)
        lone.push_back({Kind::OrWithoutPlain, y, 0, 0});
    for (int y = 0; y < 16; ++y)
        front.push_back({Kind::OrWithoutPlain, y, 1, 0});
    for (int y = 16; y < 20; ++y)
        staggered.push_back({Kind::OrWithoutPlain, y, 1, 0});
    for (int y = 1; y < 16; y += 2)
        alternate.push_back({Kind::OrWithoutPlain, y, 0, 0});
    // In the row with the OR layer in front, the hidden layer 0 is plain yet does not count as a
    // plain layer. It still keeps its number, so the warning names layer 1.
    const Row rows[] = {
        {"nothing to warn about", {{0, 0, 0, true}, {4, 0, 1, true}}, {}},
        {"ten layers", tenOnALine(), nine},
        {"a lone OR layer", {{0, 12, 1, true}}, lone},
        {"an OR layer in front of a plain one", {{50, 0, 0, false}, {0, 0, 1, true}, {4, 0, 0, true}}, front},
        {"an OR layer reaching below its plain one", {{0, 0, 0, true}, {0, 4, 1, true}}, staggered},
        {"only lines with pixels count", {{0, 0, 2, true}}, {{Kind::OrWithoutPlain, 0, 0, 0}}},
        {"a layer whose odd lines are OR", {{0, 0, 3, true}}, alternate},
    };
    for (const Row& r : rows)
        EXPECT_EQ(spriteLineWarnings(SpriteGfx{"g", r.layers}, patterns), r.expected) << r.what;

    // Both kinds on one line: the count first, then the OR layers.
    std::vector<SpriteLayer> layers{{0, 0, 1, true}};
    for (int i = 0; i < 8; ++i)
        layers.push_back({20 + i * 16, 0, 0, true});
    const std::vector<SpriteLineWarning> both = spriteLineWarnings(SpriteGfx{"g", layers}, patterns);
    ASSERT_EQ(both.size(), 32u);
    EXPECT_EQ(both[0], (SpriteLineWarning{Kind::TooManyLayers, 0, 8, 9}));
    EXPECT_EQ(both[1], (SpriteLineWarning{Kind::OrWithoutPlain, 0, 0, 0}));
    EXPECT_EQ(overfullLines(both), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));
}

TEST(SpriteLineWarnings, Texts)
{
    using Kind = SpriteLineWarning::Kind;
    EXPECT_EQ(warningText({Kind::TooManyLayers, 37, 8, 9}), "Line 37: 9 layers, layers 8 and later hidden");
    EXPECT_EQ(warningText({Kind::OrWithoutPlain, 12, 3, 0}),
              "Line 12: layer 3 (OR) has no plain layer in front, not shown");
    const std::vector<SpriteLineWarning> warnings{
        {Kind::TooManyLayers, 36, 8, 9}, {Kind::OrWithoutPlain, 36, 3, 0}, {Kind::TooManyLayers, 37, 8, 9},
        {Kind::OrWithoutPlain, 37, 3, 0}, {Kind::TooManyLayers, 38, 8, 10}, {Kind::OrWithoutPlain, 40, 3, 0},
    };
    EXPECT_EQ(warningTexts(warnings), (std::vector<std::string>{
                                          "Lines 36-37: 9 layers, layers 8 and later hidden",
                                          "Lines 36-37: layer 3 (OR) has no plain layer in front, not shown",
                                          "Line 38: 10 layers, layers 8 and later hidden",
                                          "Line 40: layer 3 (OR) has no plain layer in front, not shown",
                                      }));
    EXPECT_TRUE(warningTexts({}).empty());
}

// The cache reports from `refresh` whether it worked the warnings out again, and its contents must
// equal a fresh result either way.
TEST(SpriteLineWarningCache, WorksOutAgainOnlyWhatChanged)
{
    std::vector<SpritePattern> patterns{solid(1, false), solid(2, true)};
    SpriteGfx gfx{"g", {{0, 0, 1, true}}};
    SpriteLineWarningCache cache;
    // Captures by reference, so each call sees the layers and patterns as the latest step left
    // them.
    const auto fresh = [&] { return spriteLineWarnings(gfx, patterns); };
    struct Step {
        const char* what;
        std::function<void()> change;
        bool worksOut;
    };
    // The steps build on each other and cannot be reordered. After the insertion layer 0 is the
    // plain layer and layer 1 the original OR layer, which the later steps rely on. Pattern 5 is
    // missing while the bank holds three patterns, and resizing it to six makes that index exist,
    // which counts as a change.
    const Step steps[] = {
        {"first look", [] {}, true},
        {"nothing changed", [] {}, false},
        {"a layer moved", [&] { gfx.layers[0].y = 20; }, true},
        {"a plain layer added in front", [&] { gfx.layers.insert(gfx.layers.begin(), {0, 20, 0, true}); }, true},
        {"its OR bits", [&] { patterns[0].lineOr[3] = true; }, true},
        {"a pattern no layer shows", [&] { patterns.push_back(solid(9, true)); }, false},
        {"a layer hidden", [&] { gfx.layers[0].visible = false; }, true},
        {"a layer's pattern now out of the bank", [&] { gfx.layers[1].pattern = 5; }, true},
        {"the bank grows to hold it, a blank pattern", [&] { patterns.resize(6, SpritePattern{}); }, true},
    };
    for (const Step& step : steps) {
        step.change();
        EXPECT_EQ(cache.refresh(&gfx, patterns), step.worksOut) << step.what;
        EXPECT_EQ(cache.warnings(), fresh()) << step.what;
        EXPECT_EQ(cache.texts(), warningTexts(fresh())) << step.what;
    }
    // No Sprite GFX is a state of its own: going to it counts as a change and empties both lists,
    // while staying there does not.
    EXPECT_TRUE(cache.refresh(nullptr, patterns));
    EXPECT_TRUE(cache.warnings().empty());
    EXPECT_TRUE(cache.texts().empty());
    EXPECT_FALSE(cache.refresh(nullptr, patterns));
}
