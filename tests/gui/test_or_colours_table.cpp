/*
 * Drives the window that shows the OR of colour codes, in its full 16 by 16 table and its "2
 * Colors" tab, and reads back what was drawn. SetUp opens the window with the editor's button and
 * moves it clear of the editor; the tests then find swatches by probe key, click them or read
 * their text, and compare with the editor's state or with or_colours. A click here lands in the
 * editor's state, which is where the paint colour is checked. Steps that change something run a
 * frame before the drawn result is read.
 */
#include <set>

#include "gui/pattern_editing_fixture.h"
#include "msx/or_colours.h"

namespace {

class OrColoursTableTest : public PatternEditingTest {
protected:
    void SetUp() override
    {
        PatternEditingTest::SetUp();
        clickItem("Show OR\nColors Table");
        ASSERT_TRUE(editor().orColours.open);
        // SetWindowPos by name does nothing for a window ImGui has not created yet, so a frame has
        // to draw it first.
        frame();
        // Both windows open at the same default place; keep them apart.
        ImGui::SetWindowPos("OR Colors Table", ImVec2(1150, 40));
        frames(2);
        // With an overlap, one window could take the clicks meant for the other. A fatal failure
        // in SetUp also keeps the test body from running.
        ASSERT_LT(window("Sprite Editor")->Rect().Max.x, 1150) << "the windows overlap";
    }

    ImGuiWindow* orWindow() { return window("OR Colors Table"); }
    std::string swatchText(const std::string& key) { return drawnText(orWindow(), item(key)); }
    // Three swatches per entry share one running number: entry 7, slot 0 is "OR Pair#21".
    static std::string pairKey(int entry, int slot) { return "OR Pair#" + std::to_string(entry * 3 + slot); }

    void showPairTab()
    {
        clickItem("OR Colors Table/2 Colors");
        frames(2);
    }

