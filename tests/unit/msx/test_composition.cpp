/*
 * Checks the path from sprite layers to shown pixels. composeStacks drops the set pixels of the
 * visible layers into one stack per cell of a 256x256 sprite space, front layer first; a stack is
 * then resolved to a colour code, with or without OR mixing, and the code is drawn through a
 * palette. The stack table is reused from one composition to the next, so many tests compose
 * several times and check that nothing is left over. The variant that also lists the filled cells
 * is held to the same result as the full one, and the preview's zoom, offset and centring
 * arithmetic is tested on its own.
 */
#include <algorithm>
#include <climits>
#include <string>

#include <gtest/gtest.h>

#include "msx/composition.h"

namespace {

PixelStackEntry plain(int code) { return {code, false}; }
PixelStackEntry ored(int code) { return {code, true}; }

// Order inside a stack counts as well as content, since the front entry decides what is shown.
bool sameStacks(const std::vector<PixelStack>& a, const std::vector<PixelStack>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].size() != b[i].size())
            return false;
        for (size_t j = 0; j < a[i].size(); ++j)
            if (a[i][j].colourIndex != b[i][j].colourIndex || a[i][j].orBit != b[i][j].orBit)
                return false;
    }
    return true;
}

// Names the failing stack in a message: a plain 2 in front of an OR 1 reads "2 1|OR ".
std::string describe(const PixelStack& stack)
{
    std::string text;
    for (const PixelStackEntry& e : stack)
        text += std::to_string(e.colourIndex) + (e.orBit ? "|OR " : " ");
    return text;
}

}  // namespace

TEST(ComposeColourCode, TableOfStacks)
{
    struct Case {
        PixelStack stack;  // front layer first
        int withoutOr;
        int withOr;
    };
    // Without OR the front entry wins, and an empty stack gives -1. With OR, a plain entry and the
    // OR entries directly behind it form a group whose codes are ORed, and the front group is
    // shown: 1, OR 2, 8, OR 4 gives 1 | 2 = 3. OR entries in front of the first plain one form a
    // group of their own, which is passed over when its code is 0 and a plain entry follows.
    const Case cases[] = {
        {{}, -1, -1},
        {{plain(2)}, 2, 2},
        {{ored(1)}, 1, 1},
        {{plain(2), ored(1)}, 2, 3},            // layer 1 ORs into layer 0
        {{plain(2), plain(1)}, 2, 2},           // no OR bit: the front layer
        {{ored(4), plain(1)}, 4, 4},            // OR entries in front of every plain one win
        {{ored(1), ored(2)}, 1, 3},             // all OR: the combined code
        {{plain(1), ored(2), ored(4)}, 1, 7},   // a group of three
        {{plain(1), ored(2), plain(8), ored(4)}, 1, 3},  // the front group is shown
        {{ored(2), ored(4), plain(1), ored(8)}, 2, 6},
        {{plain(8), plain(1), ored(6)}, 8, 8},  // the OR entry mixes into layer 1, hidden behind layer 0
        {{plain(0)}, 0, 0},                     // code 0 takes part
        {{plain(0), ored(5)}, 0, 5},
        {{ored(0), plain(3)}, 0, 3},            // OR entries whose combined code is 0 are not shown
        {{ored(0), ored(0), plain(3)}, 0, 3},
        {{ored(0)}, 0, 0},
        {{plain(3), ored(12)}, 3, 15},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(composeColourCode(c.stack, false), c.withoutOr) << describe(c.stack);
        EXPECT_EQ(composeColourCode(c.stack, true), c.withOr) << describe(c.stack);
    }
}

