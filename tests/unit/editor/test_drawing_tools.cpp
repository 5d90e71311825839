// The drawing tools of the pattern canvas on a document of their own, without
// a GUI: the cell events the canvas would send, and what they store.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "document/document.h"
#include "editor/drawing_tool.h"
#include "editor/editor_state.h"
#include "editor/eraser_tool.h"
#include "editor/pencil_tool.h"

namespace {

// Tools get the document and the editor state through `context`, while the checks read the stored
// pattern back from the document. A test can change `state` between strokes and the next event
// sees it.
class DrawingToolsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        document.newProject();
        // Must stay the index that pattern() reads, or the checks would look at a pattern the
        // tools do not draw on.
        state.currentPattern = 3;
        state.paintColourIndex = 7;
        // Set apart from the index: the index is what a painted line stores, while a colour of 0
        // stops the pencil from setting anything.
        state.paintColour = 0xFF00FF00u;
    }

    const SpritePattern& pattern() const { return document.project().patterns[3]; }

    // A gesture as the canvas sends it: a press on the first cell, a drag on
    // each later one (the first again, as a frame that did not move), a release.
    void stroke(DrawingTool& tool, const std::vector<std::pair<int, int>>& cells, bool left, bool right)
    {
        bool first = true;
        for (const auto& [x, y] : cells) {
            const CellEvent event{x, y, left, right};
            // The first cell gets a press and then a drag, so a one-cell stroke still sends press,
            // drag and release. A tool has to accept the same cell twice without a second step.
            if (first)
                tool.press(context, event);
            tool.drag(context, event);
            first = false;
        }
        tool.release(context);
    }

    // Adds the pixel values up, which is the number of set pixels because a pixel is stored as 0
    // or 1.
    int setCount() const
    {
        int count = 0;
        for (int32_t pixel : pattern().pixels)
            count += pixel;
        return count;
    }

    // Declared in order of use: the document is built on the project, and the context on the
    // document and the state.
    Project project;
    Document document{project};
    EditorState state;
    DrawingContext context{document, state};
};

TEST_F(DrawingToolsTest, APencilStrokeIsOneStepNamedPaint)
{
    PencilTool pencil;
    stroke(pencil, {{0, 0}, {1, 0}, {2, 1}}, true, false);
    EXPECT_EQ(pattern().pixel(0, 0), 1);
    EXPECT_EQ(pattern().pixel(1, 0), 1);
    EXPECT_EQ(pattern().pixel(2, 1), 1);
    EXPECT_EQ(setCount(), 3);
    EXPECT_EQ(pattern().lineColour[0], 7) << "the line takes the paint colour";
    EXPECT_EQ(document.steps().undoCount(), 1u);
    EXPECT_EQ(document.undoName(), "Paint");
    ASSERT_TRUE(document.undo());
    // Comparing whole patterns covers the line colours too, so the undo must also take back the 7
    // given to the line.
    EXPECT_EQ(pattern(), SpritePattern::blank()) << "one undo takes the whole stroke back";
    EXPECT_FALSE(document.canUndo());
}

TEST_F(DrawingToolsTest, APencilDragSetsEveryCellItPasses)
{
    PencilTool pencil;
    // An L of 26 different cells: 16 along row 5, then 10 down column 15 from y = 6. The corner is
    // listed once, so the number of set pixels can be compared with the length of the list.
    std::vector<std::pair<int, int>> cells;
    for (int x = 0; x < 16; ++x)
        cells.emplace_back(x, 5);
    for (int y = 6; y < 16; ++y)
        cells.emplace_back(15, y);
    stroke(pencil, cells, true, false);
    for (const auto& [x, y] : cells)
        EXPECT_EQ(pattern().pixel(x, y), 1) << x << "," << y;
    EXPECT_EQ(setCount(), int(cells.size()));
    EXPECT_EQ(document.steps().undoCount(), 1u);
}

TEST_F(DrawingToolsTest, ThePencilsRightButtonClears)
{
    PencilTool pencil;
    stroke(pencil, {{4, 4}, {5, 4}, {6, 4}}, true, false);
    // Covers two of the three cells, so the third shows that only the cells passed are cleared.
    stroke(pencil, {{4, 4}, {5, 4}}, false, true);
    EXPECT_EQ(pattern().pixel(4, 4), 0);
    EXPECT_EQ(pattern().pixel(5, 4), 0);
    EXPECT_EQ(pattern().pixel(6, 4), 1);
    EXPECT_EQ(document.steps().undoCount(), 2u);
    EXPECT_EQ(document.undoName(), "Erase");
}

