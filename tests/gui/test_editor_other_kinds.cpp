// The sprite editor's canvas and bank in an 8x8 project and in sprite mode 1:
// the 8x8 canvas maps its cells onto the pattern's corner and shows the grid
// image's 8x8 part; in mode 1 the canvas shows a pattern in its layer's
// colour and the bank in colour 15, never in the line colours.
#include "gui/drawn_picture.h"
#include "gui/pattern_editing_fixture.h"

namespace {

// Drives the editor through simulated mouse input and direct changes to the project, then reads
// the result from two places: the pattern records, and the colours in the windows' ImGui draw
// lists. Those lists hold the last frame drawn, so a test that changes the project must draw a
// frame before it reads a picture.
class EditorOtherKindsTest : public PatternEditingTest {
protected:
    uint32_t rgbaOf(int code) { return editor().state.paletteRgba(project(), code); }
    ImGuiWindow* canvasWindow() { return windowNamed("/Sprite Constructor"); }
    ImGuiWindow* bankMap() { return windowNamed("/Patterns Map"); }

    // The kind is written straight into the project, in the order mode, then side in pixels.
    // keepBankSize follows the new kind, and the two frames come last, so draw lists read after
    // this call belong to that kind.
    void useKind(SpriteKind kind)
    {
        project().spriteKind = kind;
        program->document.keepBankSize();
        frames(2);
    }

    // Adds the pixel values up, which gives a count as long as each is 0 or 1. The sum covers the
    // whole record, not just the 8x8 corner, so a pixel painted outside the corner is counted too.
    int setPixels(const SpritePattern& p) const
    {
        int count = 0;
        for (const int32_t pixel : p.pixels)
            count += pixel;
        return count;
    }

