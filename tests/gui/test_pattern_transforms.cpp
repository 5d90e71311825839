/*
 * Clicks the sprite editor's transform, copy and paste buttons and compares the resulting pattern
 * with one calculated directly by pattern_ops. This checks that each button is tied to the right
 * operation, not that the operation itself is right. Edits are expected to mark the project
 * unsaved in the frame after the click, while clicks that alter nothing must leave it saved. The
 * miniature is checked by reading back single points of the drawn picture.
 */
#include "gui/drawn_picture.h"
#include "gui/pattern_editing_fixture.h"
#include "msx/pattern_ops.h"

namespace {

class PatternTransformsTest : public PatternEditingTest {
protected:
    // The frame must run before the mark is cleared: replacing the pattern is itself an edit, and
    // the frame that notices it would set the mark again.
    void SetUp() override
    {
        PatternEditingTest::SetUp();
        editor().state.currentPattern = 4;
        current() = asymmetricPattern();
        frame();
        project().unsaved = false;
    }
};

TEST_F(PatternTransformsTest, EveryTransformButtonEditsTheCurrentPatternAndMarksUnsaved)
{
    struct Case {
        const char* button;
        pattern_ops::Transform op;
    };
    const Case cases[] = {
        {"  INV  ", pattern_ops::invert},
        {"FLIP V", pattern_ops::flipVertical},
        {"FLIP H", pattern_ops::flipHorizontal},
        {"DisplaceUp", pattern_ops::displaceUp},
        {"DisplaceDown", pattern_ops::displaceDown},
        {"DisplaceLeft", pattern_ops::displaceLeft},
        {"DisplaceRight", pattern_ops::displaceRight},
        {"RT", pattern_ops::rotateRight},
        {"Clear", pattern_ops::clearPixels},
    };
    for (const Case& c : cases) {
        // The operation is applied to a copy before the click, so both start from the same data.
        SpritePattern expected = current();
        c.op(expected, SpritePattern::side);
        // A copy of the next pattern, to catch an operation that writes outside the current one.
        const SpritePattern neighbour = pattern(5);
        clickItem(c.button);
        EXPECT_TRUE(pattern_ops::samePatternData(current(), expected)) << c.button;
        EXPECT_EQ(pattern(5), neighbour) << c.button << " touched another pattern";
        EXPECT_TRUE(unsavedAfterNextFrame()) << c.button;
        // Every case starts from the same asymmetric pattern. On a symmetric one a flip would
        // change nothing and a wrong button could pass.
        current() = asymmetricPattern();
        frame();
        project().unsaved = false;
    }
}

TEST_F(PatternTransformsTest, ATransformThatChangesNothingLeavesTheProjectSaved)
{
    current() = SpritePattern::blank();
    frame();
    // Moving, turning or flipping an empty pattern gives an empty pattern. INV is not in this list
    // because it would set pixels.
    for (const char* button : {"DisplaceUp", "DisplaceLeft", "RT", "FLIP V", "FLIP H"}) {
        clickItem(button);
        EXPECT_FALSE(unsavedAfterNextFrame()) << button;
    }
}

TEST_F(PatternTransformsTest, CopyThenPasteDuplicatesPixelsColoursAndOrBits)
{
    const SpritePattern source = current();
    clickItem(" Copy ->");
    EXPECT_EQ(editor().clipboard.pattern, source);
    EXPECT_FALSE(unsavedAfterNextFrame()) << "copying edits nothing";

    editor().state.currentPattern = 30;
    frame();
    clickItem("<- Paste");
    EXPECT_TRUE(pattern_ops::samePatternData(pattern(30), source));
    EXPECT_EQ(pattern(4), source);
    EXPECT_TRUE(unsavedAfterNextFrame());

    // Cleared so that the second paste alone decides the mark; it writes data equal to what is
    // already there.
    project().unsaved = false;
    clickItem("<- Paste");
    EXPECT_FALSE(unsavedAfterNextFrame()) << "pasting the same pattern again changes nothing";
}

TEST_F(PatternTransformsTest, APastedPatternTakesTheCurrentPaletteColours)
{
    clickItem(" Copy ->");
    // Copied data carries colour numbers, so the pasted lines must be shown in palette 2 and not
    // keep the colours seen when copying.
    editor().state.currentPalette = 2;  // pasted under another palette than it was copied under
    editor().state.currentPattern = 31;
    frame();
    clickItem("<- Paste");
    frame();
    const Palette& shown = project().palettes[2];
    for (int y = 0; y < 16; ++y)
        EXPECT_EQ(editor().state.lineRgba(project(), pattern(31), y),
                  paletteEntryToRgba(shown.entries.at(size_t(pattern(31).lineColour[size_t(y)]))));
}

// Two screen pixels per pattern pixel: the line colour where the copied
// pattern has a pixel, the grid image elsewhere.
TEST_F(PatternTransformsTest, TheClipboardMiniatureShowsTheClipboard)
{
    const SpritePattern copied = current();
    int setPixels = 0;
    for (const int32_t pixel : copied.pixels)
        setPixels += pixel;
    // With no set pixel the colour check below would never run and the test would pass without
    // proving it.
    ASSERT_GT(setPixels, 0);
    clickItem(" Copy ->");
    ImGuiWindow* miniature = windowNamed("/Clipboard Sprite");
    ASSERT_NE(miniature, nullptr);
    const ImVec2 origin = miniature->DC.CursorStartPos;
    const DrawnPicture picture(*miniature->DrawList, origin, ImVec2(origin.x + 32, origin.y + 32));
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // Adding 1 picks the middle of the two-by-two block: pattern pixel 3 covers 6 to 8 and
            // is read at 7, clear of the edges.
            const DrawnPixel shown = picture.at(origin.x + 2.0f * float(x) + 1.0f, origin.y + 2.0f * float(y) + 1.0f);
            if (copied.pixel(x, y) == 1)
                EXPECT_EQ(shown.colour, editor().state.lineRgba(project(), copied, y)) << x << ", " << y;
            else
                EXPECT_TRUE(DrawnPicture::isImage(shown.texture)) << x << ", " << y;
        }
}

TEST_F(PatternTransformsTest, FlipAndInvertButtonsShareOneWidth)
{
    // The first button gives the reference width and the others are compared with it, so the test
    // does not depend on the font.
    const float width = item("  INV  ").max.x - item("  INV  ").min.x;
    for (const char* button : {"FLIP V", "FLIP H"})
        EXPECT_FLOAT_EQ(item(button).max.x - item(button).min.x, width) << button;
    EXPECT_FLOAT_EQ(item("<- Paste").max.x - item("<- Paste").min.x,
                    item(" Copy ->").max.x - item(" Copy ->").min.x);
}

}  // namespace
