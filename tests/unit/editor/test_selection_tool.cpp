// The rectangle selection on a 16x16 pattern: selecting, moving partly out of
// the pattern, copy, cut, paste, delete, and the mirrors and the quarter turn
// of a selection; the exact pixels, one step each, undo back.
#include "editor/selection_tool.h"
#include "unit/editor/drawing_tool_fixture.h"

namespace {

using Rows = std::vector<std::string>;

class SelectionToolTest : public DrawingToolFixture {
protected:
    // Pads a short drawing with '.' to 16 rows of 16 cells, the form picture() is compared in. The
    // argument is a copy, so the caller's rows stay short.
    Rows full(Rows rows) const
    {
        rows.resize(16);
        for (std::string& row : rows)
            row.resize(16, '.');
        return rows;
    }

    // Presses on the first cell and releases on the second, both included. The press must fall
    // outside a selection that is still active, or the gesture moves that selection instead.
    void select(int x0, int y0, int x1, int y1) { gesture(tool, {{x0, y0}, {x1, y1}}); }

    SelectionTool tool;
};

TEST_F(SelectionToolTest, ADragSelectsTheSpannedCellsWithoutAStep)
{
    select(6, 5, 2, 1);
    EXPECT_TRUE(state.selection.activeOn(3));
    EXPECT_EQ(state.selection.box, (CellBox{2, 1, 5, 5}));
    EXPECT_FALSE(document.canUndo());
    state.currentPattern = 4;
    EXPECT_FALSE(state.selection.activeOn(4)) << "a selection belongs to its pattern";
}

// The shift is the release cell minus the press cell. The box is the selection expected
// afterwards, cut to the part still inside the pattern.
struct MoveCase {
    const char* what;
    int fromX, fromY, toX, toY;  // the press cell inside the selection and the release cell
    Rows after;
    CellBox box;
};

TEST_F(SelectionToolTest, DraggingInsideMovesThePixelsAndClearsThoseLeftBehind)
{
    const Rows start = {"", ".###", ".#.#", ".###", "", "#"};
    const MoveCase cases[] = {
        {"right and down", 2, 1, 5, 3, {"", "", "", "....###", "....#.#", "#...###"}, CellBox{4, 3, 3, 3}},
        {"partly out on the right", 2, 1, 15, 1, {"", "..............##", "..............#.", "..............##", "", "#"},
         CellBox{14, 1, 2, 3}},
        {"partly out at the top", 2, 3, 2, 0, {".###", "", "", "", "", "#"}, CellBox{1, 0, 3, 1}},
        {"back where it was", 3, 3, 3, 3, {"", ".###", ".#.#", ".###", "", "#"}, CellBox{1, 1, 3, 3}},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs an empty undo history, and the old selection must go, or the press at
        // (1, 1) could fall inside it.
        document.newProject();
        state.selection.drop();
        setPicture(start);
        const SpritePattern before = pattern();
        select(1, 1, 3, 3);
        // The drag passes through (4, 4), so the last case really leaves its place and comes back.
        // Only the press and release cells may decide the result.
        gesture(tool, {{c.fromX, c.fromY}, {4, 4}, {c.toX, c.toY}});
        EXPECT_EQ(picture(), full(c.after));
        EXPECT_EQ(state.selection.box, c.box) << "the selection follows its pixels";
        if (c.fromX == c.toX && c.fromY == c.toY)
            EXPECT_FALSE(document.canUndo()) << "a move that ends where it began stores nothing";
        else
            expectOneStepUndoneTo("Move Selection", before);
    }
}

TEST_F(SelectionToolTest, APressOutsideTheSelectionStartsANewOne)
{
    setPicture({"##"});
    select(0, 0, 1, 0);
    gesture(tool, {{5, 5}, {7, 6}});
    EXPECT_EQ(state.selection.box, (CellBox{5, 5, 3, 2}));
    EXPECT_EQ(picture(), full({"##"}));
    EXPECT_FALSE(document.canUndo());
}

TEST_F(SelectionToolTest, CopyThenPasteLandsAtTheSelectionOrTheTopLeft)
{
    setPicture({"", "", "..##", "..#."});
    select(2, 2, 3, 3);
    ASSERT_TRUE(tool.copy(context));
    EXPECT_FALSE(document.canUndo()) << "a copy stores nothing";

    // Without a selection the paste lands at the top left and becomes the selection.
    state.selection.drop();
    const SpritePattern before = pattern();
    ASSERT_TRUE(tool.paste(context));
    EXPECT_EQ(picture(), full({"##", "#.", "..##", "..#."}));
    EXPECT_EQ(state.selection.box, (CellBox{0, 0, 2, 2}));
    expectOneStepUndoneTo("Paste Selection", before);

    // At a selection's top left, clipped by the pattern's edge; the pasted
    // block is opaque: its clear cell clears.
    project.patterns[3].setPixel(15, 15, 1);
    select(14, 14, 15, 15);
    ASSERT_TRUE(tool.paste(context));
    // The first paste has been undone by now, so the top two lines are empty again.
    Rows expected = full({"", "", "..##", "..#."});
    // Three cells of the block are set. The fourth, (15, 15), stays '.' here although it was set
    // before the paste.
    expected[14][14] = expected[14][15] = expected[15][14] = '#';
    EXPECT_EQ(picture(), expected);
    EXPECT_EQ(state.selection.box, (CellBox{14, 14, 2, 2}));

    // Then it can be dragged like any selection.
    gesture(tool, {{14, 15}, {9, 15}});
    // The drag goes from column 14 to 9 on the same line, so the block moves 5 to the left, from
    // columns 14 and 15 to 9 and 10.
    expected[14][14] = expected[14][15] = expected[15][14] = '.';
    expected[14][9] = expected[14][10] = expected[15][9] = '#';
    EXPECT_EQ(picture(), expected);
    EXPECT_EQ(document.undoName(), "Move Selection");
}

TEST_F(SelectionToolTest, CutAndDeleteClearTheSelectionOnlyCutKeepsIt)
{
    setPicture({"####", "####"});
    select(1, 0, 2, 1);
    const SpritePattern before = pattern();
    ASSERT_TRUE(tool.cut(context));
    EXPECT_EQ(picture(), full({"#..#", "#..#"}));
    expectOneStepUndoneTo("Cut Selection", before);
    ASSERT_TRUE(tool.paste(context));
    EXPECT_EQ(picture(), full({"####", "####"}));

    select(0, 1, 3, 1);
    ASSERT_TRUE(tool.erase(context));
    EXPECT_EQ(picture(), full({"####"}));
    EXPECT_EQ(document.undoName(), "Delete Selection");
}

TEST_F(SelectionToolTest, WithoutASelectionTheKeysDoNothing)
{
    setPicture({"##"});
    EXPECT_FALSE(tool.copy(context));
    EXPECT_FALSE(tool.cut(context));
    EXPECT_FALSE(tool.erase(context));
    EXPECT_FALSE(tool.paste(context)) << "nothing copied yet";
    // Each call reports false when there is nothing to act on, and none of them may leave an undo
    // step.
    EXPECT_FALSE(selection_edits::transform(context, "FLIP V", pattern_selection::flippedVertical));
    EXPECT_EQ(picture(), full({"##"}));
    EXPECT_FALSE(document.canUndo());
}

// A transform takes a block and returns a new one, whose width and height may differ, so the
// expected box is given along with the pixels.
struct TransformCase {
    const char* step;
    PixelBlock (*transform)(const PixelBlock&);
    Rows after;
    CellBox box;
};

TEST_F(SelectionToolTest, FlipsAndTheQuarterTurnActOnTheSelectionOnly)
{
    // A 3x2 block at (1, 1) beside pixels the transforms must leave.
    const Rows start = {"#....#", ".##.", ".#..", "", "", "#"};
    // The block reads "##." over "#..". Turned right, each column read from the bottom up becomes
    // a line: "##", ".#", "..". The top left stays at (1, 1) while the box changes from 3x2 to
    // 2x3.
    const TransformCase cases[] = {
        {"FLIP V", pattern_selection::flippedVertical, {"#....#", ".#..", ".##.", "", "", "#"}, CellBox{1, 1, 3, 2}},
        {"FLIP H", pattern_selection::flippedHorizontal, {"#....#", "..##", "...#", "", "", "#"}, CellBox{1, 1, 3, 2}},
        {"RT", pattern_selection::rotatedRight, {"#....#", ".##", "..#", "...", "", "#"}, CellBox{1, 1, 2, 3}},
    };
    for (const TransformCase& c : cases) {
        SCOPED_TRACE(c.step);
        document.newProject();
        state.selection.drop();
        setPicture(start);
        const SpritePattern before = pattern();
        select(1, 1, 3, 2);
        ASSERT_TRUE(selection_edits::transform(context, c.step, c.transform));
        EXPECT_EQ(picture(), full(c.after));
        EXPECT_EQ(state.selection.box, c.box);
        expectOneStepUndoneTo(c.step, before);
    }
}

TEST_F(SelectionToolTest, AQuarterTurnAtTheEdgeDropsWhatFallsOutside)
{
    setPicture({"", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "..############.."});
    select(2, 15, 13, 15);
    ASSERT_TRUE(selection_edits::transform(context, "RT", pattern_selection::rotatedRight));
    EXPECT_EQ(picture(), full({"", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "..#"}));
    EXPECT_EQ(state.selection.box, (CellBox{2, 15, 1, 1}));
}

TEST_F(SelectionToolTest, ThePreviewOfAMoveShowsThePixelsWhereTheyWouldLand)
{
    setPicture({"#"});
    select(0, 0, 0, 0);
    // Press, drag and release are called one at a time here, because the preview has to be looked
    // at while the drag is still under way.
    tool.press(context, CellEvent{0, 0, true, false});
    tool.drag(context, CellEvent{3, 2, true, false});
    std::vector<PreviewCell> cells;
    tool.hoverPreview(context, 3, 2, cells);
    bool landed = false;
    for (const PreviewCell& cell : cells)
        landed = landed || (cell.x == 3 && cell.y == 2 && cell.fill == state.lineRgba(document.project(), pattern(), 2));
    EXPECT_TRUE(landed);
    EXPECT_EQ(picture(), full({"#"})) << "nothing moves before the release";
    // The release is what writes the move into the pattern.
    tool.release(context);
    EXPECT_EQ(picture(), full({"", "", "...#"}));
}

}  // namespace