    // What the canvas shows at the centre of cell (x, y).
    DrawnPixel canvasAt(int x, int y)
    {
        ImGuiWindow* canvas = canvasWindow();
        // The picture spans the whole window and is built anew on each call, so it follows the
        // latest frame.
        const DrawnPicture picture(*canvas->DrawList, canvas->Pos,
                                   ImVec2(canvas->Pos.x + canvas->Size.x, canvas->Pos.y + canvas->Size.y));
        const ImVec2 centre = cellCentre(x, y);
        return picture.at(centre.x, centre.y);
    }
};

TEST_F(EditorOtherKindsTest, AClickInTheLastCellOfThe8x8CanvasPaintsPixelSevenSeven)
{
    useKind({2, 8, false});
    editor().state.paintColourIndex = 5;
    frameWithMouse(cellCentre(7, 7), true);
    releaseMouse();
    EXPECT_EQ(current().pixel(7, 7), 1);
    EXPECT_EQ(setPixels(current()), 1);
    EXPECT_EQ(current().lineColour[7], 5);

    // Past the 8x8 cells the canvas takes no clicks.
    frameWithMouse(cellCentre(10, 3), true);
    // The press before was too far right (column 10, row 3) and this one is too far down (column
    // 3, row 12), so each axis is tried with the other in range. The button stays down between
    // them.
    frameWithMouse(cellCentre(3, 12), true);
    releaseMouse();
    EXPECT_EQ(setPixels(current()), 1);
}

TEST_F(EditorOtherKindsTest, MirrorsOnThe8x8CanvasMirrorAcrossItsMiddle)
{
    useKind({2, 8, false});
    editor().state.paintColourIndex = 5;
    editor().state.mirrorVertical = editor().state.mirrorHorizontal = true;
    frameWithMouse(cellCentre(1, 2), true);
    releaseMouse();
    // One click paints four pixels: on 8 cells column 1 mirrors to 7 - 1 = 6 and row 2 to 7 - 2 =
    // 5. Mirroring across 16 would give 14 and 13 instead.
    EXPECT_EQ(setPixels(current()), 4);
    for (const auto& [x, y] : {std::pair{1, 2}, {6, 2}, {1, 5}, {6, 5}})
        EXPECT_EQ(current().pixel(x, y), 1) << x << "," << y;
}

TEST_F(EditorOtherKindsTest, The8x8CanvasShowsTheGridImagesEightByEightPart)
{
    struct Row {
        SpriteKind kind;
        // Sixteen cells take 16 * 15 = 240 pixels; eight take 8 * 15 = 120, and the image runs one
        // pixel further, to 121.
        float shownPixels;  // of the 240-pixel grid image, 15 a cell
    } rows[] = {{{2, 16, false}, 240.0f}, {{2, 8, false}, 121.0f}, {{1, 8, true}, 121.0f}};
    for (const Row& row : rows) {
        useKind(row.kind);
        moveMouse(ImVec2(1900, 1070));
        ImGuiWindow* canvas = canvasWindow();
        ASSERT_NE(canvas, nullptr);
        const ImVec2 origin = editor().canvas.origin;
        // The grid image: the one draw command with another texture than the font atlas.
        bool found = false;
        // Where the current command's indices start. Commands use the index buffer one after
        // another, so the count of every command is added, including those that don't match.
        unsigned int first = 0;
        for (const ImDrawCmd& cmd : canvas->DrawList->CmdBuffer) {
            // Six indices are two triangles, that is, one rectangle.
            if (DrawnPicture::isImage(cmd.TextureId) && cmd.ElemCount == 6) {
                ImVec2 max(0, 0), uvMax(0, 0);
                for (unsigned int i = 0; i < 6; ++i) {
                    // An index is relative to its command's VtxOffset, so the offset is added
                    // before the vertex is looked up.
                    const ImDrawVert& v = canvas->DrawList->VtxBuffer[int(cmd.VtxOffset + canvas->DrawList->IdxBuffer[int(first + i)])];
                    max = ImVec2(std::max(max.x, v.pos.x), std::max(max.y, v.pos.y));
                    uvMax = ImVec2(std::max(uvMax.x, v.uv.x), std::max(uvMax.y, v.uv.y));
                }
                EXPECT_FLOAT_EQ(max.x - origin.x, row.shownPixels) << row.kind.spriteSize;
                EXPECT_FLOAT_EQ(max.y - origin.y, row.shownPixels) << row.kind.spriteSize;
                // The texture is cut in the same proportion as the rectangle, 121 / 240 for a
                // small sprite, so the grid is cropped and not squeezed.
                EXPECT_FLOAT_EQ(uvMax.x, row.shownPixels / 240.0f) << row.kind.spriteSize;
                EXPECT_FLOAT_EQ(uvMax.y, row.shownPixels / 240.0f) << row.kind.spriteSize;
                found = true;
            }
            first += cmd.ElemCount;
        }
        EXPECT_TRUE(found) << row.kind.spriteSize;
    }
}

TEST_F(EditorOtherKindsTest, Mode1CanvasShowsThePatternInItsLayersColourOrWhite)
{
    useKind({1, 16, false});
    editor().state.currentPattern = 4;
    SpritePattern& p = current();
    p.setPixel(2, 3, 1);
    p.setPixel(9, 12, 1);
    // Every line gets colour 5 while the layer below has colour 9, so a canvas that used line
    // colours would show 5 and fail both rows.
    p.lineColour.fill(5);
    project().spritesGFX = {{"A", {{0, 0, 4, true, 9}}}};
    editor().state.currentGfx = editor().state.currentLayer = 0;
    // The comparisons below mean something only if the palette gives these codes different
    // colours.
    ASSERT_NE(rgbaOf(9), rgbaOf(5));
    ASSERT_NE(rgbaOf(15), rgbaOf(5));
    struct Row {
        const char* what;
        int layerPattern;
        int shownCode;
    } rows[] = {
        {"the current layer shows the pattern: its colour", 4, 9},
        {"the current layer shows another pattern: colour 15", 6, 15},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        project().spritesGFX[0].layers[0].pattern = row.layerPattern;
        // Pattern 4 stays on the canvas in both rows; only the pattern the layer holds differs.
        editor().state.currentPattern = 4;
        moveMouse(ImVec2(1900, 1070));
        frame();
        for (const auto& [x, y] : {std::pair{2, 3}, {9, 12}})
            EXPECT_EQ(canvasAt(x, y).colour, rgbaOf(row.shownCode)) << x << "," << y;
    }

    // Back in mode 2 the same pattern shows its line colour.
    useKind({2, 16, false});
    moveMouse(ImVec2(1900, 1070));
    EXPECT_EQ(canvasAt(2, 3).colour, rgbaOf(5));
}

TEST_F(EditorOtherKindsTest, Mode1BankShowsEveryPatternInColourFifteen)
{
    for (int k = 0; k < 4; ++k) {
        pattern(k).setPixel(0, 0, 1);
        pattern(k).setPixel(1, 1, 1);
        pattern(k).lineColour[0] = 2 + k;
        pattern(k).lineColour[1] = 6 + k;
    }
    struct Row {
        SpriteKind kind;
        bool single;
    } rows[] = {{{2, 16, false}, false}, {{1, 16, false}, true}, {{1, 8, false}, true}};
    for (const Row& row : rows) {
        useKind(row.kind);
        ImGuiWindow* map = bankMap();
        ASSERT_NE(map, nullptr);
        const DrawnPicture picture(*map->DrawList, map->Pos, ImVec2(map->Pos.x + map->Size.x, map->Pos.y + map->Size.y),
                                   DrawnPicture::Parts::FillsOnly);
        for (int k = 0; k < 4; ++k) {
            const ui_probe::Rect cell = item("Bank#" + std::to_string(k));
            for (int line = 0; line < 2; ++line) {
                // Two screen pixels a pattern pixel: (line, line) is at 2 * line + 1.
                const DrawnPixel shown = picture.at(cell.min.x + 2.0f * float(line) + 1.0f,
                                                    cell.min.y + 2.0f * float(line) + 1.0f);
                const int code = row.single ? 15 : pattern(k).lineColour[size_t(line)];
                EXPECT_EQ(shown.colour, rgbaOf(code)) << row.kind.spriteMode << "/" << row.kind.spriteSize << " pattern "
                                                      << k << " line " << line;
            }
        }
    }
}

TEST_F(EditorOtherKindsTest, The8x8BankAndClipboardShowOnlyThePatternsCorner)
{
    useKind({2, 8, false});
    // A record holding pixels past its 8x8 corner (as a hand-edited file
    // might): the miniature shows the corner only.
    pattern(0).setPixel(0, 0, 1);
    // Column 12 would be drawn 2 * 12 + 1 = 25 screen pixels into the cell, which is where the
    // checks below look; the next pixel does the same for row 12.
    pattern(0).setPixel(12, 0, 1);
    pattern(0).setPixel(0, 12, 1);
    pattern(0).lineColour.fill(5);
    frame();
    ImGuiWindow* map = bankMap();
    ASSERT_NE(map, nullptr);
    const DrawnPicture picture(*map->DrawList, map->Pos, ImVec2(map->Pos.x + map->Size.x, map->Pos.y + map->Size.y),
                               DrawnPicture::Parts::FillsOnly);
    const ui_probe::Rect cell = item("Bank#0");
    EXPECT_EQ(picture.at(cell.min.x + 1.0f, cell.min.y + 1.0f).colour, rgbaOf(5));
    EXPECT_NE(picture.at(cell.min.x + 25.0f, cell.min.y + 1.0f).colour, rgbaOf(5));
    EXPECT_NE(picture.at(cell.min.x + 1.0f, cell.min.y + 25.0f).colour, rgbaOf(5));
}

}  // namespace