TEST(ComposePixel, DrawsTheCodeThroughThePalette)
{
    // Neighbouring entries differ, so a wrong code shows as a wrong colour: entry 2 packs levels
    // (2, 5, 2) and entry 3 packs (3, 6, 7).
    Palette palette{"test", {}};
    for (int i = 0; i < 16; ++i)
        palette.entries.push_back(packPaletteEntry(i % 8, (i + 3) % 8, (i * 5) % 8));
    palette.entries[0] = 0x7707;  // entry 0 white, so code 0 is visibly not "transparent"
    const PixelStack zero{plain(0)};
    EXPECT_EQ(composePixel(zero, true, palette), 0xFFFFFFFFu);
    EXPECT_EQ(composePixel(zero, false, palette), 0xFFFFFFFFu);
    // 2 | 1 = 3 with OR mixing, and the front code 2 without it.
    const PixelStack mixed{plain(2), ored(1)};
    EXPECT_EQ(composePixel(mixed, true, palette), paletteEntryToRgba(palette.entries[3]));
    EXPECT_EQ(composePixel(mixed, false, palette), paletteEntryToRgba(palette.entries[2]));
    // Codes the palette does not hold show black rather than reading past it.
    EXPECT_EQ(composePixel(PixelStack{plain(20)}, false, palette), 0xFF000000u);
    EXPECT_EQ(composePixel(PixelStack{plain(-1)}, false, palette), 0xFF000000u);
    // The mixed code 3 is a valid code, but an empty palette has no entry for it.
    EXPECT_EQ(composePixel(mixed, true, Palette{}), 0xFF000000u);
}

// Gives each test its own blank patterns and a full-size table of empty stacks. Tests draw into
// `patterns`, compose into `stacks`, then read cells back through at().
class ComposeStacks : public ::testing::Test {
protected:
    void SetUp() override
    {
        patterns.assign(spriteGeometry.patternsPerBank(), SpritePattern::blank());
        stacks.resize(pixelStackCount);
    }
    // Pattern `index` with pixel (x, y) set on line y of colour `code`.
    void setPixel(int index, int x, int y, int code, bool orBit)
    {
        // Colour and OR bit belong to the whole line, so a later call on the same line also
        // recolours the pixels set there before.
        SpritePattern& p = patterns[size_t(index)];
        p.setPixel(x, y, 1);
        p.lineColour[size_t(y)] = code;
        p.lineOr[size_t(y)] = orBit;
    }
    void fillPattern(int index, int code, bool orBit)
    {
        for (int x = 0; x < 16; ++x)
            for (int y = 0; y < 16; ++y)
                setPixel(index, x, y, code, orBit);
    }
    // Only for coordinates inside sprite space: stackIndex gives -1 outside it, which would index
    // far past the table.
    const PixelStack& at(int x, int y) const { return stacks[size_t(stackIndex(x, y))]; }
    size_t filledCells() const
    {
        size_t n = 0;
        for (const PixelStack& s : stacks)
            n += s.empty() ? 0 : 1;
        return n;
    }

    std::vector<SpritePattern> patterns;
    std::vector<PixelStack> stacks;
};

TEST_F(ComposeStacks, FrontLayerFirstAtLayerOffsets)
{
    // Both pixels land on one cell: (10 + 3, 20 + 4) and (13 + 0, 24 + 0) are (13, 24).
    setPixel(5, 3, 4, 2, false);
    setPixel(6, 0, 0, 1, true);
    SpriteGfx gfx{"g", {{10, 20, 5, true}, {13, 24, 6, true}}};
    composeStacks(gfx, patterns, stacks);
    ASSERT_EQ(at(13, 24).size(), 2u);
    EXPECT_EQ(at(13, 24)[0].colourIndex, 2);
    EXPECT_FALSE(at(13, 24)[0].orBit);
    EXPECT_EQ(at(13, 24)[1].colourIndex, 1);
    EXPECT_TRUE(at(13, 24)[1].orBit);
    EXPECT_EQ(filledCells(), 1u);
    EXPECT_EQ(composeColourCode(at(13, 24), true), 3);
    EXPECT_EQ(composeColourCode(at(13, 24), false), 2);

    // Swapping the layers puts the OR layer in front.
    std::swap(gfx.layers[0], gfx.layers[1]);
    // The OR entry is now in front, so without mixing its own code 1 is shown.
    composeStacks(gfx, patterns, stacks);
    EXPECT_EQ(at(13, 24)[0].colourIndex, 1);
    EXPECT_EQ(composeColourCode(at(13, 24), false), 1);
}

