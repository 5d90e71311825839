/*
 * Checks how filled cells become horizontal runs of one colour, and which cells a scrolled, zoomed
 * view shows. Cells turns readable x, y, colour entries into the index list and the colour lookup
 * that the builder is given; runsOf builds with them and counts the lookups. Expected runs hold x,
 * y, length and colour, ordered by line and then from left to right.
 */
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "msx/composition.h"
#include "msx/preview_runs.h"

namespace {

// Filled cells and their colours, from "x,y=colour" entries.
struct Cells {
    std::vector<int32_t> filled;
    std::map<int32_t, uint32_t> colours;
    Cells(std::initializer_list<std::array<int, 3>> cells)
    {
        for (const auto& [x, y, colour] : cells) {
            filled.push_back(stackIndex(x, y));
            colours[stackIndex(x, y)] = uint32_t(colour);
        }
    }
};

// Returns a copy, because build hands back a reference and the builder ends with this call.
std::vector<ColourRun> runsOf(const Cells& cells, CellWindow window, int* asked = nullptr)
{
    PreviewRuns builder;
    int count = 0;
    const std::vector<ColourRun>& runs = builder.build(cells.filled, window, [&](int32_t cell) {
        ++count;
        // at() throws for a cell that was not filled, so a wrong lookup fails the test.
        return cells.colours.at(cell);
    });
    if (asked != nullptr)
        *asked = count;
    return runs;
}

// The ends are exclusive: 256 takes in cell 255.
constexpr CellWindow everything{0, 0, 256, 256};

}  // namespace

TEST(PreviewRuns, NeighboursOfOneColourOnALineAreOneRun)
{
    struct Case {
        const char* name;
        Cells cells;
        std::vector<ColourRun> runs;
    };
    const Case cases[] = {
        {"nothing", {}, {}},
        {"one cell", {{5, 7, 3}}, {{5, 7, 1, 3}}},
        {"a line of one colour, filled in any order", {{3, 0, 9}, {1, 0, 9}, {2, 0, 9}}, {{1, 0, 3, 9}}},
        {"a colour change splits", {{1, 0, 9}, {2, 0, 9}, {3, 0, 4}}, {{1, 0, 2, 9}, {3, 0, 1, 4}}},
        {"a gap splits", {{1, 0, 9}, {3, 0, 9}}, {{1, 0, 1, 9}, {3, 0, 1, 9}}},
        {"lines are apart, top first", {{0, 1, 9}, {0, 0, 9}}, {{0, 0, 1, 9}, {0, 1, 1, 9}}},
        {"across a 64-cell word", {{63, 2, 1}, {64, 2, 1}, {65, 2, 1}}, {{63, 2, 3, 1}}},
        {"the right edge", {{254, 255, 6}, {255, 255, 6}}, {{254, 255, 2, 6}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(runsOf(c.cells, everything), c.runs) << c.name;
}

TEST(PreviewRuns, OnlyCellsInTheWindowAreDrawnOrColoured)
{
    const Cells cells{{9, 10, 1}, {10, 10, 1}, {11, 10, 1}, {12, 10, 1}, {10, 9, 2}, {10, 14, 2}, {200, 10, 3}};
    int asked = 0;
    EXPECT_EQ(runsOf(cells, CellWindow{10, 10, 12, 14}, &asked), (std::vector<ColourRun>{{10, 10, 2, 1}}));
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(runsOf(cells, CellWindow{0, 0, 0, 0}, &asked).empty());
    EXPECT_EQ(asked, 0);
}

// A builder used again forgets the cells of its last call.
TEST(PreviewRuns, ReusedBuilderStartsFromNothing)
{
    PreviewRuns builder;
    // Both sets share a line and a colour, so leftovers would show as {4, 4, 3, 1}.
    const Cells first{{4, 4, 1}, {5, 4, 1}}, second{{6, 4, 1}};
    const auto colour = [](int32_t) { return 1u; };
    EXPECT_EQ(builder.build(first.filled, everything, colour).size(), 1u);
    EXPECT_EQ(builder.build(second.filled, CellWindow{0, 4, 256, 5}, colour),
              (std::vector<ColourRun>{{6, 4, 1, 1}}));
}

TEST(PreviewRuns, VisibleCellsAreThoseAnyPartOfWhichShows)
{
    struct Case {
        float offsetX, offsetY;
        int zoom;
        CellWindow window;
    };
    // The end is the offset plus 256 / zoom cells, rounded up and capped at 256: 10.5 + 16 = 26.5
    // gives 27, and 250 + 128 gives 256. Zoom 0 gives the whole space.
    const Case cases[] = {
        {0, 0, 1, {0, 0, 256, 256}},       {0, 0, 16, {0, 0, 16, 16}},      {240, 240, 16, {240, 240, 256, 256}},
        {100, 50, 4, {100, 50, 164, 114}}, {10.5f, 3, 16, {10, 3, 27, 19}}, {0, 0, 0, {0, 0, 256, 256}},
        {250, 0, 2, {250, 0, 256, 128}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(visibleCells(c.offsetX, c.offsetY, c.zoom, 256.0f), c.window)
            << c.offsetX << ", " << c.offsetY << " x" << c.zoom;
}
