// The canvas's drawing tools through the editor: the tool buttons and keys,
// a shape dragged with the mouse, Alt+click, the selection's keys kept to the
// hovered canvas, and the transform buttons on a selection.
#include "gui/pattern_editing_fixture.h"

namespace {

// Works the canvas through mouse frames, key presses and button clicks, then reads the chosen
// tool, the pixels of the current pattern and the name of the undo step. The mouse position is
// part of the input, so tests move it over the canvas before they press a key that should act
// there. The helpers spread a gesture over several frames, so that the editor sees its parts one
// after another. Letter keys are counted on from A: 'L' gives keys::A + 11.
constexpr int letter(char c) { return keys::A + (c - 'A'); }

class CanvasToolsTest : public PatternEditingTest {
protected:
    PatternCanvas& canvas() { return editor().canvas; }
    Document& document() { return program->document; }

    // Presses at the first cell, passes a middle cell on the starting row and releases at the
    // last. The middle column is a whole-number mean, so {0, 0} to {3, 0} goes by way of column 1.
    void drag(std::pair<int, int> from, std::pair<int, int> to)
    {
        frameWithMouse(cellCentre(from.first, from.second), true);
        frameWithMouse(cellCentre((from.first + to.first) / 2, from.second), true);
        frameWithMouse(cellCentre(to.first, to.second), true);
        releaseMouse();
    }

    // Ctrl goes down a frame before the key and comes up after it, so the key is seen with Ctrl
    // held.
    void pressWithCtrl(int key)
    {
        setKey(keys::LeftCtrl, true);
        frame();
        pressKey(key);
        setKey(keys::LeftCtrl, false);
        frame();
    }
};

TEST_F(CanvasToolsTest, EachKeyChoosesItsToolWhileTheMouseIsOverTheEditor)
{
    struct Case {
        char key;
        DrawingTool* tool;
    };
    // The pencil comes last on purpose: the checks after the loop expect it still chosen when L is
    // ignored.
    const Case cases[] = {
        {'L', &canvas().line},   {'R', &canvas().rectangle}, {'O', &canvas().ellipse}, {'G', &canvas().fill},
        {'I', &canvas().picker}, {'M', &canvas().selection}, {'E', &canvas().eraser},  {'B', &canvas().pencil},
    };
    moveMouse(cellCentre(8, 8));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        pressKey(letter(c.key));
        EXPECT_EQ(&canvas().tool(), c.tool);
    }
    // Outside the editor, and with Ctrl held, the letters are not the canvas's.
    moveMouse(ImVec2(1900, 1070));
    pressKey(letter('L'));
    EXPECT_EQ(&canvas().tool(), &canvas().pencil);
    moveMouse(cellCentre(8, 8));
    pressWithCtrl(letter('L'));
    EXPECT_EQ(&canvas().tool(), &canvas().pencil);
}

TEST_F(CanvasToolsTest, ShiftRAndShiftOChooseTheFilledShapes)
{
    moveMouse(cellCentre(8, 8));
    setKey(keys::LeftShift, true);
    pressKey(letter('R'));
    setKey(keys::LeftShift, false);
    EXPECT_EQ(&canvas().tool(), &canvas().rectangle);
    EXPECT_TRUE(canvas().rectangle.filled);
    // The filled flag just set on the rectangle must not carry over to the ellipse.
    pressKey(letter('O'));
    EXPECT_EQ(&canvas().tool(), &canvas().ellipse);
    EXPECT_FALSE(canvas().ellipse.filled) << "O alone is the outline";
}

TEST_F(CanvasToolsTest, TheButtonsChooseToolsAndTheTogglesSetFilledAndMirrors)
{
    const std::pair<const char*, DrawingTool*> buttons[] = {
        {"Lin", &canvas().line}, {"Rec", &canvas().rectangle}, {"Ell", &canvas().ellipse}, {"Fil", &canvas().fill},
        {"Pic", &canvas().picker}, {"Sel", &canvas().selection}, {"Era", &canvas().eraser}, {"Pen", &canvas().pencil},
    };
    for (const auto& [label, tool] : buttons) {
        SCOPED_TRACE(label);
        clickItem(label);
        EXPECT_EQ(&canvas().tool(), tool);
    }
    // One toggle sets the flag of both shapes, even with the pencil chosen as it is here.
    clickItem("Filled");
    EXPECT_TRUE(canvas().rectangle.filled);
    EXPECT_TRUE(canvas().ellipse.filled);
    clickItem("Mirror |");
    clickItem("Mirror -");
    EXPECT_TRUE(editor().state.mirrorVertical);
    EXPECT_TRUE(editor().state.mirrorHorizontal);
}