TEST_F(ComposeStacks, InvisibleLayerContributesNothing)
{
    fillPattern(0, 2, false);
    fillPattern(1, 1, true);
    SpriteGfx gfx{"g", {{0, 0, 0, true}, {0, 0, 1, false}}};
    composeStacks(gfx, patterns, stacks);
    EXPECT_EQ(filledCells(), 256u);
    EXPECT_EQ(at(7, 7).size(), 1u);
    EXPECT_EQ(composeColourCode(at(7, 7), true), 2);  // not mixed with the hidden OR layer
    gfx.layers[1].visible = true;
    composeStacks(gfx, patterns, stacks);
    EXPECT_EQ(composeColourCode(at(7, 7), true), 3);
    // With the plain layer hidden the OR layer stands alone and shows its own code.
    gfx.layers[0].visible = false;
    composeStacks(gfx, patterns, stacks);
    EXPECT_EQ(composeColourCode(at(7, 7), true), 1);
}

TEST_F(ComposeStacks, OnlySetPixelsAreStacked)
{
    // Pixels are stored column by column, at x * 16 + y: this is (2, 9), which the layer at (100,
    // 50) puts on cell (102, 59).
    patterns[3].pixels[size_t(2 * 16 + 9)] = 1;
    patterns[3].pixels[size_t(4 * 16 + 1)] = 2;  // not a set pixel
    composeStacks(SpriteGfx{"g", {{100, 50, 3, true}}}, patterns, stacks);
    EXPECT_EQ(filledCells(), 1u);
    EXPECT_EQ(at(102, 59).size(), 1u);
}

TEST_F(ComposeStacks, RecomposingEmptiesTheStacksButKeepsTheirStorage)
{
    fillPattern(0, 4, false);
    SpriteGfx gfx{"g", {}};
    // Identical layers on the same spot give each of the 256 covered cells one entry per layer,
    // the deepest stack a full Sprite GFX makes.
    for (int i = 0; i < spriteGeometry.layersPerGfx(); ++i)
        gfx.layers.push_back({0, 0, 0, true});
    composeStacks(gfx, patterns, stacks);
    ASSERT_EQ(at(15, 15).size(), size_t(spriteGeometry.layersPerGfx()));
    // The address and capacity tell a stack that was emptied in place from one replaced by a new
    // vector, which would allocate again on each composition.
    const PixelStackEntry* storage = at(15, 15).data();
    const size_t capacity = at(15, 15).capacity();
    gfx.layers.resize(1);
    // Moves the remaining layer to columns 16 to 31, clear of the cell being watched.
    gfx.layers[0].x = 16;
    composeStacks(gfx, patterns, stacks);
    EXPECT_TRUE(at(15, 15).empty());
    EXPECT_EQ(at(15, 15).capacity(), capacity);
    EXPECT_EQ(at(15, 15).data(), storage);
    EXPECT_EQ(at(16, 0).size(), 1u);
    EXPECT_EQ(filledCells(), 256u);
}

