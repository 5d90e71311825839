/*
 * Drives the sprite editor's drawing canvas with simulated mouse and keyboard frames, then checks
 * both the pattern data and what was drawn. Drawing is checked by counting the vertices of a given
 * colour in the canvas window, four for each filled square, which works only while the colours
 * involved differ. Some results show one frame late, because a state changed during a frame
 * affects the drawing of the next, so the number of frames run before a check matters. The last
 * tests follow strokes into the document's undo steps.
 */
#include "gui/pattern_editing_fixture.h"

namespace {

class PatternCanvasTest : public PatternEditingTest {
protected:
    // Collects the text drawn in the whole editor window; the pieces follow one another without
    // spaces, hence searches such as "X:03Y:12".
    std::string positionText() { return drawnText(window("Sprite Editor")); }
    ImGuiWindow* canvasWindow() { return windowNamed("/Sprite Constructor"); }
    // Looked up at each call, so it follows the palette that is current at that moment.
    uint32_t rgbaOf(int code) { return editor().state.paletteRgba(project(), code); }
    Document& document() { return program->document; }

    // A failed ASSERT here makes the test framework skip the test body, so no test counts vertices
    // with colours that cannot be told apart.
    void SetUp() override
    {
        PatternEditingTest::SetUp();
        // Codes with distinct colours in the first preset palette.
        ASSERT_NE(rgbaOf(5), rgbaOf(9));
        ASSERT_NE(rgbaOf(2), rgbaOf(9));
        ASSERT_NE(rgbaOf(9), 0u);
    }
};

// Adds the pixel values up, which equals the number of set pixels as long as they are 0 or 1.
int setPixels(const SpritePattern& p)
{
    int count = 0;
    for (int32_t pixel : p.pixels)
        count += pixel;
    return count;
}

TEST_F(PatternCanvasTest, DraggingPaintsOneCellPerFrame)
{
    editor().state.paintColourIndex = 5;
    frameWithMouse(cellCentre(2, 3), true);
    frameWithMouse(cellCentre(3, 3), true);
    frameWithMouse(cellCentre(4, 4), true);
    frameWithMouse(cellCentre(9, 4), true);  // a jump: cells 5 to 8 are skipped
    releaseMouse();
    const SpritePattern& p = current();
    EXPECT_EQ(setPixels(p), 4);
    for (auto [x, y] : {std::pair{2, 3}, {3, 3}, {4, 4}, {9, 4}})
        EXPECT_EQ(p.pixel(x, y), 1) << x << "," << y;
    EXPECT_EQ(p.lineColour[3], 5);
    EXPECT_EQ(p.lineColour[4], 5);
    EXPECT_EQ(p.lineColour[2], 0);
    EXPECT_TRUE(project().unsaved);
}

TEST_F(PatternCanvasTest, RightButtonErasesAndKeepsTheLine)
{
    SpritePattern& p = current();
    for (int x = 0; x < 16; ++x)
        p.setPixel(x, 6, 1);
    // Colour and OR bit are given values other than the defaults, so that erasing would be caught
    // if it reset them.
    p.lineColour[6] = 2;
    p.lineOr[6] = true;
    frameWithMouse(cellCentre(4, 6), false, true);
    frameWithMouse(cellCentre(5, 6), false, true);
    releaseMouse();
    // The line began with all 16 pixels set, and two were erased.
    EXPECT_EQ(setPixels(current()), 14);
    EXPECT_EQ(current().pixel(4, 6), 0);
    EXPECT_EQ(current().pixel(5, 6), 0);
    EXPECT_EQ(current().lineColour[6], 2);
    EXPECT_TRUE(current().lineOr[6]);
    EXPECT_TRUE(project().unsaved);
}

TEST_F(PatternCanvasTest, BothButtonsHeldLeaveTheCellClear)
{
    editor().state.paintColourIndex = 9;
    // One cell starts set and the next one clear. Erasing wins in both: the first is cleared and
    // the second is not painted.
    current().setPixel(7, 7, 1);
    frameWithMouse(cellCentre(7, 7), true, true);
    frameWithMouse(cellCentre(8, 7), true, true);
    releaseMouse();
    EXPECT_EQ(current().pixel(7, 7), 0);
    EXPECT_EQ(current().pixel(8, 7), 0);
    EXPECT_EQ(setPixels(current()), 0);
}

TEST_F(PatternCanvasTest, PaintingWithColourRecoloursTheWholeLine)
{
    SpritePattern& p = current();
    p.setPixel(0, 7, 1);
    p.setPixel(15, 7, 1);
    p.lineColour[7] = 2;
    p.setPixel(0, 8, 1);
    p.lineColour[8] = 2;
    editor().state.paintColourIndex = 9;
    frameWithMouse(cellCentre(5, 7), true);
    releaseMouse();
    EXPECT_EQ(current().lineColour[7], 9);
    EXPECT_EQ(current().lineColour[8], 2);
    // Every set pixel of line 7 (three squares) is now drawn in colour 9.
    moveMouse(ImVec2(1900, 1070));
    // Pixels 0, 15 and the new 5 make three squares of four vertices. The mouse is off the canvas
    // so that the hover fill does not add four more in the paint colour.
    EXPECT_EQ(verticesInColour(canvasWindow(), rgbaOf(9)), 3 * 4);
    EXPECT_EQ(verticesInColour(canvasWindow(), rgbaOf(2)), 1 * 4);
}

TEST_F(PatternCanvasTest, DrawOnlyPatternLeavesLineColoursAlone)
{
    clickItem("PaintColor");
    ASSERT_TRUE(editor().state.drawOnlyPattern);
    current().lineColour[7] = 2;
    editor().state.paintColourIndex = 9;
    frame();
    // Hovers without a button. The line has no set pixel yet, so the four vertices counted next
    // can come only from the hover fill.
    frameWithMouse(cellCentre(5, 7), false);
    // The hover fill shows the line's own colour, not the paint colour.
    EXPECT_EQ(verticesInColour(canvasWindow(), rgbaOf(2)), 4);
    EXPECT_EQ(verticesInColour(canvasWindow(), rgbaOf(9)), 0);
    frameWithMouse(cellCentre(5, 7), true);
    releaseMouse();
    EXPECT_EQ(current().pixel(5, 7), 1);
    EXPECT_EQ(current().lineColour[7], 2);
    EXPECT_EQ(editor().state.lineRgba(project(), current(), 7), rgbaOf(2));
    EXPECT_TRUE(project().unsaved);
}

TEST_F(PatternCanvasTest, NoPaintColourYetLeftDoesNothingRightStillClears)
{
    current().setPixel(1, 1, 1);
    // Only the placeholder palette: no colour is computed, painting is off.
    project().palettes.resize(1);
    // Zero stands for no paint colour. It is set by hand because an earlier frame may already have
    // worked one out.
    editor().state.paintColour = 0;
    frameWithMouse(cellCentre(3, 3), true);
    releaseMouse();
    EXPECT_EQ(current().pixel(3, 3), 0);
    EXPECT_FALSE(project().unsaved);
    // Erasing needs no colour, so the right button must work even now.
    frameWithMouse(cellCentre(1, 1), false, true);
    releaseMouse();
    EXPECT_EQ(current().pixel(1, 1), 0);
    EXPECT_TRUE(project().unsaved);
}

TEST_F(PatternCanvasTest, LeftCtrlHidesThePatternOnlyWhileTheCanvasIsHovered)
{
    SpritePattern& p = current();
    p.setPixel(1, 1, 1);
    p.setPixel(2, 1, 1);
    p.lineColour[1] = 2;
    editor().state.paintColourIndex = 9;
    // Two set pixels, four vertices each.
    const int shown = 2 * 4;
    auto patternVertices = [&] { return verticesInColour(canvasWindow(), rgbaOf(2)); };

    // Ctrl outside the canvas changes nothing.
    setKey(keys::LeftCtrl, true);
    moveMouse(ImVec2(1900, 1070));
    frame();
    EXPECT_TRUE(editor().canvas.showPattern);
    EXPECT_EQ(patternVertices(), shown);

    // Over the canvas with Ctrl held, the pattern disappears from the next frame.
    moveMouse(cellCentre(10, 10));
    // The first move over the canvas turns showPattern off, but the picture still follows the old
    // value; the second frame is the one drawn without the pattern.
    moveMouse(cellCentre(10, 11));
    EXPECT_FALSE(editor().canvas.showPattern);
    EXPECT_EQ(patternVertices(), 0);

    // Leaving the canvas with Ctrl still held brings it back.
    moveMouse(ImVec2(1900, 1070));
    EXPECT_TRUE(editor().canvas.showPattern);
    // The flag is back after one frame, the squares one frame later.
    frame();
    EXPECT_EQ(patternVertices(), shown);

    // Releasing Ctrl over the canvas brings it back too.
    moveMouse(cellCentre(10, 10));
    EXPECT_FALSE(editor().canvas.showPattern);
    setKey(keys::LeftCtrl, false);
    frame();
    EXPECT_TRUE(editor().canvas.showPattern);
    frame();
    EXPECT_EQ(patternVertices(), shown);
}

TEST_F(PatternCanvasTest, PositionTextReadsTheHoveredCellAnd00Elsewhere)
{
    moveMouse(cellCentre(3, 12));
    EXPECT_NE(positionText().find("X:03Y:12Pattern00"), std::string::npos) << positionText();
    EXPECT_EQ(editor().state.hoverX, 3);
    EXPECT_EQ(editor().state.hoverY, 12);
    moveMouse(cellCentre(15, 15));
    EXPECT_NE(positionText().find("X:15Y:15"), std::string::npos) << positionText();

    // The second point is near the canvas but off its cells, so being close is not enough to count
    // as hovering.
    for (ImVec2 elsewhere : {ImVec2(1900, 1070), ImVec2(editor().canvas.origin.x + 245, editor().canvas.origin.y + 5)}) {
        moveMouse(elsewhere);
        EXPECT_NE(positionText().find("X:00Y:00Pattern00"), std::string::npos) << positionText();
        // The text reads 00 both for cell 0 and for no cell; the -1 in the state is what tells
        // them apart.
        EXPECT_EQ(editor().state.hoverX, -1);
        EXPECT_EQ(editor().state.hoverY, -1);
    }
}

TEST_F(PatternCanvasTest, CanvasFollowsTheCurrentPattern)
{
    pattern(12).setPixel(4, 4, 1);
    pattern(12).lineColour[4] = 5;
    frame();
    // Pattern 12 has been edited but is not current, so nothing of it may be drawn yet.
    EXPECT_EQ(verticesInColour(canvasWindow(), rgbaOf(5)), 0);
    editor().state.currentPattern = 12;
    frames(2);
    EXPECT_EQ(verticesInColour(canvasWindow(), rgbaOf(5)), 4);
    EXPECT_NE(positionText().find("Pattern12"), std::string::npos);
}

TEST_F(PatternCanvasTest, TheCanvasDrawsWithThePencilUntilAnotherToolIsChosen)
{
    // Compares addresses: the current tool is one of the canvas's own tool objects, not a copy.
    EXPECT_EQ(&editor().canvas.tool(), &editor().canvas.pencil);
    editor().state.paintColourIndex = 5;
    frame();
    frameWithMouse(cellCentre(1, 1), true);
    frameWithMouse(cellCentre(2, 1), true);
    frameWithMouse(cellCentre(3, 1), true);
    releaseMouse();
    ASSERT_EQ(setPixels(current()), 3);
    editor().canvas.chooseTool(editor().canvas.eraser);
    frameWithMouse(cellCentre(2, 1), true);
    frameWithMouse(cellCentre(3, 1), true);
    // Holding still on a cell that is already clear must neither change it again nor start another
    // step.
    frameWithMouse(cellCentre(3, 1), true);
    releaseMouse();
    EXPECT_EQ(setPixels(current()), 1) << "the eraser's left button clears";
    EXPECT_EQ(current().pixel(1, 1), 1);
    EXPECT_EQ(document().undoName(), "Erase");
    // One undo brings back both erased pixels, from 1 to 3, and uncovers the pencil's stroke as
    // the next step.
    ASSERT_TRUE(document().undo());
    EXPECT_EQ(setPixels(current()), 3) << "the eraser's stroke was one step";
    EXPECT_EQ(document().undoName(), "Paint");
}

TEST_F(PatternCanvasTest, ChoosingAToolEndsTheStrokeOfTheLast)
{
    editor().state.paintColourIndex = 5;
    frame();
    frameWithMouse(cellCentre(1, 1), true);
    frameWithMouse(cellCentre(2, 1), true);
    // The button is still down at this point. The tool change itself has to close the open step,
    // or the eraser's work would end up in the pencil's.
    editor().canvas.chooseTool(editor().canvas.eraser);
    EXPECT_FALSE(document().stepOpen());
    EXPECT_EQ(document().steps().undoCount(), 1u);
    releaseMouse();
    editor().canvas.chooseTool(editor().canvas.pencil);
}

}  // namespace
