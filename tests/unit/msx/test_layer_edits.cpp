/*
 * Tests the edits a user makes to sprite layers and to the list of Sprite GFX: typed values,
 * adding, deleting, moving, browsing and the name field. Most tests run a table of cases and check
 * the returned flag, the edited data and what must stay untouched. An edit that is refused returns
 * false and leaves its data as it was. Selected indexes are passed by reference, so an edit that
 * shortens or changes the list can correct them in the same call.
 */
#include <climits>

#include <gtest/gtest.h>

#include "msx/layer_edits.h"

namespace {
// The layers differ in x and y, so a test can tell which one was removed or shifted. The modulo
// keeps pattern numbers within 0-63 for larger counts.
SpriteGfx gfxWithLayers(int count)
{
    SpriteGfx gfx{"g", {}};
    for (int i = 0; i < count; ++i)
        gfx.layers.push_back(SpriteLayer{i, i * 2, i % 64, true});
    return gfx;
}
}  // namespace

TEST(ReadLeadingInt, Texts)
{
    struct Case {
        const char* text;
        int value;
    };
    // Reading skips a leading space, takes one sign, then digits up to the first other character:
    // "12AB" gives 12, while "--3" gives 0 because the second sign is not a digit. Text without a
    // leading number and a null pointer also give 0, and numbers too large for an int stop at its
    // limits.
    const Case cases[] = {
        {"", 0},      {"0", 0},        {"999", 999},  {"-5", -5},        {"+7", 7},
        {"64", 64},   {"12AB", 12},    {"AB12", 0},   {" 42", 42},       {"-", 0},
        {"--3", 0},   {"0012", 12},    {"9X9", 9},    {nullptr, 0},      {"99999999999", INT_MAX},
        {"-99999999999", INT_MIN},
    };
    for (const Case& c : cases)
        EXPECT_EQ(readLeadingInt(c.text), c.value) << (c.text ? c.text : "(null)");
}

TEST(LayerFields, TypedValuesAreClamped)
{
    struct Case {
        const char* text;
        int x;        // stored by the X and Y fields
        int pattern;  // stored by the "Patt" field
    };
    // Positions are limited to 0-240 and patterns to 0-63, so "64" is kept as a position but
    // becomes 63 as a pattern. Text without a number stores 0 and does not keep the old value.
    const Case cases[] = {
        {"999", 240, 63}, {"-5", 0, 0}, {"64", 64, 63}, {"63", 63, 63}, {"240", 240, 63},
        {"241", 240, 63}, {"17", 17, 17}, {"ABC", 0, 0}, {"", 0, 0},
    };
    for (const Case& c : cases) {
        // The starting values 100 and 30 appear in no expected result, so a setter that stored
        // nothing would fail every row.
        SpriteLayer layer{100, 100, 30, true};
        EXPECT_TRUE(setLayerX(layer, c.text));
        EXPECT_EQ(layer.x, c.x) << c.text;
        // Checked before Y is set, to show that the X field changes X alone.
        EXPECT_EQ(layer.y, 100);
        EXPECT_TRUE(setLayerY(layer, c.text));
        EXPECT_EQ(layer.y, c.x) << c.text;
        EXPECT_TRUE(setLayerPattern(layer, c.text));
        EXPECT_EQ(layer.pattern, c.pattern) << c.text;
        EXPECT_TRUE(layer.visible);
    }
}

TEST(AddLayer, StopsAtThirtyTwo)
{
    // One layer to start with plus 31 added ones reaches the limit of 32 exactly.
    SpriteGfx gfx = gfxWithLayers(1);
    for (int i = 0; i < 31; ++i)
        EXPECT_TRUE(addLayer(gfx, 7)) << i;
    ASSERT_EQ(gfx.layers.size(), 32u);
    // A new layer goes to the end of the list, behind the others, at (0, 0), visible and with the
    // pattern passed in.
    EXPECT_EQ(gfx.layers.back(), (SpriteLayer{0, 0, 7, true}));
    const SpriteGfx before = gfx;
    EXPECT_FALSE(addLayer(gfx, 9));
    EXPECT_EQ(gfx, before);
    // A file can hold more than 32: adding is refused there too.
    SpriteGfx big = gfxWithLayers(40);
    EXPECT_FALSE(addLayer(big, 0));
    EXPECT_EQ(big.layers.size(), 40u);
}

