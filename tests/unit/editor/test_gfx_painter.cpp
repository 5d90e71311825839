// Paint mode's gestures on a document: the tools paint in colours on the
// composed Sprite GFX, each release is one step "Paint Sprite GFX" that
// composes exactly to the painted picture, and a refusal changes nothing.
#include <gtest/gtest.h>

#include "document/document.h"
#include "editor/gfx_painter.h"
#include "msx/exact_composition.h"

namespace {

// Index of a pixel in a composed picture, stored column by column: (10, 12) is 10 * 256 + 12 =
// 2572. It has to match the order composeExactCodes writes.
size_t at(int x, int y) { return size_t(x) * 256 + size_t(y); }

class GfxPainterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        document.newProject();
        // Added through the document, so every test starts with one step on the undo list.
        document.editGfxList("Add", 0, [](std::vector<SpriteGfx>& list) { list.push_back(SpriteGfx{"Painted", {}}); });
        state.currentGfx = 0;
        state.paintColourIndex = 6;
        // The paint colour is looked up from the index and the project, so this comes after both
        // are set.
        state.refreshPaintColour(document.project());
    }

    // Composes the stored project afresh with the exact rules, independent of any picture the
    // painter holds. A pixel where nothing shows is -1.
    std::vector<int> shown() const
    {
        std::vector<int> codes;
        composeExactCodes(document.project().spritesGFX[0], document.project().patterns, codes);
        return codes;
    }

    // Sends exactly one button, the right one when `left` is false. `cells` must not be empty, as
    // its first entry is the press; that cell is then dragged over once more before the release
    // stores the result.
    void gesture(PaintTool tool, std::vector<std::pair<int, int>> cells, bool left = true, bool filled = false)
    {
        painter.press(document, state, tool, filled, {cells[0].first, cells[0].second, left, !left, false});
        for (const auto& [x, y] : cells)
            painter.drag(state, x, y, false);
        painter.release(document, state);
    }

    Project project;
    Document document{project};
    EditorState state;
    GfxPainter painter;
};

TEST_F(GfxPainterTest, ALineInColoursIsOneStepThatComposesExactly)
{
    // Taken before the gesture, as the undo at the end has to bring back exactly this picture.
    const std::vector<int> before = shown();
    gesture(PaintTool::Line, {{10, 10}, {40, 12}});
    const std::vector<int> codes = shown();
    // The line is 31 pixels wide and drops by only 2, so it has one pixel in each column. Counting
    // per column checks this without fixing where the line steps down.
    for (int x = 10; x <= 40; ++x) {
        int onColumn = 0;
        for (int y = 0; y < 256; ++y)
            onColumn += codes[at(x, y)] == 6;
        EXPECT_EQ(onColumn, 1) << "column " << x;
    }
    EXPECT_EQ(codes[at(10, 10)], 6);
    EXPECT_EQ(codes[at(40, 12)], 6);
    EXPECT_EQ(codes[at(41, 12)], -1);
    EXPECT_EQ(document.undoName(), "Paint Sprite GFX");
    // 31 pixels cannot fit in one 16-pixel layer.
    EXPECT_GE(document.project().spritesGFX[0].layers.size(), 2u) << "the line crosses a cell border";
    ASSERT_TRUE(document.undo());
    EXPECT_EQ(shown(), before);
    EXPECT_TRUE(document.project().spritesGFX[0].layers.empty());
}

TEST_F(GfxPainterTest, AFilledRectangleThenAFillAndTheRightButtonClears)
{
    // Both corners are included, which gives 20 by 10 pixels. At more than 16 wide it takes
    // several layers, so the fill that follows has to spread over the composed picture and not
    // stop at a layer's edge.
    gesture(PaintTool::Rectangle, {{0, 0}, {19, 9}}, true, true);
    state.paintColourIndex = 9;
    gesture(PaintTool::Fill, {{5, 5}});
    std::vector<int> codes = shown();
    for (int x = 0; x < 20; ++x)
        for (int y = 0; y < 10; ++y)
            ASSERT_EQ(codes[at(x, y)], 9) << x << "," << y;
    EXPECT_EQ(codes[at(20, 0)], -1);
    // Passing false for `left` presses the right button. The cleared pixels must show nothing, -1,
    // instead of being painted in some colour.
    gesture(PaintTool::Pencil, {{3, 3}, {4, 3}}, false);
    codes = shown();
    EXPECT_EQ(codes[at(3, 3)], -1);
    EXPECT_EQ(codes[at(4, 3)], -1);
    EXPECT_EQ(codes[at(5, 3)], 9);
}

TEST_F(GfxPainterTest, MirrorsGoThroughTheMiddleOfTheSpriteGfxBox)
{
    gesture(PaintTool::Rectangle, {{16, 16}, {47, 31}}, true, true);  // the box: 16-47 by 16-31
    state.paintColourIndex = 3;
    state.mirrorVertical = true;
    gesture(PaintTool::Pencil, {{18, 20}});
    const std::vector<int> codes = shown();
    EXPECT_EQ(codes[at(18, 20)], 3);
    // The box spans x = 16 to 47, so a column x mirrors to 16 + 47 - x, here 63 - 18 = 45.
    EXPECT_EQ(codes[at(16 + 47 - 18, 20)], 3);
    EXPECT_EQ(codes[at(19, 20)], 6);
}