TEST_F(DrawingToolsTest, ThePencilWithBothButtonsLeavesTheCellClear)
{
    PencilTool pencil;
    stroke(pencil, {{2, 2}}, true, true);
    EXPECT_EQ(pattern().pixel(2, 2), 0);
    EXPECT_EQ(pattern().lineColour[2], 7) << "the set came first and gave the line its colour";
}

TEST_F(DrawingToolsTest, ThePencilSetsNothingWithoutAPaintColour)
{
    PencilTool pencil;
    // Only the colour is cleared; the index is still 7, so it is the colour that decides whether
    // the pencil paints.
    state.paintColour = 0;
    stroke(pencil, {{1, 1}, {2, 2}}, true, false);
    EXPECT_EQ(pattern(), SpritePattern::blank());
    EXPECT_FALSE(document.canUndo()) << "no step for a stroke that changed nothing";
    EXPECT_FALSE(document.stepOpen());
}

TEST_F(DrawingToolsTest, ThePencilDrawingOnlyThePatternKeepsTheLineColour)
{
    PencilTool pencil;
    state.drawOnlyPattern = true;
    // Read from the blank pattern before the stroke, so the test does not depend on which colour a
    // new line has.
    const int32_t before = pattern().lineColour[0];
    stroke(pencil, {{3, 0}}, true, false);
    EXPECT_EQ(pattern().pixel(3, 0), 1);
    EXPECT_EQ(pattern().lineColour[0], before);
}

TEST_F(DrawingToolsTest, AnEraserStrokeClearsAndIsOneStep)
{
    PencilTool pencil;
    EraserTool eraser;
    stroke(pencil, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, true, false);
    stroke(eraser, {{1, 0}, {2, 0}}, true, false);
    EXPECT_EQ(pattern().pixel(0, 0), 1);
    EXPECT_EQ(pattern().pixel(1, 0), 0);
    EXPECT_EQ(pattern().pixel(2, 0), 0);
    EXPECT_EQ(pattern().pixel(3, 0), 1);
    EXPECT_EQ(document.steps().undoCount(), 2u);
    EXPECT_EQ(document.undoName(), "Erase");
    // Takes back the eraser's step alone: the two cleared pixels return and the pencil's four are
    // complete again.
    ASSERT_TRUE(document.undo());
    EXPECT_EQ(setCount(), 4);
    EXPECT_FALSE(document.stepOpen());
}

TEST_F(DrawingToolsTest, TheEraserIgnoresTheRightButton)
{
    PencilTool pencil;
    EraserTool eraser;
    stroke(pencil, {{0, 0}}, true, false);
    stroke(eraser, {{0, 0}}, false, true);
    EXPECT_EQ(pattern().pixel(0, 0), 1);
    // The one step is the pencil's; a stroke the eraser ignores must not add an empty one.
    EXPECT_EQ(document.steps().undoCount(), 1u);
}

TEST_F(DrawingToolsTest, TheHoverPreviewIsTheCellFramedInRed)
{
    PencilTool pencil;
    EraserTool eraser;
    // Reused for each call without clearing. The size stays 1 and ends at 0, so hoverPreview must
    // replace what the list held.
    std::vector<PreviewCell> cells;
    pencil.hoverPreview(context, 5, 6, cells);
    ASSERT_EQ(cells.size(), 1u);
    EXPECT_EQ(cells[0].x, 5);
    EXPECT_EQ(cells[0].y, 6);
    EXPECT_EQ(cells[0].fill, state.paintColour);
    EXPECT_EQ(cells[0].outline, hoverOutlineRgba);
    state.drawOnlyPattern = true;
    pencil.hoverPreview(context, 5, 6, cells);
    ASSERT_EQ(cells.size(), 1u);
    EXPECT_EQ(cells[0].fill, state.lineRgba(document.project(), pattern(), 6)) << "the line's own colour";
    eraser.hoverPreview(context, 1, 2, cells);
    ASSERT_EQ(cells.size(), 1u);
    // A fill of 0 means no colour: the eraser shows only the frame around the cell.
    EXPECT_EQ(cells[0].fill, 0u);
    EXPECT_EQ(cells[0].outline, hoverOutlineRgba);
    EXPECT_EQ(pencil.cursor(), ToolCursor::Hand);
    // An index with no pattern behind it, so the preview has to check it before reading a line
    // colour.
    state.currentPattern = 999;
    pencil.hoverPreview(context, 5, 6, cells);
    EXPECT_TRUE(cells.empty()) << "no pattern, nothing shown";
}

}  // namespace