TEST_F(ComposeStacks, LayersOutsideTheListsOrSpriteSpaceAreClipped)
{
    fillPattern(1, 9, false);
    struct Case {
        SpriteLayer layer;
        size_t cells;       // cells that receive a pixel
        int probeX, probeY; // one of them, or -1
    };
    // The cell count is visible columns times visible rows: at (-3, -14) that is 13 * 2, at x =
    // 250 it is 6 * 16. The INT_MAX and INT_MIN positions catch clipping that would overflow when
    // a pixel offset is added.
    const Case cases[] = {
        {{240, 240, 1, true}, 256, 255, 255},
        {{250, 0, 1, true}, 6 * 16, 255, 15},
        {{0, 250, 1, true}, 16 * 6, 15, 255},
        {{-3, -14, 1, true}, 13 * 2, 0, 0},
        {{-16, 0, 1, true}, 0, -1, -1},
        {{256, 0, 1, true}, 0, -1, -1},
        {{INT_MAX, INT_MIN, 1, true}, 0, -1, -1},
        {{INT_MIN, 0, 1, true}, 0, -1, -1},
        {{0, 0, 64, true}, 0, -1, -1},       // no such pattern
        {{0, 0, -1, true}, 0, -1, -1},
        {{0, 0, INT_MAX, true}, 0, -1, -1},
    };
    // The table is not reset between cases, so each count also proves that the previous layer's
    // cells were emptied.
    for (const Case& c : cases) {
        composeStacks(SpriteGfx{"g", {c.layer}}, patterns, stacks);
        EXPECT_EQ(filledCells(), c.cells) << c.layer.x << "," << c.layer.y << " pattern " << c.layer.pattern;
        // The cases marked -1 fill no cell, and at() cannot take such a coordinate.
        if (c.probeX >= 0) {
            EXPECT_EQ(composeColourCode(at(c.probeX, c.probeY), false), 9);
        }
    }
    // A pattern list shorter than 64 (a hand-edited file) is not read past its end.
    patterns.resize(1);
    // Pattern 1 was filled above but is now cut off the list, so the layer naming it must add
    // nothing.
    composeStacks(SpriteGfx{"g", {{0, 0, 1, true}}}, patterns, stacks);
    EXPECT_EQ(filledCells(), 0u);
}

TEST_F(ComposeStacks, StackTableOfAnotherSizeIsRebuilt)
{
    fillPattern(0, 1, false);
    stacks.clear();
    composeStacks(SpriteGfx{"g", {{240, 240, 0, true}}}, patterns, stacks);
    ASSERT_EQ(stacks.size(), size_t(pixelStackCount));
    EXPECT_EQ(at(255, 255).size(), 1u);
    // Starts empty, so composeColourCodes has to size the list itself, one code for each cell.
    std::vector<int> codes;
    composeColourCodes(stacks, true, codes);
    ASSERT_EQ(codes.size(), size_t(pixelStackCount));
    EXPECT_EQ(codes[size_t(stackIndex(255, 255))], 1);
    // One step outside the layer's corner at (240, 240): an empty stack reads as -1, which keeps
    // it apart from code 0.
    EXPECT_EQ(codes[size_t(stackIndex(239, 239))], -1);
}

TEST(StackIndex, InsideAndOutsideSpriteSpace)
{
    // Cells run down each column, at x * 256 + y, so (1, 0) is 256 and the last cell is 255 * 256
    // + 255 = 65535.
    EXPECT_EQ(stackIndex(0, 0), 0);
    EXPECT_EQ(stackIndex(1, 0), 256);
    EXPECT_EQ(stackIndex(0, 1), 1);
    EXPECT_EQ(stackIndex(255, 255), 65535);
    EXPECT_EQ(stackIndex(256, 0), -1);
    // Each coordinate needs its own range check: the formula alone would turn (0, 256) into 256,
    // the cell of (1, 0), and (5, -1) into 1279, the cell of (4, 255).
    EXPECT_EQ(stackIndex(0, 256), -1);
    EXPECT_EQ(stackIndex(-1, 5), -1);
    EXPECT_EQ(stackIndex(5, -1), -1);
}

TEST(PreviewView, MaxOffsetPerZoom)
{
    const int zooms[] = {1, 2, 4, 8, 16};
    // A zoom shows 256 / zoom cells a side, so the offset can go up to 256 - 256 / zoom: at zoom 4
    // that is 256 - 64 = 192.
    const int limits[] = {0, 128, 192, 224, 240};
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(isPreviewZoom(zooms[i]));
        EXPECT_EQ(maxPreviewOffset(zooms[i]), limits[i]) << zooms[i];
    }
    EXPECT_FALSE(isPreviewZoom(0));
    EXPECT_FALSE(isPreviewZoom(3));
    EXPECT_FALSE(isPreviewZoom(32));
    // A zoom of zero or less gives 0 rather than reaching the division.
    EXPECT_EQ(maxPreviewOffset(0), 0);
    EXPECT_EQ(maxPreviewOffset(-4), 0);
}

