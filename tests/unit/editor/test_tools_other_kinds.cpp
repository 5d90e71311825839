// The drawing tools in 8x8 and sprite mode 1 projects. In 8x8 a pattern is the
// record's top-left 8x8 pixels: every tool, its mirrors and the selection
// stay inside them, and the rest of the record stays blank. In sprite mode 1
// a pattern has one colour: drawing sets pixels and keeps the line colours.
#include "editor/fill_tool.h"
#include "editor/pencil_tool.h"
#include "editor/selection_tool.h"
#include "editor/shape_tool.h"
#include "unit/editor/drawing_tool_fixture.h"

namespace {

using Rows = std::vector<std::string>;

// 16 rows of 16: what the whole record holds.
Rows record(Rows rows)
{
    // The rows added here are empty strings, which the loop then pads to 16 clear cells along with
    // the short ones. Expected pictures can therefore list just the rows and columns that matter.
    rows.resize(16);
    for (std::string& row : rows)
        row.resize(16, '.');
    return rows;
}

// Runs the fixture with a sprite mode 2 project whose patterns are 8 cells wide and high.
class Tools8x8Test : public DrawingToolFixture {
protected:
    void SetUp() override
    {
        // Google Test calls only the most derived SetUp, so the base fixture has to be set up
        // explicitly, before its project is changed.
        DrawingToolFixture::SetUp();
        project.spriteKind = SpriteKind{2, 8, false};
        document.keepBankSize();
    }
};

// Each row starts a new project and compares all 16x16 cells of the record, so a pixel written
// outside the corner fails the test. Mirrors reflect about the 8x8 middle: x becomes 7 - x, and
// rows 1 and 2 of the rectangle become 6 and 5.
TEST_F(Tools8x8Test, ToolsAndTheirMirrorsStayInsideTheEightByEightCorner)
{
    PencilTool pencil;
    FillTool fill;
    ShapeTool line{Shape::Line};
    ShapeTool rectangle{Shape::Rectangle};
    struct Row {
        const char* what;
        bool mirrorVertical, mirrorHorizontal;
        Rows start;
        // A reference, so the rows share the tools declared above, which must outlive them.
        DrawingTool& tool;
        std::vector<std::pair<int, int>> cells;
        Rows expected;
    };
    const Row rows[] = {
        {"a pencil dot mirrored both ways lands in the four corners of 8x8", true, true, {}, pencil, {{0, 0}},
         {"#......#", "", "", "", "", "", "", "#......#"}},
        {"a pencil dot at the bottom-right cell", false, false, {}, pencil, {{7, 7}},
         {"", "", "", "", "", "", "", ".......#"}},
        {"a fill of a blank pattern fills the 64 pixels and no more", false, false, {}, fill, {{3, 4}},
         {"########", "########", "########", "########", "########", "########", "########", "########"}},
        {"a fill stops at the corner's right edge, not the record's", false, false,
         {"...#", "...#", "...#", "...#", "...#", "...#", "...#", "...#"}, fill, {{5, 0}},
         {"...#####", "...#####", "...#####", "...#####", "...#####", "...#####", "...#####", "...#####"}},
        {"a line mirrored left to right crosses the 8x8 middle", true, false, {}, line, {{0, 0}, {7, 7}},
         {"#......#", ".#....#.", "..#..#..", "...##...", "...##...", "..#..#..", ".#....#.", "#......#"}},
        {"a rectangle mirrored top to bottom", false, true, {}, rectangle, {{1, 1}, {2, 2}},
         {"", ".##", ".##", "", "", ".##", ".##", ""}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        document.newProject();
        // The new project does not keep the 8x8 kind chosen in SetUp, so it is set again before
        // the picture is drawn.
        project.spriteKind = SpriteKind{2, 8, false};
        document.keepBankSize();
        setPicture(row.start);
        state.mirrorVertical = row.mirrorVertical;
        state.mirrorHorizontal = row.mirrorHorizontal;
        gesture(row.tool, row.cells);
        EXPECT_EQ(picture(), record(row.expected));
    }
}

TEST_F(Tools8x8Test, ASelectionMovedPastTheCornerDropsWhatLeavesIt)
{
    SelectionTool tool;
    setPicture({"", "....####", "....#..#"});
    // With no selection yet this drag makes one. The next drag starts inside the box and so moves
    // it.
    gesture(tool, {{4, 1}, {7, 2}});
    ASSERT_EQ(state.selection.box, (CellBox{4, 1, 4, 2}));
    // The canvas sends cells inside the pattern; a move to its last column
    // carries the selection 3 cells right.
    gesture(tool, {{4, 1}, {7, 1}});
    // Moved 3 to the right, the pixels in columns 4 to 7 would land in 7 to 10. Only the one from
    // column 4 stays on each line, and the box shrinks from 4 columns to 1.
    EXPECT_EQ(picture(), record({"", ".......#", ".......#"}));
    EXPECT_EQ(state.selection.box, (CellBox{7, 1, 1, 2})) << "the selection keeps to the corner";

    ASSERT_TRUE(tool.copy(context));
    ASSERT_EQ(tool.clipboard().height, 2);
    state.selection.drop();
    ASSERT_TRUE(tool.paste(context));
    EXPECT_EQ(picture(), record({"#", "#......#", ".......#"})) << "a paste without a selection lands at the top left";
    // The paste starts at the selection's top left cell. The clipboard is 1x2, so from 7,7 its
    // second pixel would land on row 8.
    state.selection = PatternSelection{CellBox{7, 7, 1, 1}, state.currentPattern};
    ASSERT_TRUE(tool.paste(context));
    EXPECT_EQ(picture(), record({"#", "#......#", ".......#", "", "", "", "", ".......#"}))
        << "the pasted pixel past the last line is dropped";
    EXPECT_EQ(state.selection.box, (CellBox{7, 7, 1, 1}));
}

TEST_F(Tools8x8Test, ASelectionMadeOnSixteenBySixteenIsCutToTheCorner)
{
    SelectionTool tool;
    setPicture({"#######", "#######"});
    // The box runs to column 15, as it could on a 16x16 pattern. Flipping sends the set columns 4,
    // 5 and 6 to 15, 14 and 13, all outside the corner, so columns 4 to 7 end up clear.
    state.selection = PatternSelection{CellBox{4, 0, 12, 2}, state.currentPattern};
    ASSERT_TRUE(selection_edits::transform(context, "FLIP H", pattern_selection::flippedHorizontal));
    // The block taken is the corner's 4 columns of the box (and 8 clear ones
    // past it, read clear), mirrored into the box, written back inside the corner.
    EXPECT_EQ(picture(), record({"####", "####"}));
    EXPECT_EQ(state.selection.box, (CellBox{4, 0, 4, 2}));
}

class ToolsMode1Test : public DrawingToolFixture {
protected:
    void SetUp() override
    {
        DrawingToolFixture::SetUp();
        project.spriteKind = SpriteKind{1, 16, false};
        // One sprite with one layer, which shows pattern 3, the pattern the fixture edits, in
        // colour 9.
        project.spritesGFX = {{"A", {{0, 0, 3, true, 9}}}};
        state.currentGfx = 0;
        state.currentLayer = 0;
    }
};

TEST_F(ToolsMode1Test, DrawingSetsPixelsAndKeepsTheLineColours)
{
    // Every line gets the same colour first, so a stroke that wrote its paint colour to any line
    // it touches (5, 9 and 10) would show up below.
    project.patterns[3].lineColour.fill(4);
    PencilTool pencil;
    gesture(pencil, {{2, 5}, {3, 5}});
    ShapeTool rectangle{Shape::Rectangle};
    gesture(rectangle, {{0, 9}, {1, 10}});
    EXPECT_EQ(picture(), record({"", "", "", "", "", "..##", "", "", "", "##", "##"}));
    for (size_t y = 0; y < 16; ++y)
        EXPECT_EQ(pattern().lineColour[y], 4) << "line " << y << " took the paint colour";
}

TEST_F(ToolsMode1Test, ThePreviewShowsTheLayerColourOrWhite)
{
    // What the current layer shows and the colour code the canvas should use. The layer's own
    // colour counts only when the layer shows the edited pattern and the colour is not 0;
    // otherwise the single fallback code is used.
    struct Row {
        const char* what;
        int layerPattern;
        int layerColour;
        int shownCode;
    } rows[] = {
        {"the current layer shows the pattern", 3, 9, 9},
        {"the current layer shows another pattern", 4, 9, EditorState::singleColourCode},
        {"the layer's colour is transparent", 3, 0, EditorState::singleColourCode},
    };
    PencilTool pencil;
    std::vector<PreviewCell> cells;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        project.spritesGFX[0].layers[0].pattern = row.layerPattern;
        project.spritesGFX[0].layers[0].colour = row.layerColour;
        EXPECT_EQ(state.canvasCode(project), row.shownCode);
        pencil.hoverPreview(context, 1, 1, cells);
        ASSERT_EQ(cells.size(), 1u);
        EXPECT_EQ(cells[0].fill, state.paletteRgba(project, row.shownCode));
        // The state still holds a paint colour in mode 1, so the preview has to take its fill from
        // the canvas code instead.
        EXPECT_NE(cells[0].fill, state.paintColour) << "not the paint colour of mode 2";
    }
}

}  // namespace