TEST(DeleteLayer, KeepsLayerZeroAndTheCurrentLayerInRange)
{
    struct Case {
        int layers, index, current;
        bool removed;
        int currentAfter;
    };
    // The current index keeps its number and is only lowered when it would fall past the end. With
    // 4 layers and current 3, removing layer 1 leaves indexes 0-2, so it becomes 2. With 5 layers
    // it stays 3, which is now the layer that used to be number 4.
    const Case cases[] = {
        {4, 3, 3, true, 2},    // the last layer while current: the new last
        {4, 1, 3, true, 2},    // before the current one, which was the last
        {5, 1, 3, true, 3},    // before the current one: its number stays
        {4, 2, 0, true, 0},
        {4, 2, 1, true, 1},
        {2, 1, 1, true, 0},
        {4, 0, 2, false, 2},   // layer 0 is never removed
        {1, 0, 0, false, 0},
        {4, 4, 1, false, 1},   // no such layer
        {4, -1, 1, false, 1},
    };
    for (const Case& c : cases) {
        SpriteGfx gfx = gfxWithLayers(c.layers);
        const SpriteGfx before = gfx;
        int32_t current = c.current;
        EXPECT_EQ(deleteLayer(gfx, c.index, current), c.removed) << c.layers << " " << c.index;
        EXPECT_EQ(current, c.currentAfter) << c.layers << " " << c.index << " " << c.current;
        if (!c.removed) {
            EXPECT_EQ(gfx, before);
            continue;
        }
        ASSERT_EQ(gfx.layers.size(), size_t(c.layers - 1));
        // The layers behind the removed one moved down in order.
        for (int i = 0; i < c.layers - 1; ++i)
            EXPECT_EQ(gfx.layers[size_t(i)], before.layers[size_t(i < c.index ? i : i + 1)]);
    }
}

TEST(MoveLayer, StepsAndLimits)
{
    struct Case {
        SpriteLayer layer;
        LayerMove move;
        bool moved;
        int x, y, pattern;
    };
    // A step is refused when the value is already at or past the limit in that direction, so
    // INT_MAX is left as it is and adding one never overflows. A step towards the range lands on
    // its nearest end: 99 down gives 63, and -4 up gives 0.
    const Case cases[] = {
        {{0, 0, 5, true}, LayerMove::Up, false, 0, 0, 5},
        {{0, 0, 5, true}, LayerMove::Left, false, 0, 0, 5},
        {{0, 0, 5, true}, LayerMove::Reset, true, 0, 0, 5},  // counts as a change even at (0, 0)
        {{0, 0, 5, true}, LayerMove::Down, true, 0, 1, 5},
        {{0, 0, 5, true}, LayerMove::Right, true, 1, 0, 5},
        {{240, 240, 5, true}, LayerMove::Right, false, 240, 240, 5},
        {{240, 240, 5, true}, LayerMove::Down, false, 240, 240, 5},
        {{240, 240, 5, true}, LayerMove::Up, true, 240, 239, 5},
        {{240, 240, 5, true}, LayerMove::Left, true, 239, 240, 5},
        {{37, 99, 5, true}, LayerMove::Reset, true, 0, 0, 5},
        {{1, 1, 63, true}, LayerMove::PatternUp, false, 1, 1, 63},
        {{1, 1, 0, true}, LayerMove::PatternDown, false, 1, 1, 0},
        {{1, 1, 62, true}, LayerMove::PatternUp, true, 1, 1, 63},
        {{1, 1, 1, true}, LayerMove::PatternDown, true, 1, 1, 0},
        // Out-of-range patterns from a file step into range.
        {{1, 1, 99, true}, LayerMove::PatternDown, true, 1, 1, 63},
        {{1, 1, -4, true}, LayerMove::PatternUp, true, 1, 1, 0},
        {{1, 1, INT_MAX, true}, LayerMove::PatternUp, false, 1, 1, INT_MAX},
        {{INT_MAX, INT_MIN, 1, true}, LayerMove::Right, false, INT_MAX, INT_MIN, 1},
        {{INT_MAX, INT_MIN, 1, true}, LayerMove::Up, false, INT_MAX, INT_MIN, 1},
    };
    for (const Case& c : cases) {
        SpriteLayer layer = c.layer;
        // No row expects pattern 17, so a move that wrongly writes the current pattern is noticed.
        int32_t currentPattern = 17;
        EXPECT_EQ(moveLayer(layer, c.move, currentPattern), c.moved) << int(c.move) << " at " << c.layer.x;
        EXPECT_EQ(layer.x, c.x) << int(c.move);
        EXPECT_EQ(layer.y, c.y) << int(c.move);
        EXPECT_EQ(layer.pattern, c.pattern) << int(c.move);
        const bool patternMove = c.move == LayerMove::PatternUp || c.move == LayerMove::PatternDown;
        // The pattern arrows put the new pattern on the canvas; nothing else touches it.
        EXPECT_EQ(currentPattern, patternMove && c.moved ? c.pattern : 17) << int(c.move);
    }
}