TEST(PreviewView, ClampOffsets)
{
    struct Case {
        int zoom;
        float x, y, wantX, wantY;
    };
    // Each axis is clamped by itself to 0 up to the zoom's limit: at zoom 2 the limit is 128, so
    // 240 becomes 128 while 100 stays.
    const Case cases[] = {
        {1, 5, 5, 0, 0},       {2, 240, 100, 128, 100}, {2, -1, 129, 0, 128},
        {4, 192, 193, 192, 192}, {16, 240, 999, 240, 240}, {8, -50, -1, 0, 0},
    };
    for (const Case& c : cases) {
        float x = c.x, y = c.y;
        clampPreviewOffsets(c.zoom, x, y);
        EXPECT_EQ(x, c.wantX) << "zoom " << c.zoom << " x " << c.x;
        EXPECT_EQ(y, c.wantY) << "zoom " << c.zoom << " y " << c.y;
    }
}

TEST(PreviewView, CentreOnLayer)
{
    struct Case {
        int layerX, layerY, zoom;
        float wantX, wantY;
    };
    // The offset is the layer position, minus half the visible side (128 / zoom), plus 8 for half
    // a 16-pixel sprite, clamped to the zoom's range. The extreme positions must clamp without
    // overflowing on the way.
    const Case cases[] = {
        {0, 0, 4, 0, 0},           // -24 clamps to 0
        {120, 120, 4, 96, 96},     // 120 - 32 + 8
        {240, 240, 16, 240, 240},  // 240 - 8 + 8
        {100, 40, 16, 100, 40},
        {240, 0, 2, 128, 0},       // 184 clamps to M(2)
        {200, 200, 8, 192, 192},   // 200 - 16 + 8
        {240, 240, 1, 0, 0},
        {INT_MAX, INT_MIN, 8, 224, 0},
    };
    for (const Case& c : cases) {
        // Starts from a value that no case expects, so an offset left unwritten fails.
        float x = -7, y = -7;
        centreOnLayer(SpriteLayer{c.layerX, c.layerY, 0, true}, c.zoom, x, y);
        EXPECT_EQ(x, c.wantX) << c.layerX << "," << c.layerY << " x" << c.zoom;
        EXPECT_EQ(y, c.wantY) << c.layerX << "," << c.layerY << " x" << c.zoom;
    }
}