TEST_F(CanvasToolsTest, ALineDraggedOnTheCanvasIsStoredAtTheReleaseAsOneStep)
{
    editor().state.paintColourIndex = 5;
    moveMouse(cellCentre(0, 0));
    pressKey(letter('L'));
    frameWithMouse(cellCentre(0, 0), true);
    // This cell lies off the diagonal, so pixels left over from an earlier stage of the drag would
    // fail the check below.
    frameWithMouse(cellCentre(9, 3), true);
    frameWithMouse(cellCentre(15, 15), true);
    EXPECT_EQ(current(), SpritePattern::blank()) << "nothing is stored while dragging";
    releaseMouse();
    for (int x = 0; x < 16; ++x)
        for (int y = 0; y < 16; ++y)
            EXPECT_EQ(current().pixel(x, y), x == y ? 1 : 0) << x << "," << y;
    EXPECT_EQ(document().undoName(), "Line");
    ASSERT_TRUE(document().undo());
    EXPECT_EQ(current(), SpritePattern::blank());
}

TEST_F(CanvasToolsTest, AltClickPicksTheLineColourWithAnyTool)
{
    // Colours belong to lines here, so a pixel that is not set can still be picked from. Row 4
    // gets 11 to differ from the paint colour 5.
    current().lineColour[4] = 11;
    editor().state.paintColourIndex = 5;
    moveMouse(cellCentre(3, 4));
    setKey(keys::LeftAlt, true);
    frameWithMouse(cellCentre(3, 4), true);
    releaseMouse();
    setKey(keys::LeftAlt, false);
    frame();
    EXPECT_EQ(editor().state.paintColourIndex, 11);
    EXPECT_EQ(current().pixel(3, 4), 0) << "the pencil did not paint";
    // The line colour was written directly, so a step in the history could only come from the
    // click.
    EXPECT_FALSE(document().canUndo());
    EXPECT_EQ(&canvas().tool(), &canvas().pencil);
}

TEST_F(CanvasToolsTest, SelectionKeysActOnlyWhileTheCanvasIsHovered)
{
    // Four pixels are set but only two get selected, which shows that the cut stops at the
    // selection's edge.
    for (int x = 0; x < 4; ++x)
        current().setPixel(x, 0, 1);
    clickItem("Sel");
    drag({0, 0}, {1, 0});
    ASSERT_TRUE(editor().state.selection.activeOn(editor().state.currentPattern));

    // Ctrl+X away from the canvas leaves the pattern.
    moveMouse(ImVec2(1900, 1070));
    pressWithCtrl(keys::X);
    EXPECT_EQ(current().pixel(0, 0), 1);

    // The mouse is over the canvas but outside the selection: the keys act on the selected cells,
    // not on the cell hovered.
    moveMouse(cellCentre(10, 10));
    pressWithCtrl(keys::X);
    EXPECT_EQ(current().pixel(0, 0), 0);
    EXPECT_EQ(current().pixel(1, 0), 0);
    EXPECT_EQ(current().pixel(2, 0), 1);
    EXPECT_EQ(document().undoName(), "Cut Selection");

    // Escape drops the selection; a paste then lands at the top left.
    pressKey(keys::Escape);
    EXPECT_FALSE(editor().state.selection.activeOn(editor().state.currentPattern));
    pressWithCtrl(keys::V);
    EXPECT_EQ(current().pixel(0, 0), 1);
    EXPECT_EQ(current().pixel(1, 0), 1);
    EXPECT_EQ(document().undoName(), "Paste Selection");

    // Escape dropped the old selection, so Delete acts on the one the paste left around its
    // pixels.
    pressKey(keys::Delete);
    EXPECT_EQ(current().pixel(0, 0), 0);
    EXPECT_EQ(document().undoName(), "Delete Selection");
}

TEST_F(CanvasToolsTest, FlipHActsOnTheSelectionWhenThereIsOne)
{
    current().setPixel(0, 0, 1);
    current().setPixel(15, 15, 1);
    clickItem("Sel");
    // Selects columns 0 to 3 of row 0. The flip turns about the selection's own middle, so column
    // 0 goes to column 3.
    drag({0, 0}, {3, 0});
    clickItem("FLIP H");
    EXPECT_EQ(current().pixel(0, 0), 0);
    EXPECT_EQ(current().pixel(3, 0), 1);
    EXPECT_EQ(current().pixel(15, 15), 1) << "outside the selection nothing moves";
    EXPECT_EQ(document().undoName(), "FLIP H");
    // The click on the button took the mouse off the canvas, and Escape needs it back there to
    // drop the selection.
    moveMouse(cellCentre(8, 8));
    pressKey(keys::Escape);
    clickItem("FLIP H");
    // Across all 16 columns x goes to 15 - x: the pixel at column 3 lands on 12, the one at 15 on
    // 0.
    EXPECT_EQ(current().pixel(12, 0), 1) << "without a selection the whole pattern flips";
    EXPECT_EQ(current().pixel(0, 15), 1);
}

}  // namespace