    // Codes as the "2 Colors" tab draws them, entry by entry.
    std::array<int, 3> drawnEntry(int entry)
    {
        // stoi drops a leading zero, so "01" would read as 1; it throws when a swatch shows no
        // digits, which fails the test.
        std::array<int, 3> codes{};
        for (int slot = 0; slot < 3; ++slot)
            codes[size_t(slot)] = std::stoi(swatchText(pairKey(entry, slot)));
        return codes;
    }
};

TEST_F(OrColoursTableTest, ButtonOpensAndClosesTheWindow)
{
    ASSERT_NE(orWindow(), nullptr);
    EXPECT_TRUE(orWindow()->Active);
    clickItem("Show OR\nColors Table");
    frame();
    EXPECT_FALSE(editor().orColours.open);
    // ImGui keeps the record of a window that is no longer drawn, so the pointer stays valid and
    // Active tells whether it is shown.
    EXPECT_FALSE(orWindow()->Active);
}

// Swatches are numbered row by row: row 3, column 4 is "OR Full#52" and must read "07".
TEST_F(OrColoursTableTest, FullTableShowsTheOrOfRowAndColumn)
{
    // Symmetric, with each code on the diagonal and the header codes in row 0.
    for (int r = 0; r < 16; ++r)
        for (int c = 0; c < 16; ++c)
            EXPECT_EQ(swatchText("OR Full#" + std::to_string(r * 16 + c)), twoDigits(r | c)) << r << "," << c;
}

TEST_F(OrColoursTableTest, FullTableSwatchesAreDrawnInThePaletteColour)
{
    moveMouse(ImVec2(1900, 1070));  // no swatch hovered
    for (int code : {0, 3, 9, 15}) {
        int cells = 0;  // a code fills every cell (r, c) with r | c == code
        for (int r = 0; r < 16; ++r)
            for (int c = 0; c < 16; ++c)
                cells += (r | c) == code;
        // A filled rectangle has four corners, so code 3 with its 9 cells needs at least 36
        // vertices. It is a lower bound because other drawing may share the colour.
        EXPECT_GE(verticesInColour(orWindow(), editor().state.paletteRgba(project(), code)), 4 * cells) << code;
    }
}

TEST_F(OrColoursTableTest, ClickingASwatchSetsThePaintColourIndex)
{
    // (3, 4) and (4, 3) mirror each other and both give 7; (10, 5) joins separate bits into 15;
    // (0, 0) ends on code 0 after higher ones.
    const std::pair<int, int> cells[] = {{3, 4}, {4, 3}, {0, 9}, {9, 9}, {10, 5}, {0, 0}};
    for (auto [r, c] : cells) {
        clickItem("OR Full#" + std::to_string(r * 16 + c));
        EXPECT_EQ(editor().state.paintColourIndex, r | c) << r << "," << c;
        frame();
        EXPECT_EQ(editor().state.paintColour, editor().state.paletteRgba(project(), r | c)) << "the paint colour follows";
    }
    // Picking a colour does not edit the project, so nothing is left to save.
    EXPECT_FALSE(unsavedAfterNextFrame());
}

TEST_F(OrColoursTableTest, FirstTwoColourCellListsCodeOneWithTheEvenCodes)
{
    showPairTab();
    // Code 1 pairs only with even codes: with an odd one the OR is that code again, as in 1 | 3 =
    // 3.
    const int expected[][3] = {{1, 2, 3}, {1, 4, 5}, {1, 6, 7}, {1, 8, 9}, {1, 10, 11}, {1, 12, 13}, {1, 14, 15}};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(drawnEntry(i), (std::array<int, 3>{expected[i][0], expected[i][1], expected[i][2]})) << i;
    // The cell is one table cell: all seven entries stacked in one column.
    for (int i = 1; i < 7; ++i)
        EXPECT_FLOAT_EQ(item(pairKey(i, 0)).min.x, item(pairKey(0, 0)).min.x) << i;
    EXPECT_GT(item(pairKey(7, 0)).min.x, item(pairKey(0, 0)).min.x) << "code 2 starts the next cell";
}

TEST_F(OrColoursTableTest, TwoColourTabListsEachPairOnce)
{
    showPairTab();
    std::set<std::pair<int, int>> pairs;
    for (int i = 0; i < or_colours::twoColourEntryCount; ++i) {
        const std::array<int, 3> e = drawnEntry(i);
        EXPECT_LT(e[0], e[1]) << i;
        EXPECT_EQ(e[0] | e[1], e[2]) << i;
        EXPECT_NE(e[2], e[0]) << i;
        EXPECT_NE(e[2], e[1]) << i;
        EXPECT_TRUE(pairs.insert({e[0], e[1]}).second) << i;
    }
    // Of the 120 pairs of different codes, 65 have one code's bits inside the other's, so their OR
    // is no third code; 55 remain.
    EXPECT_EQ(pairs.size(), 55u);
    // Code 7 starts the third row, below a row with a single blank cell.
    const int firstSeven = 7 + 6 + 9 + 4 + 7 + 6;
    // The sum counts the entries of codes 1 to 6, which puts the first entry of code 7 at index
    // 39.
    EXPECT_EQ(drawnEntry(firstSeven)[0], 7);
    EXPECT_FLOAT_EQ(item(pairKey(firstSeven, 0)).min.x, item(pairKey(0, 0)).min.x);
    EXPECT_GT(item(pairKey(firstSeven, 0)).min.y, item(pairKey(6, 0)).max.y + ImGui::GetTextLineHeight());
}

TEST_F(OrColoursTableTest, OrderByLuminosityKeepsEachLineAnOrEquation)
{
    showPairTab();
    EXPECT_EQ(swatchText("OR Colors Table/Order"), "OrderbyIDColor");
    clickItem("OR Colors Table/Order");
    frame();
    EXPECT_TRUE(editor().orColours.orderByLuminosity);
    EXPECT_EQ(swatchText("OR Colors Table/Order"), "OrderbyLuminosity");
    const Palette& palette = project().palettes[size_t(editor().state.currentPalette)];
    const or_colours::Luminosities l = or_colours::paletteLuminosities(palette);
    int reordered = 0;
    for (int i = 0; i < or_colours::twoColourEntryCount; ++i) {
        const std::array<int, 3> e = drawnEntry(i);
        EXPECT_GE(l[size_t(e[0])], l[size_t(e[1])]) << i;
        EXPECT_EQ(e[2], e[0] | e[1]) << i;
        EXPECT_NE(e[2], e[0]) << i;
        EXPECT_NE(e[2], e[1]) << i;
        // Counts lines whose codes now run downwards; without one, a list that was never reordered
        // would pass the checks above.
        reordered += e[0] > e[1];
    }
    EXPECT_GT(reordered, 0);
}

// With equal luminosities neither code goes first, so a tie must leave the pair in code order.
TEST_F(OrColoursTableTest, SameLuminosityEverywhereChangesNothing)
{
    Palette& palette = project().palettes[size_t(editor().state.currentPalette)];
    palette.entries.assign(16, 0x3303);  // one grey for every code
    showPairTab();
    std::vector<std::array<int, 3>> byCode;
    for (int i = 0; i < or_colours::twoColourEntryCount; ++i)
        byCode.push_back(drawnEntry(i));
    clickItem("OR Colors Table/Order");
    frame();
    for (int i = 0; i < or_colours::twoColourEntryCount; ++i)
        EXPECT_EQ(drawnEntry(i), byCode[size_t(i)]) << i;
}

TEST_F(OrColoursTableTest, HighlightBoxesFollowThePaintColour)
{
    showPairTab();
    const ImU32 highlight = IM_COL32(127, 127, 127, 255);
    const or_colours::TwoColourList entries = or_colours::twoColourEntries();
    // Code 1 occurs only inside pairs, 15 only as a result, and 3 as both.
    for (int code : {1, 3, 15}) {
        // Click a swatch of that code in the tab itself.
        int entryWithCode = -1, slot = 0;
        for (int i = 0; i < or_colours::twoColourEntryCount && entryWithCode < 0; ++i)
            for (int s = 0; s < 3; ++s)
                if (entries[size_t(i)].shown[size_t(s)] == code) {
                    entryWithCode = i;
                    slot = s;
                    // Leaves the inner loop only; the outer one stops because entryWithCode is no
                    // longer negative.
                    break;
                }
        ASSERT_GE(entryWithCode, 0) << code;
        clickItem(pairKey(entryWithCode, slot));
        EXPECT_EQ(editor().state.paintColourIndex, code);
        frame();
        // The two codes of a pair share one box and the result has its own. Code 3 is in 9 pairs
        // and is the result of 1 | 2, so 10 boxes and 40 vertices.
        int boxes = 0;
        for (const or_colours::TwoColourEntry& e : entries)
            boxes += (e.shown[0] == code || e.shown[1] == code) + (e.shown[2] == code);
        EXPECT_EQ(verticesInColour(orWindow(), highlight), 4 * boxes) << code;
    }
}

TEST_F(OrColoursTableTest, StaysOpenAndWorkingWithTheEditorClosed)
{
    editor().setOpen(false);
    frames(2);
    EXPECT_EQ(window("Sprite Editor")->Active, false);
    ASSERT_TRUE(orWindow()->Active);
    clickItem("OR Full#" + std::to_string(2 * 16 + 4));
    EXPECT_EQ(editor().state.paintColourIndex, 6);
}

TEST_F(OrColoursTableTest, ClosedWhenNoPaletteIsLeft)
{
    // Index 0 holds the placeholder, so a size of 1 means no real palette is left.
    project().palettes.resize(1);
    frame();
    EXPECT_FALSE(editor().orColours.open);
    frame();
    EXPECT_FALSE(orWindow()->Active);
}

TEST_F(OrColoursTableTest, APaletteWithMissingEntriesShowsThemBlack)
{
    // Only codes 0 to 3 keep a word; code 15 lies past the end and must read as word 0.
    project().palettes[size_t(editor().state.currentPalette)].entries.resize(4);
    frames(2);
    clickItem("OR Full#" + std::to_string(15 * 16 + 15));
    EXPECT_EQ(editor().state.paintColourIndex, 15);
    EXPECT_EQ(editor().state.paletteRgba(project(), 15), paletteEntryToRgba(0));
}

}  // namespace
