/*
 * Drives the sprite editor's layer table through its drawn widgets and checks what reaches the
 * project's layers and the editor's selection. Tests create a Sprite GFX with `addGfx`, act on
 * widgets by probe keys such as "Layer/X#0", where the number after # is the layer's index, and
 * read the layers back directly. Where the unsaved flag matters, `markSaved` comes before the
 * action and a `frame` runs before the flag is read, so the flag tells about that one action. The
 * fill test goes further and reads ImGui's draw lists to compare the order of drawing.
 */
#include "gui/sprite_gfx_fixture.h"

TEST_F(SpriteGfxTest, WithoutSpriteGfxThereIsNoLayerControl)
{
    // The same three keys are looked up before and after `addGfx`, so a misspelt key fails in the
    // second half instead of passing unnoticed in the first.
    EXPECT_FALSE(drawnNow("Add Pattern"));
    EXPECT_FALSE(ui_probe::find("Layer/Row#0").has_value());
    EXPECT_FALSE(ui_probe::find("UpMove").has_value());
    addGfx();
    EXPECT_TRUE(drawnNow("Add Pattern"));
    EXPECT_TRUE(ui_probe::find("Layer/Row#0").has_value());
    EXPECT_TRUE(ui_probe::find("UpMove").has_value());
}

TEST_F(SpriteGfxTest, AddPatternStopsAtThirtyTwoLayersWithoutMarkingUnsaved)
{
    addGfx(0);
    editor().state.currentPattern = 9;
    // The Sprite GFX starts with one layer, so 31 clicks give 1 + 31 = 32, a full table.
    for (int i = 0; i < 31; ++i)
        clickItem("Add Pattern");
    ASSERT_EQ(currentGfx().layers.size(), 32u);
    // A new layer starts at 0, 0, visible, and takes its pattern from the canvas, here 9.
    EXPECT_EQ(currentGfx().layers.back(), (SpriteLayer{0, 0, 9, true}));
    EXPECT_EQ(editor().state.currentLayer, 0);  // adding does not select
    // Marked saved once the table is full, so the refused click is the one thing that could set
    // the flag again.
    markSaved();
    clickItem("Add Pattern");
    frame();
    EXPECT_EQ(currentGfx().layers.size(), 32u);
    EXPECT_FALSE(project().unsaved);
}

TEST_F(SpriteGfxTest, LayerFieldsClampWhatIsTyped)
{
    addGfx(4);
    struct Case {
        const char* field;
        const char* text;
        // A pointer to member lets one loop check x, y and pattern on layer 0.
        int SpriteLayer::*member;
        int stored;
    };
    // The cases run in order on one layer, and a stored value differs from the one before it in
    // the same field: X goes 240, 0, 17 and Y goes 240, 0. Keep that when adding cases, because
    // the loop expects each entry to mark the project unsaved. Text that is no number, "abc",
    // stores 0.
    const Case cases[] = {
        {"Layer/X#0", "999", &SpriteLayer::x, 240},      {"Layer/X#0", "-5", &SpriteLayer::x, 0},
        {"Layer/X#0", "17", &SpriteLayer::x, 17},        {"Layer/Y#0", "241", &SpriteLayer::y, 240},
        {"Layer/Y#0", "abc", &SpriteLayer::y, 0},        {"Layer/Patt#0", "64", &SpriteLayer::pattern, 63},
        {"Layer/Patt#0", "-1", &SpriteLayer::pattern, 0}, {"Layer/Patt#0", "12", &SpriteLayer::pattern, 12},
    };
    for (const Case& c : cases) {
        markSaved();
        enter(c.field, c.text);
        frame();
        EXPECT_EQ(currentGfx().layers[0].*c.member, c.stored) << c.field << " " << c.text;
        EXPECT_TRUE(project().unsaved) << c.field << " " << c.text;
    }
    // Typing without Enter stores nothing.
    clickItem("Layer/X#0");
    selectAll();
    typeText("99");
    // Clicking another widget takes the focus away with 99 still in the field; X keeps the 17 of
    // the last X case above.
    clickItem("Add Pattern");
    EXPECT_EQ(currentGfx().layers[0].x, 17);
}