// The name is taken from the list's size after adding, and each new Sprite GFX starts with one
// layer that shows the given pattern.
TEST(SpriteGfxList, AddNamesByCountAndStopsAtHundred)
{
    std::vector<SpriteGfx> list;
    for (int i = 1; i <= 100; ++i) {
        // Stops the test on failure, since `back()` on an empty list is undefined.
        ASSERT_TRUE(addSpriteGfx(list, i % 64));
        EXPECT_EQ(list.back().name, "Sprite GFX " + std::to_string(i));
        ASSERT_EQ(list.back().layers.size(), 1u);
        EXPECT_EQ(list.back().layers[0], (SpriteLayer{0, 0, i % 64, true}));
    }
    EXPECT_FALSE(addSpriteGfx(list, 0));
    EXPECT_EQ(list.size(), 100u);
    EXPECT_EQ(list.back().name, "Sprite GFX 100");
}

TEST(SpriteGfxList, DeleteKeepsTheSelectionInRange)
{
    struct Case {
        int count, current;
        bool removed;
        int currentAfter;
    };
    // The selection stays on the same index, so the next entry moves into it; only deleting the
    // last entry lowers it. Deleting the single entry leaves 0 although the list is then empty. An
    // index outside the list is refused and returned unchanged.
    const Case cases[] = {
        {3, 2, true, 1}, {3, 0, true, 0}, {3, 1, true, 1}, {1, 0, true, 0}, {0, 0, false, 0}, {3, 3, false, 3},
        {3, -1, false, -1},
    };
    for (const Case& c : cases) {
        std::vector<SpriteGfx> list;
        for (int i = 0; i < c.count; ++i)
            addSpriteGfx(list, i);
        // Layer 5 is a marker: a deletion resets the selected layer to 0, a refusal leaves it at
        // 5.
        int32_t current = c.current, layer = 5;
        EXPECT_EQ(deleteSpriteGfx(list, current, layer), c.removed) << c.count << " " << c.current;
        EXPECT_EQ(current, c.currentAfter) << c.count << " " << c.current;
        EXPECT_EQ(list.size(), size_t(c.removed ? c.count - 1 : c.count));
        EXPECT_EQ(layer, c.removed ? 0 : 5);
        // Names are not renumbered. Deleting index 0 of three leaves "Sprite GFX 2" at index 0,
        // which shows that the selected entry was the one removed.
        if (c.removed && c.current + 1 < c.count) {
            EXPECT_EQ(list[size_t(c.current)].name, "Sprite GFX " + std::to_string(c.current + 2));
        }
    }
}

