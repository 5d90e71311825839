/*
 * Checks the column of line cells that toggles a line's OR bit, the paint swatch, and the colour
 * functions behind the marks. Tests set line colours and OR bits on the current pattern, draw a
 * frame, and read the result back as tooltip text, as text drawn inside an item, or as a count of
 * vertices in a given colour. The marks are expected in `contrastingColour`, black or white, while
 * the similarly named `contrastColour` is tested on its own with fixed values.
 */
#include "app/core/contrast.h"
#include "gui/pattern_editing_fixture.h"
#include "tools/sprite_editor/line_or_table.h"

namespace {

class LineOrTableTest : public PatternEditingTest {
protected:
    void hoverLine(int y)
    {
        moveMouse(item("Line OR#" + std::to_string(y)).centre());
        frame();  // a tooltip shows from the frame after it was asked for
    }
};

TEST_F(LineOrTableTest, ClickingALineTogglesItsOrBitAndMarksUnsaved)
{
    clickItem("Line OR#4");
    EXPECT_TRUE(current().lineOr[4]);
    EXPECT_EQ(std::count(current().lineOr.begin(), current().lineOr.end(), true), 1);
    EXPECT_TRUE(unsavedAfterNextFrame());
    clickItem("Line OR#4");
    EXPECT_FALSE(current().lineOr[4]);
    EXPECT_TRUE(unsavedAfterNextFrame()) << "the project stays unsaved";
}

TEST_F(LineOrTableTest, TooltipShowsTheColourBitsAndTheOrState)
{
    struct Case {
        int colour;
        bool orBit;
        const char* text;  // blanks draw no glyph
    };
    // The tooltip starts with the colour number as four binary digits, 5 as 0101 and 12 as 1100,
    // followed by the OR state.
    const Case cases[] = {
        {0, false, "0000NOOR"}, {15, true, "1111ORset"}, {5, false, "0101NOOR"}, {12, true, "1100ORset"},
    };
    for (const Case& c : cases) {
        current().lineColour[9] = c.colour;
        current().lineOr[9] = c.orBit;
        hoverLine(9);
        EXPECT_EQ(tooltipText(), c.text) << c.colour;
        // Takes the pointer off the row, so the next case starts with a new hover.
        moveMouse(ImVec2(1900, 1070));
    }
}

TEST_F(LineOrTableTest, RowsLineUpWithTheCanvasLines)
{
    // The canvas is the reference: row y must start `cellSize` times y below its origin, so row 3
    // starts three cells down.
    const ImVec2 origin = editor().canvas.origin;
    for (int y = 0; y < 16; ++y)
        EXPECT_FLOAT_EQ(item("Line OR#" + std::to_string(y)).min.y, origin.y + PatternCanvas::cellSize() * y) << y;
}

TEST_F(LineOrTableTest, EachRowShowsItsColourNumberAndOrMark)
{
    current().lineColour[2] = 11;
    current().lineOr[2] = true;
    current().lineColour[3] = 7;
    frame();
    const ImGuiWindow* editorWindow = window("Sprite Editor");
    // Colour numbers have two digits, so 7 is drawn as "07".
    EXPECT_EQ(drawnText(editorWindow, item("Line OR#2")), "11");
    EXPECT_EQ(drawnText(editorWindow, item("Line OR#3")), "07");
    // The OR mark is a triangle in black or white, whichever stands out.
    const ImU32 line = editor().state.lineRgba(project(), current(), 2);
    EXPECT_GE(verticesInColourWithin(editorWindow, contrastingColour(line), item("Line OR#2")), 3);
    // Row 3 without, then with its OR bit: the mark's triangle appears.
    const ImU32 three = contrastingColour(editor().state.lineRgba(project(), current(), 3));
    // The row may already hold vertices in this colour, so they are counted first and the triangle
    // has to add at least three to that count.
    const int without = verticesInColourWithin(editorWindow, three, item("Line OR#3"));
    current().lineOr[3] = true;
    frame();
    EXPECT_GE(verticesInColourWithin(window("Sprite Editor"), three, item("Line OR#3")), without + 3);
}

// On every colour of the palette the mark is opaque and far from the line's
// colour in brightness, edged in the opposite of its own colour.
TEST_F(LineOrTableTest, OrMarkStandsOutOnEveryColour)
{
    // Weighted brightness from 0 for black to 255 for white, with red read from the lowest byte.
    auto luma = [](ImU32 c) {
        return 0.299f * float(c & 0xFF) + 0.587f * float((c >> 8) & 0xFF) + 0.114f * float((c >> 16) & 0xFF);
    };
    current().lineOr[5] = true;
    for (int code = 0; code < 16; ++code) {
        SCOPED_TRACE(code);
        current().lineColour[5] = code;
        frame();
        const ImGuiWindow* editorWindow = window("Sprite Editor");
        const ImU32 line = editor().state.lineRgba(project(), current(), 5);
        const ImU32 mark = contrastingColour(line);
        // Distances to black and to white add up to 255, so the farther of the two is at least
        // 127.5 away; 127 leaves room for rounding. A line of brightness 100 is 155 from white,
        // for example.
        EXPECT_GE(std::abs(luma(mark) - luma(line)), 127.0f);
        EXPECT_GE(verticesInColourWithin(editorWindow, mark, item("Line OR#5")), 3);
        const ImU32 edge = mark == opaqueBlack ? opaqueWhite : opaqueBlack;
        EXPECT_GE(verticesInColourWithin(editorWindow, edge, item("Line OR#5")), 3);
    }
}

TEST_F(LineOrTableTest, HelpMarkExplainsTheToggle)
{
    moveMouse(item("Line OR/?").centre());
    frame();
    EXPECT_EQ(tooltipText(), "ClickinColorIDtoToggleORColorbit");
}

TEST_F(LineOrTableTest, PaintSwatchSwitchesBetweenColourAndPatternOnly)
{
    editor().state.paintColourIndex = 6;
    frame();
    const ImGuiWindow* editorWindow = window("Sprite Editor");
    EXPECT_EQ(drawnText(editorWindow, item("PaintColor/Text")), "06");
    // A filled rectangle has four vertices, so four in the paint colour mean that the swatch was
    // filled with it.
    EXPECT_GE(verticesInColour(editorWindow, editor().state.paintColour), 4);

    moveMouse(item("PaintColor").centre());
    frame();
    EXPECT_EQ(tooltipText(), "ClicktoswitchtoDrawONLYPatternDrawwithcolor.");

    clickItem("PaintColor");
    EXPECT_TRUE(editor().state.drawOnlyPattern);
    EXPECT_EQ(drawnText(editorWindow, item("PaintColor/Text")), "Patt");
    // While only the pattern is drawn, the swatch is black at half opacity instead of the paint
    // colour.
    EXPECT_GE(verticesInColour(editorWindow, IM_COL32(0, 0, 0, 127)), 4);
    clickItem("PaintColor");
    EXPECT_FALSE(editor().state.drawOnlyPattern);
    EXPECT_FALSE(unsavedAfterNextFrame()) << "the mode is editor state";
}

TEST_F(LineOrTableTest, InMode1TheSwatchDrawsOnlyThePatternAndDoesNotSwitch)
{
    project().spriteKind.spriteMode = 1;
    editor().state.paintColourIndex = 6;
    frame();
    const ImGuiWindow* editorWindow = window("Sprite Editor");
    EXPECT_EQ(drawnText(editorWindow, item("PaintColor/Text")), "Patt");
    moveMouse(item("PaintColor").centre());
    frame();
    EXPECT_EQ(tooltipText(), "Spritemode1:thepatterntakesitslayer'scolor.");
    clickItem("PaintColor");
    // "Patt" comes from the sprite mode here and not from this flag, which is why "06" returns
    // below once the mode is 2 again.
    EXPECT_FALSE(editor().state.drawOnlyPattern) << "the click switches nothing";
    EXPECT_EQ(drawnText(editorWindow, item("PaintColor/Text")), "Patt");
    project().spriteKind.spriteMode = 2;
    frame();
    EXPECT_EQ(drawnText(editorWindow, item("PaintColor/Text")), "06");
}

TEST_F(LineOrTableTest, ContrastColourKeepsHueAndInvertsValue)
{
    struct Case {
        ImU32 colour, contrast;
    };
    // The value v becomes 255 - v and the hue stays, so red 64 turns into red 191 and full red
    // into black. Alpha comes out as 255 even when the input has 0.
    const Case cases[] = {
        {IM_COL32(0, 0, 0, 255), IM_COL32(255, 255, 255, 255)},
        {IM_COL32(255, 255, 255, 255), IM_COL32(0, 0, 0, 255)},
        {IM_COL32(255, 0, 0, 0), IM_COL32(0, 0, 0, 255)},  // full value, alpha always 1
        {IM_COL32(64, 0, 0, 255), IM_COL32(191, 0, 0, 255)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(contrastColour(c.colour), c.contrast) << std::hex << c.colour;
}

}  // namespace