TEST_F(SpriteGfxTest, SelectingARowPutsItsPatternOnTheCanvasButThePattFieldDoesNot)
{
    addGfx(3);
    editor().state.currentPattern = 9;
    clickItem("Add Pattern");
    // Moved away from 0, 0 so that the preview offsets checked below must come from this layer's
    // position.
    currentGfx().layers[1].x = 120;
    currentGfx().layers[1].y = 120;
    // Back to 0, so that a 9 after the click can only have come from layer 1.
    editor().state.currentPattern = 0;
    markSaved();

    clickItem("Layer/Number#1");
    EXPECT_EQ(editor().state.currentLayer, 1);
    EXPECT_EQ(editor().state.currentPattern, 9);
    // The middle of a 16-dot sprite at 120 is 128, so an offset of 96 puts it 32 dots into the
    // view.
    EXPECT_EQ(editor().preview.offsetX, 96);  // centred at zoom x4
    EXPECT_EQ(editor().preview.offsetY, 96);
    frame();
    // Selecting a row changes the editor's state but not the project.
    EXPECT_FALSE(project().unsaved);

    // Typed first into the current row, then into another one: the canvas keeps pattern 9 both
    // times, and typing in row 0 does not select it.
    enter("Layer/Patt#1", "20");
    EXPECT_EQ(currentGfx().layers[1].pattern, 20);
    EXPECT_EQ(editor().state.currentPattern, 9);
    enter("Layer/Patt#0", "30");
    EXPECT_EQ(currentGfx().layers[0].pattern, 30);
    EXPECT_EQ(editor().state.currentLayer, 1);
    EXPECT_EQ(editor().state.currentPattern, 9);

    // The click now picks up the 30 typed earlier.
    clickItem("Layer/Number#0");
    EXPECT_EQ(editor().state.currentLayer, 0);
    EXPECT_EQ(editor().state.currentPattern, 30);
}

TEST_F(SpriteGfxTest, DelRemovesALayerAndKeepsTheCurrentLayerInRange)
{
    addGfx();
    for (int pattern = 1; pattern <= 4; ++pattern) {
        // Layers 1 to 4 carry patterns 1 to 4, so the checks after the deletes can tell which
        // layers are left.
        editor().state.currentPattern = pattern;
        clickItem("Add Pattern");
    }
    ASSERT_EQ(currentGfx().layers.size(), 5u);
    EXPECT_TRUE(drawnNow("Layer/DEL#1"));
    EXPECT_FALSE(ui_probe::find("Layer/DEL#0").has_value());  // layer 0 has no "DEL"

    clickItem("Layer/Number#4");
    markSaved();
    clickItem("Layer/DEL#4");  // the last layer while current
    ASSERT_EQ(currentGfx().layers.size(), 4u);
    // With four layers left, index 4 no longer exists and the selection falls back to 3.
    EXPECT_EQ(editor().state.currentLayer, 3);
    frame();
    EXPECT_TRUE(project().unsaved);

    clickItem("Layer/Number#2");
    clickItem("Layer/DEL#1");  // before the current one: the number stays
    ASSERT_EQ(currentGfx().layers.size(), 3u);
    // Removing index 1 moves patterns 2 and 3 down to indices 1 and 2. The selection stays the
    // number 2, which now means the layer that was at index 3 before.
    EXPECT_EQ(editor().state.currentLayer, 2);
    EXPECT_EQ(currentGfx().layers[1].pattern, 2);
    EXPECT_EQ(currentGfx().layers[2].pattern, 3);
}

TEST_F(SpriteGfxTest, ViewHidesALayerWithoutMarkingUnsaved)
{
    // Both patterns fill dot (2, 2), with colours 6 and 9, so the colour seen there tells which
    // layer shows. Layer 0 lies in front while both are visible.
    setPixel(1, 2, 2, 6, false);
    setPixel(2, 2, 2, 9, false);
    addGfx(1);
    editor().state.currentPattern = 2;
    clickItem("Add Pattern");
    frame();
    const auto colour = [&](int code) { return paletteEntryToRgba(palette().entries[size_t(code)]); };
    EXPECT_TRUE(previewShows(2, 2, colour(6)));
    markSaved();

    clickItem("Layer/View#0");
    EXPECT_FALSE(currentGfx().layers[0].visible);
    frame();
    EXPECT_FALSE(project().unsaved);
    EXPECT_TRUE(previewShows(2, 2, colour(9)));
    EXPECT_FALSE(previewShows(2, 2, colour(6)));
    // A hidden layer adds nothing to the dot's stack either, so layer 1's entry is the one left.
    ASSERT_EQ(stackAt(2, 2).size(), 1u);
    EXPECT_EQ(stackAt(2, 2)[0].colourIndex, 9);

    // Hides the second layer too, then shows the first again while the second stays hidden.
    clickItem("Layer/View#1");
    EXPECT_TRUE(stackAt(2, 2).empty());
    clickItem("Layer/View#0");
    EXPECT_TRUE(previewShows(2, 2, colour(6)));
    frame();
    EXPECT_FALSE(project().unsaved);
}