// A successful step selects layer 0 and takes over its pattern; a step past either end changes
// nothing.
TEST(SpriteGfxList, BrowseStopsAtTheEndsAndTakesLayerZerosPattern)
{
    std::vector<SpriteGfx> list;
    addSpriteGfx(list, 10);
    addSpriteGfx(list, 20);
    addSpriteGfx(list, 30);
    list[2].layers.clear();  // a file can hold a Sprite GFX without layers
    int32_t gfx = 0, layer = 4, pattern = 1;
    EXPECT_FALSE(browseSpriteGfx(list, -1, gfx, layer, pattern));
    EXPECT_EQ(gfx, 0);
    EXPECT_EQ(layer, 4);
    EXPECT_TRUE(browseSpriteGfx(list, 1, gfx, layer, pattern));
    EXPECT_EQ(gfx, 1);
    EXPECT_EQ(layer, 0);
    EXPECT_EQ(pattern, 20);
    EXPECT_TRUE(browseSpriteGfx(list, 1, gfx, layer, pattern));
    EXPECT_EQ(gfx, 2);
    EXPECT_EQ(pattern, 20);  // no layer 0 to take it from
    EXPECT_FALSE(browseSpriteGfx(list, 1, gfx, layer, pattern));
    EXPECT_EQ(gfx, 2);
    // Patterns end at 63, so 200 cannot become the current pattern even though the step itself
    // succeeds.
    list[0].layers[0].pattern = 200;
    gfx = 1;
    EXPECT_TRUE(browseSpriteGfx(list, -1, gfx, layer, pattern));
    EXPECT_EQ(pattern, 20);  // out of range: kept
}

// The lookups return pointers to the elements inside the list, not to copies, so the addresses are
// compared. Such a pointer is no longer valid once the vector reallocates.
TEST(SpriteGfxList, LookupsRefuseMissingElements)
{
    std::vector<SpriteGfx> list{gfxWithLayers(2), SpriteGfx{"empty", {}}};
    EXPECT_EQ(gfxAt(list, 1), &list[1]);
    EXPECT_EQ(gfxAt(list, 2), nullptr);
    EXPECT_EQ(gfxAt(list, -1), nullptr);
    EXPECT_EQ(layerAt(list, 0, 1), &list[0].layers[1]);
    EXPECT_EQ(layerAt(list, 0, 2), nullptr);
    EXPECT_EQ(layerAt(list, 1, 0), nullptr);
    EXPECT_EQ(layerAt(list, 2, 0), nullptr);
    EXPECT_EQ(layerAt(list, 0, -1), nullptr);
}

TEST(GfxNameField, CutsAtFourteenBytesOnACharacterBoundary)
{
    struct Case {
        std::string name;
        std::string shown;
    };
    // The limit counts bytes, not characters. After 13 digits a two-byte letter would end at byte
    // 15, so it is dropped whole and 13 bytes remain; after 12 digits it ends at byte 14 and fits.
    // Newlines and tabs become spaces.
    const Case cases[] = {
        {"", ""},
        {"Sprite GFX 1", "Sprite GFX 1"},
        {"12345678901234", "12345678901234"},
        {"123456789012345678", "12345678901234"},
        {"1234567890123\xC3\xA9", "1234567890123"},              // a two-byte letter across the cut
        {"123456789012\xC3\xA9xyz", "123456789012\xC3\xA9"},     // it fits
        {"Knight\nwalk\t1", "Knight walk 1"},                  // one line in the field
    };
    for (const Case& c : cases) {
        // The extra byte holds the terminating zero, which the returned length does not count and
        // which the string built from `field` below relies on.
        char field[gfxNameLength + 1];
        EXPECT_EQ(gfxNameField(c.name, field), c.shown.size()) << c.name;
        EXPECT_EQ(std::string(field), c.shown) << c.name;
    }
}