TEST_F(GfxPainterTest, ThePickerTakesTheComposedColour)
{
    gesture(PaintTool::Rectangle, {{0, 0}, {3, 3}}, true, true);
    // Moved away from 6 first, so that reading 6 afterwards proves the picker set it.
    state.paintColourIndex = 1;
    gesture(PaintTool::Picker, {{2, 2}});
    EXPECT_EQ(state.paintColourIndex, 6);
    gesture(PaintTool::Picker, {{100, 100}});
    EXPECT_EQ(state.paintColourIndex, 0) << "nothing shown picks transparent";
}

TEST_F(GfxPainterTest, ARefusedGestureChangesNothingAndSaysWhy)
{
    // Eight colours side by side on one line take the eight planes the chip shows.
    for (int code = 1; code <= 8; ++code) {
        state.paintColourIndex = code;
        // Each colour gets four pixels in a 16-pixel cell of its own, from x = 16-19 up to
        // 128-131. The cell at x = 0 stays free for the ninth colour.
        gesture(PaintTool::Line, {{code * 16, 50}, {code * 16 + 3, 50}});
        ASSERT_TRUE(painter.refusal().empty()) << painter.refusal();
        // One step per line plus the one from SetUp that added the Sprite GFX.
        ASSERT_EQ(document.steps().undoCount(), size_t(code + 1));
    }
    const size_t steps = document.steps().undoCount();
    const std::vector<int> before = shown();
    state.paintColourIndex = 10;
    gesture(PaintTool::Line, {{0, 50}, {3, 50}});
    EXPECT_EQ(shown(), before);
    EXPECT_EQ(document.steps().undoCount(), steps);
    EXPECT_NE(painter.refusal().find("line 50: 9 planes needed"), std::string::npos) << painter.refusal();
    ASSERT_FALSE(painter.refusedLines().empty());
    EXPECT_EQ(painter.refusedLines().front(), 50);
}

}  // namespace

namespace {

TEST(GfxPainterOtherKinds, AStrokeInEachKindIsOneStepThatComposesInThatKind)
{
    // Sprite mode, size and magnification: 16x16 in mode 1, 8x8 in mode 2, and magnified 8x8 in
    // mode 1.
    const SpriteKind kinds[] = {{1, 16, false}, {2, 8, false}, {1, 8, true}};
    for (const SpriteKind& kind : kinds) {
        SCOPED_TRACE(testing::Message() << "mode " << kind.spriteMode << ", " << kind.spriteSize << "x"
                                        << kind.spriteSize << (kind.magnified ? " magnified" : ""));
        Project project;
        Document document(project);
        document.newProject();
        // The kind, the layer and the pixel are written straight into the project and leave no
        // step, so the single step counted later is the stroke's.
        project.spriteKind = kind;
        document.keepBankSize();
        project.spritesGFX = {{"A", {{0, 0, 1, true, 5}}}};
        project.patterns[1].setPixel(0, 0, 1);
        const SpriteGeometry geometry = geometryOf(project);
        EditorState state;
        state.paintColourIndex = 6;
        GfxPainter painter;
        // The picker reads the colour the chip shows: the layer's in mode 1.
        painter.press(document, state, PaintTool::Picker, false, {0, 0, true, false, false});
        EXPECT_EQ(state.paintColourIndex, kind.spriteMode == 1 ? 5 : project.patterns[1].lineColour[0]);

        // The picker above overwrote the index, so the stroke's colour is set again.
        state.paintColourIndex = 6;
        painter.press(document, state, PaintTool::Line, false, {2, 40, true, false, false});
        ASSERT_TRUE(painter.painting());
        painter.drag(state, 20, 40, false);
        EXPECT_TRUE(painter.release(document, state)) << painter.refusal();
        EXPECT_TRUE(painter.refusal().empty()) << painter.refusal();
        EXPECT_EQ(document.undoName(), "Paint Sprite GFX");
        EXPECT_EQ(document.steps().undoCount(), 1u);
        std::vector<int> codes;
        composeExactCodes(project.spritesGFX[0], project.patterns, codes, geometry);
        // Mode 1 takes the colour from the layer, here 5; mode 2 takes it from the pattern's line.
        // A code of 0 or less shows as nothing.
        const int first = kind.spriteMode == 1 ? 5 : project.patterns[1].lineColour[0];
        EXPECT_EQ(codes[at(0, 0)], first <= 0 ? -1 : first) << "the first layer is kept";
        // Starts at y = 1 because row 0 holds the kept layer's pixel, checked just above.
        for (int x = 0; x < 256; ++x)
            for (int y = 1; y < 256; ++y)
                ASSERT_EQ(codes[at(x, y)], y == 40 && x >= 2 && x <= 20 ? 6 : -1) << x << "," << y;
        // Painted layers must stay within the offsets this kind of sprite allows.
        for (const SpriteLayer& layer : project.spritesGFX[0].layers)
            EXPECT_LE(layer.x, geometry.maxLayerOffset());
        // Pixels 2 to 20 fall into the cells 0-7, 8-15 and 16-23. The magnified kind gives the
        // same count, so its cells are 8 wide in these coordinates too.
        if (kind.spriteSize == 8) {
            EXPECT_EQ(project.spritesGFX[0].layers.size(), 4u)
                << "the kept layer and three 8x8 cells for 19 pixels of a line";
        }
    }
}

}  // namespace