TEST_F(SpriteGfxTest, LayerMovesStopAtTheirLimits)
{
    addGfx(0);
    // The reference points into the layer vector and stays valid because no step here adds or
    // removes a layer.
    SpriteLayer& layer = currentGfx().layers[0];
    struct Step {
        const char* button;
        int x, y, pattern;
        bool marks;
    };
    // Each step starts from the result of the one before: the first four change nothing at 0, 0,
    // pattern 0, then x goes to 1, y to 1, the pattern to 1, y back to 0 and x back to 0. A step
    // that changes nothing must not mark the project.
    const Step steps[] = {
        {"UpMove", 0, 0, 0, false},   {"LeftMove", 0, 0, 0, false}, {"DownPatt", 0, 0, 0, false},
        {"Cursor Table/R", 0, 0, 0, false}, {"RightMove", 1, 0, 0, true}, {"DownMove", 1, 1, 0, true},
        {"UpPatt", 1, 1, 1, true},    {"UpMove", 1, 0, 1, true},     {"LeftMove", 0, 0, 1, true},
    };
    for (const Step& s : steps) {
        markSaved();
        clickItem(s.button);
        frame();
        EXPECT_EQ(layer.x, s.x) << s.button;
        EXPECT_EQ(layer.y, s.y) << s.button;
        EXPECT_EQ(layer.pattern, s.pattern) << s.button;
        EXPECT_EQ(editor().state.currentPattern, s.pattern) << s.button;  // the canvas follows the pattern arrows
        EXPECT_EQ(project().unsaved, s.marks) << s.button;
    }

    layer = SpriteLayer{240, 240, 63, true};
    // The layer was assigned directly, past the buttons, so the canvas pattern is set by hand to
    // agree with it.
    editor().state.currentPattern = 63;
    for (const char* button : {"RightMove", "DownMove", "UpPatt"}) {
        markSaved();
        clickItem(button);
        frame();
        EXPECT_EQ(layer, (SpriteLayer{240, 240, 63, true})) << button;
        EXPECT_FALSE(project().unsaved) << button;
    }
    // R puts the position back to 0, 0 and leaves the pattern at 63.
    clickItem("Cursor Table/R");
    EXPECT_EQ(layer, (SpriteLayer{0, 0, 63, true}));
}

TEST_F(SpriteGfxTest, MovesActOnTheCurrentLayer)
{
    addGfx(0);
    clickItem("Add Pattern");
    clickItem("Add Pattern");
    // Adding does not select, so without this click the moves would go to layer 0. One step right
    // and two down give different x and y, so swapped axes would fail.
    clickItem("Layer/Number#2");
    clickItem("RightMove");
    clickItem("DownMove");
    clickItem("DownMove");
    EXPECT_EQ(currentGfx().layers[2].x, 1);
    EXPECT_EQ(currentGfx().layers[2].y, 2);
    EXPECT_EQ(currentGfx().layers[0], (SpriteLayer{0, 0, 0, true}));
    EXPECT_EQ(currentGfx().layers[1], (SpriteLayer{0, 0, 0, true}));
}

namespace {

// Where in its window's drawing (position in the index list) the quad of
// `colour` covering min..max starts; -1 when no such quad was drawn.
int drawnAt(ImU32 colour, ImVec2 min, ImVec2 max, ImGuiWindow** in)
{
    for (ImGuiWindow* window : ImGui::GetCurrentContext()->Windows) {
        const ImVector<ImDrawVert>& v = window->DrawList->VtxBuffer;
        const ImVector<ImDrawIdx>& idx = window->DrawList->IdxBuffer;
        for (int i = 0; i < idx.Size; ++i) {
            const ImDrawVert& a = v[idx[i]];
            // Three vertices of a quad's four are reached from its first index: `+ 2` is the
            // corner opposite the first. The bound skips an index too near the end of the buffer
            // to have one.
            if (a.col != colour || idx[i] + 2 >= v.Size)
                continue;
            const ImDrawVert& c = v[idx[i] + 2];
            // The quad has to contain the rectangle, not equal it, so a fill with padding around
            // the fields still counts.
            if (a.pos.x <= min.x && a.pos.y <= min.y && c.pos.x >= max.x && c.pos.y >= max.y) {
                *in = window;
                return i;
            }
        }
    }
    return -1;
}

}  // namespace