TEST_F(ComposeStacks, UnderlayReadsTheStacksAroundALayer)
{
    // The two pixels meet on cell (5, 4): (0 + 5, 0 + 4) for the front layer and (4 + 1, 3 + 1)
    // for the one behind.
    setPixel(0, 5, 4, 2, false);
    setPixel(1, 1, 1, 1, true);
    const SpriteLayer front{0, 0, 0, true}, behind{4, 3, 1, true};
    composeStacks(SpriteGfx{"g", {front, behind}}, patterns, stacks);
    struct Case {
        SpriteLayer layer;
        int x, y;
        int withOr, withoutOr;
    };
    // x and y are local to the given layer, and the answer comes from whatever is stacked on that
    // cell, not from the layer's own pattern. The layer at (-1, -1) reaches cell (5, 4) from its
    // pixel (6, 5). Empty cells and positions past sprite space both give -1.
    const Case cases[] = {
        {behind, 1, 1, 3, 2},
        {front, 5, 4, 3, 2},
        {front, 1, 1, -1, -1},
        {behind, 0, 0, -1, -1},
        {SpriteLayer{250, 250, 0, true}, 10, 10, -1, -1},  // past sprite space
        {SpriteLayer{INT_MAX, INT_MAX, 0, true}, 15, 15, -1, -1},
        {SpriteLayer{INT_MIN, 4, 0, true}, 0, 0, -1, -1},
        {SpriteLayer{-1, -1, 0, true}, 6, 5, 3, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(underlayColourCode(stacks, c.layer, c.x, c.y, true), c.withOr) << c.layer.x << " " << c.x;
        EXPECT_EQ(underlayColourCode(stacks, c.layer, c.x, c.y, false), c.withoutOr) << c.layer.x << " " << c.x;
    }
    // The result points into the table itself, here at its last cell; one column further there is
    // no cell, hence a null pointer.
    EXPECT_EQ(layerPixelStack(stacks, SpriteLayer{255, 255, 0, true}, 0, 0), &stacks.back());
    EXPECT_EQ(layerPixelStack(stacks, SpriteLayer{255, 255, 0, true}, 1, 0), nullptr);
    const std::vector<PixelStack> none;
    EXPECT_EQ(layerPixelStack(none, front, 0, 0), nullptr);
}

TEST_F(ComposeStacks, ListedCellsVersionAgreesWithTheFullOne)
{
    // Gives each pattern a different scatter of pixels, so overlaps vary. The OR bit depends on x
    // but is stored per line, so the last pixel set on a line decides it.
    for (int p = 0; p < 4; ++p)
        for (int x = 0; x < 16; ++x)
            for (int y = 0; y < 16; ++y)
                if ((x * (p + 3) + y * (p + 1)) % (p + 2) == 0)
                    setPixel(p, x, y, (p * 5 + y) % 16, (x + y + p) % 3 == 0);
    // Order matters, because `stacks` and `filled` carry over from one entry to the next. "c"
    // repeats a layer, so a cell gets two entries but may be listed only once, and it also has a
    // hidden layer and one clipped at the corner; "d" must leave everything empty.
    const SpriteGfx sequence[] = {
        {"a", {{0, 0, 0, true}, {8, 8, 1, true}, {4, 2, 2, true}}},
        {"b", {{240, 240, 3, true}, {250, 0, 1, true}}},   // everything from "a" must go
        {"c", {{100, 100, 0, true}, {100, 100, 0, true}, {100, 100, 1, false}, {-8, -8, 2, true}}},
        {"d", {}},
        {"e", {{10, 200, 3, true}}},
    };
    std::vector<PixelStack> full(pixelStackCount);
    std::vector<int32_t> filled;
    for (const SpriteGfx& gfx : sequence) {
        composeStacks(gfx, patterns, full);
        // Takes the list left by the previous round as input and replaces it with the cells filled
        // now.
        composeStacks(gfx, patterns, stacks, filled);
        ASSERT_TRUE(sameStacks(stacks, full)) << gfx.name;
        std::vector<int32_t> expected;
        for (int32_t cell = 0; cell < pixelStackCount; ++cell)
            if (!full[size_t(cell)].empty())
                expected.push_back(cell);
        // Sorts a copy, as the list need not be in ascending order and the next round should get
        // it just as composeStacks left it.
        std::vector<int32_t> sorted = filled;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, expected) << gfx.name;  // each filled cell once, nothing else
    }
}

TEST_F(ComposeStacks, ClearingListedCells)
{
    fillPattern(0, 3, false);
    std::vector<int32_t> filled;
    composeStacks(SpriteGfx{"g", {{20, 30, 0, true}}}, patterns, stacks, filled);
    EXPECT_EQ(filled.size(), 256u);
    // The first cell listed is the layer's top left corner, 20 * 256 + 30 = 5150.
    EXPECT_EQ(filled.front(), stackIndex(20, 30));
    clearStacks(stacks, filled);
    EXPECT_TRUE(filled.empty());
    EXPECT_EQ(filledCells(), 0u);

    // A table of another size is rebuilt whatever the list says.
    stacks.assign(10, PixelStack{plain(1)});
    // None of these can be trusted as indices: -1 and 70000 lie outside even a full table, whose
    // last cell is 65535, so the size has to be checked before the list is used.
    filled = {3, -1, 70000};
    clearStacks(stacks, filled);
    EXPECT_EQ(stacks.size(), size_t(pixelStackCount));
    EXPECT_EQ(filledCells(), 0u);
    EXPECT_TRUE(filled.empty());
}
