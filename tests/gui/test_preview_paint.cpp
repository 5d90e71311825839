// Paint mode of the Sprite GFX preview through the editor: the toggle and its
// key, a line dragged on the preview in the paint colour, one undo step.
#include <algorithm>

#include "gui/sprite_gfx_fixture.h"
#include "msx/exact_composition.h"

namespace {

// Relies on the letter keys being numbered in alphabetical order; P comes 15 after A.
constexpr int keyP = keys::A + ('P' - 'A');

class PreviewPaintTest : public SpriteGfxTest {
protected:
    PreviewPanel& panel() { return editor().preview; }

    // The screen centre of sprite-space pixel (x, y) in the preview.
    ImVec2 pixelCentre(int x, int y)
    {
        // The content's start moves with the window's scrolling, so the result stays right in a
        // scrolled preview. With no offset and a side of 4, x = 3 lies (3 + 0.5) * 4 = 14 from it.
        const ImVec2 origin = preview()->DC.CursorStartPos;
        const float z = panel().pixelSide();
        return ImVec2(origin.x + (float(x) - panel().offsetX + 0.5f) * z,
                      origin.y + (float(y) - panel().offsetY + 0.5f) * z);
    }
};

TEST_F(PreviewPaintTest, TheToggleAndKeyPSwitchPaintModeWhichShowsTheExactPicture)
{
    addGfx();
    frames(2);
    EXPECT_FALSE(panel().paint);
    clickItem("Paint");
    EXPECT_TRUE(panel().paint);
    frame();
    EXPECT_TRUE(panel().exact) << "paint mode shows the chip's own picture";
    // The pointer has to be over the editor for P to count.
    moveMouse(cellCentre(4, 4));
    pressKey(keyP);
    EXPECT_FALSE(panel().paint);
    // Paint mode is already off here, so a P that was wrongly taken would switch it on and fail
    // the check.
    moveMouse(ImVec2(1900, 1070));
    pressKey(keyP);
    EXPECT_FALSE(panel().paint) << "away from the editor P is not the preview's";
}

TEST_F(PreviewPaintTest, ALineDraggedOnThePreviewIsPaintedAsOneStep)
{
    addGfx();
    clickItem("Paint");
    clickItem("Lin");
    editor().state.paintColourIndex = 7;
    frames(2);
    const size_t steps = program->document.steps().undoCount();
    // A copy, because painting may change the layers while the coordinates below must stay put.
    const SpriteLayer layer = currentGfx().layers.at(0);
    const int x0 = layer.x + 1, y = layer.y + 2;
    // Three frames with the button held make one drag; the release ends it. The pointer stops at
    // only three pixels, but the line must fill all seven from x0 to x0 + 6.
    frameWithMouse(pixelCentre(x0, y), true);
    frameWithMouse(pixelCentre(x0 + 3, y), true);
    frameWithMouse(pixelCentre(x0 + 6, y), true);
    releaseMouse();
    std::vector<int> codes;
    composeExactCodes(currentGfx(), project().patterns, codes);
    // The codes are stored column by column, 256 to a column: pixel (10, 5) is at 10 * 256 + 5 =
    // 2565.
    for (int x = x0; x <= x0 + 6; ++x)
        EXPECT_EQ(codes[size_t(x) * 256 + size_t(y)], 7) << x;
    // -1 means that no sprite pixel is drawn, so the line ends where the drag did.
    EXPECT_EQ(codes[size_t(x0 + 7) * 256 + size_t(y)], -1);
    EXPECT_EQ(program->document.steps().undoCount(), steps + 1);
    EXPECT_EQ(program->document.undoName(), "Paint Sprite GFX");
}

TEST_F(PreviewPaintTest, FillingAllOfSpriteSpaceShowsItsPreviewAndIsRefused)
{
    addGfx();
    // At this zoom pixel (200, 200) can be reached with the mouse.
    clickItem("x1");
    clickItem("Paint");
    clickItem("Fil");
    editor().state.paintColourIndex = 7;
    frames(2);
    const std::vector<SpriteLayer> layers = currentGfx().layers;
    const size_t steps = program->document.steps().undoCount();
    // The whole transparent area, held for a few frames: its preview is drawn in runs.
    frameWithMouse(pixelCentre(200, 200), true);
    frameWithMouse(pixelCentre(200, 200), true);
    // Shows that the stroke really began, so the unchanged layers below come from a refusal and
    // not from a press that missed.
    ASSERT_TRUE(panel().painter().painting());
    releaseMouse();
    EXPECT_EQ(currentGfx().layers, layers);
    EXPECT_EQ(program->document.steps().undoCount(), steps);
    EXPECT_NE(panel().painter().refusal().find("planes needed"), std::string::npos) << panel().painter().refusal();
    EXPECT_TRUE(drawnNow("Paint Refusal"));
}

// In sprite mode 1 each colour of a cell is a plane of its own, the layer
// carrying the colour; a fifth colour on a line is refused with the reason.
TEST_F(PreviewPaintTest, InASpriteModeOneProjectEachDotIsAStepAndAFifthColourOnALineIsRefused)
{
    // Sprite mode 1, 16x16, not magnified.
    project().spriteKind = {1, 16, false};
    program->document.keepBankSize();
    addGfx();
    clickItem("Paint");
    clickItem("Pen");
    frames(2);
    const SpriteLayer layer = currentGfx().layers.at(0);
    const int x0 = layer.x + 2, y = layer.y + 3;
    const size_t steps = program->document.steps().undoCount();
    std::vector<int> codes;
    // Puts colours 2 to 5 side by side on one line, at x0 + 2 to x0 + 5. Each release is a step of
    // its own, so the count is steps + 1 after colour 2 and steps + 4 after colour 5.
    for (int code = 2; code <= 5; ++code) {
        editor().state.paintColourIndex = code;
        frameWithMouse(pixelCentre(x0 + code, y), true);
        releaseMouse();
        ASSERT_TRUE(panel().painter().refusal().empty()) << panel().painter().refusal();
        EXPECT_EQ(program->document.steps().undoCount(), steps + size_t(code - 1));
        EXPECT_EQ(program->document.undoName(), "Paint Sprite GFX");
    }
    // The project no longer has the default sprite kind, so its geometry is passed along.
    composeExactCodes(currentGfx(), project().patterns, codes, geometryOf(project()));
    for (int code = 2; code <= 5; ++code)
        EXPECT_EQ(codes[size_t(x0 + code) * 256 + size_t(y)], code);
    std::vector<int> colours;
    for (const SpriteLayer& l : currentGfx().layers)
        colours.push_back(l.colour);
    // Sorted because the order of the planes does not matter here, only that each colour has
    // exactly one.
    std::sort(colours.begin(), colours.end());
    EXPECT_EQ(colours, (std::vector<int>{2, 3, 4, 5})) << "one single-colour plane per colour";

    // A stroke can touch both the layers and the pattern bank, so both are copied to show that the
    // refused one changes neither.
    const std::vector<SpriteLayer> layers = currentGfx().layers;
    const std::vector<SpritePattern> bank = project().patterns;
    // Colours 2 to 5 already take the four sprites mode 1 shows on a line; colour 6 would be the
    // fifth.
    editor().state.paintColourIndex = 6;
    frameWithMouse(pixelCentre(x0 + 6, y), true);
    releaseMouse();
    EXPECT_EQ(currentGfx().layers, layers);
    EXPECT_EQ(project().patterns, bank);
    EXPECT_EQ(program->document.steps().undoCount(), steps + 4);
    EXPECT_NE(panel().painter().refusal().find("5 sprites needed, sprite mode 1 shows 4"), std::string::npos)
        << panel().painter().refusal();
    EXPECT_TRUE(drawnNow("Paint Refusal"));
}

}  // namespace