TEST_F(SpriteGfxTest, TheCurrentLayerRowIsFilledUnderItsFieldsAcrossEveryColumn)
{
    addGfx(1);
    clickItem("Add Pattern");
    clickItem("Layer/Number#1");
    // Forgets the places recorded so far, so the rectangles below come from the frame drawn after
    // the selection.
    ui_probe::clear();
    frame();
    ASSERT_EQ(editor().state.currentLayer, 1);
    const ImU32 highlight = editor().layerTable.highlightColour;
    const ui_probe::Rect number = item("Layer/Number#1"), del = item("Layer/DEL#1"), x = item("Layer/X#1");
    // Left and right edges come from the number and DEL, top and bottom from the X field, so a
    // fill that stops short of a column is not accepted.
    const ImVec2 rowMin(number.min.x, x.min.y), rowMax(del.max.x, x.max.y);

    ImGuiWindow* table = nullptr;
    const int fill = drawnAt(highlight, rowMin, rowMax, &table);
    ASSERT_GE(fill, 0) << "no fill from the number to DEL";
    // The X field's frame is drawn after the fill, so the fill cannot hide it.
    ImGuiWindow* fieldWindow = nullptr;
    const int field = drawnAt(ImGui::GetColorU32(ImGuiCol_FrameBg), x.min, x.max, &fieldWindow);
    ASSERT_GE(field, 0);
    // Positions in an index list compare only within one window's draw list, so the windows must
    // agree before the order means anything.
    EXPECT_EQ(fieldWindow, table);
    EXPECT_GT(field, fill);

    const ui_probe::Rect other = item("Layer/X#0");
    ImGuiWindow* unused = nullptr;
    // Row 0 is searched over the same width, from number to DEL.
    EXPECT_EQ(drawnAt(highlight, ImVec2(number.min.x, other.min.y), ImVec2(del.max.x, other.max.y), &unused), -1)
        << "only the current row";
}

TEST_F(SpriteGfxTest, Mode1LayersHaveAColourColumnAndNoOrControls)
{
    addGfx(4);
    frame();
    EXPECT_FALSE(drawnNow("Layer/Col#0"));
    EXPECT_TRUE(drawnNow("OR Draw"));
    EXPECT_TRUE(drawnNow("Line OR#0"));
    // The mode is set in the project itself, and the frames after it redraw the table accordingly.
    project().spriteKind.spriteMode = 1;
    frames(2);
    EXPECT_FALSE(drawnNow("OR Draw"));
    EXPECT_FALSE(drawnNow("Line OR#0"));
    EXPECT_FALSE(drawnNow("Show OR\nColors Table"));
    ASSERT_TRUE(drawnNow("Layer/Col#0"));
    const struct {
        const char* text;
        int stored;
    } cases[] = {{"7", 7}, {"0", 1}, {"99", 15}};
    // Layer colours run from 1 to 15: 0 is raised to 1, unlike positions and patterns, whose
    // lowest value is 0.
    for (const auto& c : cases) {
        markSaved();
        enter("Layer/Col#0", c.text);
        frame();
        EXPECT_EQ(currentGfx().layers[0].colour, c.stored) << c.text;
        EXPECT_TRUE(project().unsaved) << c.text;
    }
}

TEST_F(SpriteGfxTest, EightByEightLayersTakePatternsUpTo255)
{
    addGfx(4);
    project().spriteKind.spriteSize = 8;
    // The limits follow the sprite size: 256 patterns make 255 the highest number, and x stops at
    // 256 - 8 = 248, as it stops at 256 - 16 = 240 for the larger sprites.
    project().patterns.resize(256, SpritePattern::blank());
    frame();
    enter("Layer/Patt#0", "300");
    frame();
    EXPECT_EQ(currentGfx().layers[0].pattern, 255);
    enter("Layer/X#0", "300");
    frame();
    EXPECT_EQ(currentGfx().layers[0].x, 248);
}
