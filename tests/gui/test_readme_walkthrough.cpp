// The README's "Your first sprite", step by step with the mouse as a new user
// takes it: what each step says happens is what happens.
#include <gtest/gtest.h>

#include "gui/pattern_editing_fixture.h"

namespace {

class ReadmeWalkthrough : public PatternEditingTest {
protected:
    void drawRow(int y, int fromX, int toX)
    {
        for (int x = fromX; x <= toX; ++x)
            frameWithMouse(cellCentre(x, y), true);
        releaseMouse();
    }
    const SpriteGfx& gfx() { return project().spritesGFX.at(size_t(editor().state.currentGfx)); }
};

}  // namespace

TEST_F(ReadmeWalkthrough, TwoLayersOfTwoPatterns)
{
    // 1. The Sprite Editor is open with "Palette 01" current.
    EXPECT_TRUE(editor().isOpen());
    EXPECT_EQ(editor().state.currentPalette, 1);

    // 2. A colour of the palette row, then a line drawn in pattern 0.
    clickItem("Sprite Editor/Row#9");
    frame();
    EXPECT_EQ(editor().state.paintColourIndex, 9);
    drawRow(3, 2, 6);
    EXPECT_EQ(pattern(0).pixel(4, 3), 1);
    EXPECT_EQ(pattern(0).lineColour[3], 9) << "painting a line gives it the paint colour";

    // 4. ADD SPRITE GFX: pattern 0 is its first layer; Add Pattern adds the
    // current pattern (still 0) as layer 1.
    clickItem("ADD SPRITE GFX");
    frame();
    ASSERT_EQ(gfx().layers.size(), 1u);
    EXPECT_EQ(gfx().layers[0].pattern, 0);
    clickItem("Add Pattern");
    frame();
    ASSERT_EQ(gfx().layers.size(), 2u);
    EXPECT_EQ(gfx().layers[1].pattern, 0);
    EXPECT_EQ(editor().state.currentLayer, 0) << "the first layer stays the current one";

    // A click on layer 1's number makes it current; a click on pattern 1 in the
    // bank then gives layer 1 that pattern, and the canvas draws in it.
    clickItem("Layer/Number#1");
    frame();
    EXPECT_EQ(editor().state.currentLayer, 1);
    clickItem("Bank#1");
    frame();
    EXPECT_EQ(editor().state.currentPattern, 1);
    EXPECT_EQ(gfx().layers[1].pattern, 1);
    EXPECT_EQ(gfx().layers[0].pattern, 0) << "the first layer keeps pattern 0";
    drawRow(8, 1, 9);
    EXPECT_EQ(pattern(1).pixel(5, 8), 1);
    EXPECT_EQ(pattern(0).pixel(5, 8), 0);

    // 5. Ctrl+Z undoes the last stroke.
    ASSERT_TRUE(program->document.undo());
    frame();
    EXPECT_EQ(pattern(1).pixel(5, 8), 0);
}