namespace {

TEST_F(EditorOtherKindsTest, ANewProjectSwitchedToMode1InThePropertiesShowsTheMsx1Preset)
{
    // Starts away from palette 1, so finding 1 afterwards shows that the switch moved it.
    editor().state.currentPalette = 2;
    frame();
    program->document.setSpriteMode(1);  // what the mode combo does
    frames(2);
    EXPECT_EQ(editor().state.currentPalette, 1);
    EXPECT_EQ(project().palettes[1].name, "MSX1");
    EXPECT_EQ(editor().state.paintColour, rgbaOf(editor().state.paintColourIndex));
    // The change of palette adds no undo step of its own.
    EXPECT_EQ(program->document.steps().undoCount(), 1u);
    EXPECT_EQ(program->document.undoName(), "Sprite Mode");

    // A loaded project keeps the palette it shows.
    program->document.undo();
    frame();
    // Only the name is set and no file is read: a project with a file name counts as loaded here.
    // The undo before it makes the second switch to mode 1 a real change again.
    project().fileName = "/tmp/loaded.json";
    editor().state.currentPalette = 2;
    frame();
    program->document.setSpriteMode(1);
    frames(2);
    EXPECT_EQ(editor().state.currentPalette, 2);
}

}  // namespace

namespace {

TEST_F(EditorOtherKindsTest, ThePreviewFramesTheCurrentLayerAtThePatternSide)
{
    project().spritesGFX = {{"A", {{40, 40, 0, true, 15}}}};
    editor().state.currentGfx = editor().state.currentLayer = 0;
    clickItem("x4");
    for (const int side : {16, 8}) {
        useKind({2, side, false});
        ImGuiWindow* preview = windowNamed("/SpriteGFXPreview");
        ASSERT_NE(preview, nullptr);
        float left = 1e9f, right = -1e9f;
        // The frame is found by its vertex colour, and its width is the distance between the
        // outermost matches. At x4 that is about 64 pixels for side 16 and 32 for side 8. With no
        // match the difference is hugely negative and the check fails.
        for (const ImDrawVert& v : preview->DrawList->VtxBuffer)
            if (v.col == IM_COL32(0, 0, 255, 127)) {
                left = std::min(left, v.pos.x);
                right = std::max(right, v.pos.x);
            }
        EXPECT_NEAR(right - left, 4.0f * float(side), 2.5f) << side;  // with the line's anti-aliased edges
    }
}

}  // namespace

namespace {

TEST_F(EditorOtherKindsTest, A16x16PatternCopiedBeforeTheSwitchPastesAsIts8x8Corner)
{
    current() = asymmetricPattern();
    // A copy by value, since current() will mean pattern 9 by the time of the comparison.
    const SpritePattern copied = current();
    frame();
    clickItem(" Copy ->");
    program->document.setSpriteSize(8);
    frames(2);
    editor().state.currentPattern = 9;
    frame();
    // The target must start blank, so that whatever it holds later came from the paste.
    ASSERT_EQ(current(), SpritePattern::blank());
    clickItem("<- Paste");
    // Goes over all 16x16 pixels, so it also proves that nothing beyond the corner was pasted.
    for (int x = 0; x < 16; ++x)
        for (int y = 0; y < 16; ++y)
            EXPECT_EQ(current().pixel(x, y), x < 8 && y < 8 ? copied.pixel(x, y) : 0) << x << "," << y;
    for (size_t y = 0; y < 16; ++y) {
        EXPECT_EQ(current().lineColour[y], y < 8 ? copied.lineColour[y] : 0) << y;
        EXPECT_EQ(current().lineOr[y], y < 8 && copied.lineOr[y]) << y;
    }
    EXPECT_EQ(program->document.undoName(), "Paste");
}

}  // namespace
