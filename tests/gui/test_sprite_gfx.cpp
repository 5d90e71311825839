/*
 * Drives the Sprite GFX side of the editor with simulated clicks and keys, then checks the project
 * data, the editor's state and the shapes ImGui was given to draw. Patterns and layers are
 * composed into a stack of colours per sprite pixel, and both the preview and the underlay of the
 * canvas show that composition. Tests that change the project directly therefore run a frame or
 * more before they look at the drawing. Where the unsaved flag matters, markSaved() clears it
 * first and a frame runs before it is read.
 */
#include "app/core/ui_scale.h"
#include "gui/sprite_gfx_fixture.h"

namespace {
// Both texts are looked up whole, line break included, so they must match what the editor draws
// character for character.
const char* const noGfxText = "No Sprite GFX created.\nAdd one SPRITE GFX to preview it";
const char* const noPaletteText = "No Palette to paint\nCreate one in PALETTES Window";
}  // namespace

TEST_F(SpriteGfxTest, AddSpriteGfxNamesThemByCountAndStopsAtHundred)
{
    for (int i = 1; i <= 100; ++i) {
        // The remainder keeps the pattern within the bank of 64: number 64 uses pattern 0 and
        // number 100 uses pattern 36.
        addGfx(i % 64);
        ASSERT_EQ(gfxList().size(), size_t(i));
        EXPECT_EQ(gfxList().back().name, "Sprite GFX " + std::to_string(i));
        ASSERT_EQ(gfxList().back().layers.size(), 1u);
        EXPECT_EQ(gfxList().back().layers[0], (SpriteLayer{0, 0, i % 64, true}));
        EXPECT_EQ(editor().state.currentGfx, i - 1);
        EXPECT_EQ(editor().state.currentLayer, 0);
    }
    EXPECT_TRUE(project().unsaved);
    // Clearing the flag first shows that the refused 101st addition leaves the project unmodified
    // as well as the list unchanged.
    markSaved();
    addGfx(5);
    frame();
    EXPECT_EQ(gfxList().size(), 100u);
    EXPECT_EQ(gfxList().back().name, "Sprite GFX 100");
    EXPECT_FALSE(project().unsaved);
    EXPECT_FALSE(popupOpen("Attention !"));
}

TEST_F(SpriteGfxTest, ArrowsBrowseAndResetTheLayer)
{
    addGfx(3);
    addGfx(4);
    addGfx(5);
    // A second layer is added and selected so that the reset to layer 0 while browsing is visible.
    clickItem("Add Pattern");
    clickItem("Layer/Number#1");
    ASSERT_EQ(editor().state.currentGfx, 2);
    ASSERT_EQ(editor().state.currentLayer, 1);
    markSaved();

    const int expectedPattern[] = {5, 4, 3};
    for (int step = 1; step <= 3; ++step) {
        clickItem("##leftSpriteGFX");
        // The third click finds the first Sprite GFX already selected, so the wanted index stays
        // at 0 instead of going to -1. The patterns are listed from last to first, hence the index
        // 2 - want.
        const int want = std::max(2 - step, 0);
        EXPECT_EQ(editor().state.currentGfx, want);
        EXPECT_EQ(editor().state.currentLayer, 0);
        EXPECT_EQ(editor().state.currentPattern, expectedPattern[2 - want]);
    }
    // Pattern 60 belongs to none of the three, so a click that selected the first one again would
    // be noticed by pattern 3 coming back.
    editor().state.currentPattern = 60;
    clickItem("##leftSpriteGFX");  // at the first: nothing moves
    EXPECT_EQ(editor().state.currentGfx, 0);
    EXPECT_EQ(editor().state.currentPattern, 60);
    for (int step = 0; step < 3; ++step)
        clickItem("##rightSpriteGFX");
    EXPECT_EQ(editor().state.currentGfx, 2);
    EXPECT_EQ(editor().state.currentPattern, 5);
    frame();
    EXPECT_FALSE(project().unsaved);  // browsing changes nothing in the project
}

TEST_F(SpriteGfxTest, DeleteAsksAndOnlyOkDeletes)
{
    EXPECT_TRUE(drawnNow("Sprite Editor/DELETE"));
    clickItem("Sprite Editor/DELETE");  // nothing to delete: no question
    frame();
    EXPECT_FALSE(popupOpen("Attention !"));

    addGfx();
    addGfx();
    addGfx();
    clickItem("##leftSpriteGFX");
    ASSERT_EQ(editor().state.currentGfx, 1);
    markSaved();

    clickItem("Sprite Editor/DELETE");
    frames(2);  // the popup takes its place
    EXPECT_TRUE(popupOpen("Attention !"));
    EXPECT_EQ(editor().attentionText(), "Are you sure to DELETE this Sprite GFX?");
    clickItem("Sprite Editor/Attention/Cancel");
    frame();
    EXPECT_FALSE(popupOpen("Attention !"));
    EXPECT_EQ(gfxList().size(), 3u);
    // Cancel has to drop the pending deletion too, not just close the popup.
    EXPECT_FALSE(editor().gfxList.deletePending);
    EXPECT_FALSE(project().unsaved);

    clickItem("Sprite Editor/DELETE");
    frames(2);
    ASSERT_TRUE(popupOpen("Attention !"));
    clickItem("Sprite Editor/Attention/OK");
    frame();
    // Removing index 1 of three leaves index 1 valid, so the selection now stands on the former
    // third entry. Names stay as they were and are not renumbered.
    ASSERT_EQ(gfxList().size(), 2u);
    EXPECT_EQ(gfxList()[0].name, "Sprite GFX 1");
    EXPECT_EQ(gfxList()[1].name, "Sprite GFX 3");
    EXPECT_EQ(editor().state.currentGfx, 1);
    EXPECT_EQ(editor().state.currentLayer, 0);
    EXPECT_TRUE(project().unsaved);

    // Deleting the last two: the selection follows, then the list is empty.
    for (int i = 0; i < 2; ++i) {
        clickItem("Sprite Editor/DELETE");
        frames(2);
        clickItem("Sprite Editor/Attention/OK");
        frame();
    }
    EXPECT_TRUE(gfxList().empty());
    EXPECT_TRUE(drawnNow(noGfxText));
}

TEST_F(SpriteGfxTest, NameFieldStoresEveryKeystrokeCutToFourteen)
{
    addGfx();
    markSaved();
    clickItem("##SpriteGFXName");
    // With the default name selected, the first key replaces it instead of adding to it.
    selectAll();
    std::string typed;
    for (const char c : std::string("Hero walks left!")) {
        const char text[2] = {c, '\0'};
        typeText(text);
        // The input has 16 characters, so the last two, "t" and "!", must leave the name
        // unchanged.
        if (typed.size() < 14)
            typed += c;
        EXPECT_EQ(gfxList()[0].name, typed);
    }
    EXPECT_EQ(gfxList()[0].name, "Hero walks lef");
    frame();
    EXPECT_TRUE(project().unsaved);

    // A longer name from a file is shown cut but stays whole until edited.
    pressKey(keys::Escape);
    // The name is set after Escape has ended the editing, so just drawing the field could shorten
    // it here, and that must not happen.
    gfxList()[0].name = "A name that is far too long";
    frames(3);
    EXPECT_EQ(gfxList()[0].name, "A name that is far too long");
}

TEST_F(SpriteGfxTest, NameFieldIsReadOnlyWithoutSpriteGfx)
{
    clickItem("##SpriteGFXName");
    typeText("abc");
    pressKey(keys::Return);
    EXPECT_TRUE(gfxList().empty());
    frame();
    EXPECT_FALSE(project().unsaved);
}

TEST_F(SpriteGfxTest, ZoomButtonsCentreOnTheCurrentLayer)
{
    addGfx(1);
    setPixel(1, 0, 0, 15, false);
    currentGfx().layers[0].x = 120;
    currentGfx().layers[0].y = 60;
    struct Step {
        const char* button;
        int zoom;
        float x, y;
    };
    // Centring takes the layer's position, less half the visible span (128 / zoom), plus 8 for
    // half a sprite, and does not go below 0. At x8 this is 120 - 16 + 8 = 112 and 60 - 16 + 8 =
    // 52; at x1 the y value would be -60 and becomes 0.
    const Step steps[] = {
        {"x4", 4, 96, 36},    // 120 - 32 + 8, 60 - 32 + 8
        {"x16", 16, 120, 60}, // 120 - 8 + 8
        {"x2", 2, 64, 4},
        {"x8", 8, 112, 52},
        {"x1", 1, 0, 0},
    };
    for (const Step& s : steps) {
        clickItem(s.button);
        EXPECT_EQ(editor().preview.zoom, s.zoom) << s.button;
        EXPECT_EQ(editor().preview.offsetX, s.x) << s.button;
        EXPECT_EQ(editor().preview.offsetY, s.y) << s.button;
        frame();  // the preview is drawn before the zoom buttons
        EXPECT_TRUE(previewShows(120, 60, paletteEntryToRgba(palette().entries[15]))) << s.button;
    }

    // Near the corner the offsets stop at M(z).
    currentGfx().layers[0].x = 240;
    currentGfx().layers[0].y = 0;
    // M(z) is 256 - 256 / z, the last offset at which the view still lies inside sprite space.
    // Here 240 - 64 + 8 = 184 is cut to M(2) = 128, and 0 - 64 + 8 = -56 is raised to 0.
    clickItem("x2");
    EXPECT_EQ(editor().preview.offsetX, 128);
    EXPECT_EQ(editor().preview.offsetY, 0);
}

TEST_F(SpriteGfxTest, TypedOffsetsClampToTheZoomWhileTheArrowsGoTo240)
{
    addGfx();
    clickItem("x2");
    markSaved();
    enter("##XOffsetPrev", "999");
    EXPECT_EQ(editor().preview.offsetX, 128);
    frame();
    EXPECT_FALSE(project().unsaved) << "the offsets are the view's, not the project's";
    enter("##YOffsetPrev", "-5");
    EXPECT_EQ(editor().preview.offsetY, 0);
    enter("##YOffsetPrev", "A7");
    EXPECT_EQ(editor().preview.offsetY, 0);
    enter("##YOffsetPrev", "77");
    EXPECT_EQ(editor().preview.offsetY, 77);

    markSaved();
    // The arrows move by one and have their own limit of 240 at every zoom tested here, so three
    // clicks from 238 give 239, 240 and 240, well past the 128 that typing allows at x2.
    editor().preview.offsetX = 238;
    for (int i = 0; i < 3; ++i)
        clickItem("MoveBG/Right");
    EXPECT_EQ(editor().preview.offsetX, 240);
    for (int i = 0; i < 2; ++i)
        clickItem("MoveBG/UP");
    EXPECT_EQ(editor().preview.offsetY, 75);
    editor().preview.offsetY = 239;
    for (int i = 0; i < 2; ++i)
        clickItem("MoveBG/Down");
    EXPECT_EQ(editor().preview.offsetY, 240);
    editor().preview.offsetX = 1;
    for (int i = 0; i < 2; ++i)
        clickItem("MoveBG/Left");
    EXPECT_EQ(editor().preview.offsetX, 0);
    frame();
    EXPECT_FALSE(project().unsaved);  // the arrows only move the view

    // Typing one offset brings both back within M(2); so does "C".
    editor().preview.offsetX = 240;
    // The value typed for Y also pulls in the X offset that was set past the limit, since both are
    // clamped together.
    enter("##YOffsetPrev", "200");
    EXPECT_EQ(editor().preview.offsetX, 128);
    EXPECT_EQ(editor().preview.offsetY, 128);
    editor().preview.offsetX = editor().preview.offsetY = 240;
    clickItem("MoveBG/C");
    EXPECT_EQ(editor().preview.offsetX, 0);  // layer 0 at (0, 0)
    EXPECT_EQ(editor().preview.offsetY, 0);

    // No view arrows at x1.
    clickItem("x1");
    // At x1 all 256 pixels fit in the view, so there is nowhere to move it.
    EXPECT_FALSE(drawnNow("MoveBG/Right"));
    clickItem("x4");
    EXPECT_TRUE(drawnNow("MoveBG/Right"));
}

TEST_F(SpriteGfxTest, PreviewTextsWithoutSpriteGfxOrPalette)
{
    EXPECT_TRUE(drawnNow(noGfxText));
    EXPECT_FALSE(ui_probe::find(noPaletteText).has_value());
    // The window may not exist before it is first drawn. Once it exists ImGui keeps it, so later
    // checks read Active rather than its presence.
    EXPECT_TRUE(preview() == nullptr || !preview()->Active);

    addGfx();
    EXPECT_FALSE(drawnNow(noGfxText));
    EXPECT_FALSE(ui_probe::find(noPaletteText).has_value());
    ASSERT_NE(preview(), nullptr);
    EXPECT_TRUE(preview()->Active);

    project().palettes.resize(1);  // only the placeholder
    EXPECT_TRUE(drawnNow(noPaletteText));
    EXPECT_FALSE(ui_probe::find(noGfxText).has_value());
    EXPECT_FALSE(preview()->Active);
    // The zoom buttons go away together with the preview when there is no palette to paint with.
    EXPECT_FALSE(ui_probe::find("x4").has_value());
}

TEST_F(SpriteGfxTest, PreviewDrawsTheCompositionWithAndWithoutOrDraw)
{
    project().palettes[1].entries[0] = 0x7707;  // code 0 shows white
    // At (0, 0) pattern 1 has code 2 and pattern 2 has code 1, so OR Draw mixes them to 2 | 1 = 3,
    // while without it the earlier layer wins with 2.
    setPixel(1, 0, 0, 2, false);
    setPixel(2, 0, 0, 1, true);
    setPixel(2, 5, 3, 0, false);
    addGfx(1);
    editor().state.currentPattern = 2;
    clickItem("Add Pattern");
    frame();
    ASSERT_TRUE(editor().preview.orDraw);
    ASSERT_EQ(editor().preview.zoom, 4);
    const auto colour = [&](int code) { return paletteEntryToRgba(palette().entries[size_t(code)]); };
    EXPECT_TRUE(previewShows(0, 0, colour(3)));
    EXPECT_TRUE(previewShows(5, 3, colour(0)));  // code 0 is drawn, with entry 0
    EXPECT_TRUE(filledRect(preview(), previewOrigin(), ImVec2(previewOrigin().x + 256, previewOrigin().y + 256),
                           editor().preview.background));

    clickItem("OR Draw");
    EXPECT_FALSE(editor().preview.orDraw);
    frame();
    EXPECT_TRUE(previewShows(0, 0, colour(2)));
    EXPECT_FALSE(previewShows(0, 0, colour(3)));

    // The stacks the canvas reads are those of the preview.
    ASSERT_EQ(stackAt(0, 0).size(), 2u);
    EXPECT_EQ(stackAt(0, 0)[0].colourIndex, 2);
    EXPECT_EQ(stackAt(0, 0)[1].colourIndex, 1);
    EXPECT_EQ(stackAt(5, 3).size(), 1u);
}

TEST_F(SpriteGfxTest, BadLayersFromAFileAreSkipped)
{
    addGfx(1);
    setPixel(1, 15, 15, 4, false);
    // Each added layer is bad in its own way. At 250 the pixel (15, 15) lands on 265, outside
    // sprite space; pattern 900 is beyond the bank of 64; and -2000000000 times a zoom of 4 would
    // no longer fit in 32 bits. Just layer 0 may therefore reach the stack at (15, 15).
    currentGfx().layers.push_back(SpriteLayer{250, 250, 1, true});
    currentGfx().layers.push_back(SpriteLayer{0, 0, 900, true});
    currentGfx().layers.push_back(SpriteLayer{-2000000000, 7, 1, true});
    editor().state.currentLayer = 2;
    frames(2);
    EXPECT_EQ(editor().state.currentLayer, 2);
    EXPECT_EQ(stackAt(15, 15).size(), 1u);
    clickItem("Layer/Number#2");
    EXPECT_EQ(editor().state.currentPattern, 1);  // pattern 900 is not taken to the canvas
    // Going up from a pattern beyond the bank does nothing, while going down brings it to 63, the
    // last valid one, and the canvas then follows.
    clickItem("UpPatt");
    EXPECT_EQ(currentGfx().layers[2].pattern, 900);
    clickItem("DownPatt");
    EXPECT_EQ(currentGfx().layers[2].pattern, 63);
    EXPECT_EQ(editor().state.currentPattern, 63);

    // A Sprite GFX without layers shows its background and no layer controls act.
    currentGfx().layers.clear();
    frames(2);
    EXPECT_TRUE(preview()->Active);
    EXPECT_TRUE(stackAt(15, 15).empty());
    // There is no layer to centre on, yet the zoom must still change.
    clickItem("x16");
    EXPECT_EQ(editor().preview.zoom, 16);
    clickItem("Add Pattern");
    EXPECT_EQ(currentGfx().layers.size(), 1u);
}

TEST_F(SpriteGfxTest, CanvasUnderlayShowsTheCompositionAroundTheCurrentLayer)
{
    setPixel(1, 5, 4, 2, false);  // sprite pixel (5, 4) from layer 0
    setPixel(2, 1, 1, 1, true);   // the same sprite pixel from layer 1 at (4, 3)
    setPixel(2, 15, 15, 6, false);
    addGfx(1);
    editor().state.currentPattern = 2;
    clickItem("Add Pattern");
    currentGfx().layers[1].x = 4;
    currentGfx().layers[1].y = 3;
    clickItem("Layer/Number#1");
    frames(2);
    const auto colour = [&](int code) { return paletteEntryToRgba(palette().entries[size_t(code)]); };
    ImGuiWindow* canvas = windowNamed("/Sprite Constructor_");
    const auto underlay = [&](int x, int y, int code) {
        // Cells are 15 pixels apart but filled 14 wide, so the rectangle looked for ends one pixel
        // before the next cell.
        const ImVec2 p(editor().canvas.origin.x + 15.0f * x, editor().canvas.origin.y + 15.0f * y);
        return filledRect(canvas, p, ImVec2(p.x + 14, p.y + 14), colour(code));
    };
    EXPECT_TRUE(underlay(1, 1, 3));    // mixed with OR Draw
    EXPECT_TRUE(underlay(15, 15, 6));
    // The underlay is asked for in the layer's own cells: cell (1, 1) of a layer at (4, 3) is
    // sprite pixel (5, 4), where codes 2 and 1 mix to 3.
    EXPECT_EQ(editor().preview.underlayCode(currentGfx().layers[1], 1, 1), 3);

    clickItem("OR Draw");
    frame();
    EXPECT_TRUE(underlay(1, 1, 2));
    EXPECT_FALSE(underlay(1, 1, 3));

    // Around layer 0 the same sprite pixel sits at its own place.
    clickItem("Layer/Number#0");
    frames(2);
    // Layer 0 lies at (0, 0), so canvas cells and sprite pixels now coincide and the mark moves
    // from (1, 1) to (5, 4).
    EXPECT_TRUE(underlay(5, 4, 2));
    EXPECT_FALSE(underlay(1, 1, 2));

    // With only the placeholder palette there is no underlay.
    const ImU32 two = colour(2);
    editor().state.currentPattern = 0;  // blank: the canvas draws no pixel of its own there
    frame();
    EXPECT_TRUE(underlay(5, 4, 2));
    // The colour was read into a variable beforehand because the palette it comes from is removed
    // here.
    project().palettes.resize(1);
    frames(2);
    const ImVec2 p(editor().canvas.origin.x + 75, editor().canvas.origin.y + 60);
    EXPECT_FALSE(filledRect(canvas, p, ImVec2(p.x + 14, p.y + 14), two));
}

TEST_F(SpriteGfxTest, UnderlayOfALayerAtTheEdgeOfSpriteSpace)
{
    setPixel(1, 0, 0, 7, false);
    addGfx(1);
    currentGfx().layers[0].x = 250;  // only a hand-edited file holds this
    currentGfx().layers[0].y = 251;
    frames(3);
    const ImVec2 p = editor().canvas.origin;
    EXPECT_TRUE(filledRect(windowNamed("/Sprite Constructor_"), p, ImVec2(p.x + 14, p.y + 14),
                           paletteEntryToRgba(palette().entries[7])));
    // Cell (10, 10) would be sprite pixel (260, 261), outside the 256 x 256 space, so the answer
    // is -1 for no colour instead of a read past the composition.
    EXPECT_EQ(editor().preview.underlayCode(currentGfx().layers[0], 10, 10), -1);
}

TEST_F(SpriteGfxTest, HoveredCanvasCellIsMarkedWhereTheLayerShowsThePattern)
{
    addGfx(6);
    currentGfx().layers[0].x = 10;
    currentGfx().layers[0].y = 20;
    // The rectangle computed below relies on zoom 4 and offset 0: the layer at (10, 20) starts at
    // 40, 80 in the view, and cell (3, 5) is found at 52, 100.
    ASSERT_EQ(editor().preview.zoom, 4);
    ASSERT_EQ(editor().preview.offsetX, 0);
    const ImU32 marker = IM_COL32(63, 63, 63, 127);
    const auto marked = [&](int x, int y) {
        const ImVec2 o = previewOrigin();
        const ImVec2 q(o.x + 40 + 4.0f * x, o.y + 80 + 4.0f * y);
        return filledRect(preview(), q, ImVec2(q.x + 4, q.y + 4), marker);
    };
    moveMouse(cellCentre(3, 5));
    EXPECT_EQ(editor().state.hoverX, 3);
    EXPECT_EQ(editor().state.hoverY, 5);
    EXPECT_TRUE(marked(3, 5));
    moveMouse(cellCentre(15, 0));
    EXPECT_TRUE(marked(15, 0));
    EXPECT_FALSE(marked(3, 5));

    // The marker needs the edited pattern to be the one the layer shows; with 7 against 6 the same
    // hovered cell gets none.
    editor().state.currentPattern = 7;  // the layer no longer shows the pattern being edited
    moveMouse(cellCentre(15, 0));
    EXPECT_FALSE(marked(15, 0));
    editor().state.currentPattern = 6;
    moveMouse(ImVec2(1900, 1070));
    EXPECT_FALSE(marked(15, 0));
    // Counting vertices over the whole window shows that the marker is gone, not merely moved to
    // another cell.
    EXPECT_EQ(verticesInColour(preview(), marker), 0);

    editor().preview.showLayerCursor = false;
    moveMouse(cellCentre(3, 5));
    EXPECT_FALSE(marked(3, 5));
}

TEST_F(SpriteGfxTest, CountAndLayerNumbersAreShown)
{
    addGfx();
    addGfx();
    addGfx();
    clickItem("##leftSpriteGFX");
    frame();
    // The Sprite GFX count is shown from one, so index 1 of three reads 02/03, while the layer
    // numbers below start at zero and index 3 reads 03.
    EXPECT_NE(drawnText(windowNamed("Sprite Editor")).find("SpriteGFX[02/03]"), std::string::npos);

    for (int i = 0; i < 3; ++i)
        clickItem("Add Pattern");
    clickItem("Layer/Number#3");
    frame();
    EXPECT_NE(drawnText(windowNamed("Sprite Editor"), item("Move Layer")).find("MoveLayer03"), std::string::npos);
    EXPECT_EQ(drawnText(preview()), "03");  // under the layer cursor

    // Not drawn once the cursor's bottom is 244 or more below the preview's top.
    editor().preview.offsetX = editor().preview.offsetY = 0;
    // The cursor is 16 sprite pixels high, 64 on screen at zoom 4, so one step down from 44 is
    // enough to reach the limit.
    currentGfx().layers[3].y = 44;  // bottom at 44 * 4 + 64 = 240
    frame();
    EXPECT_EQ(drawnText(preview()), "03");
    currentGfx().layers[3].y = 45;  // 244
    frame();
    EXPECT_EQ(drawnText(preview()), "");
    editor().preview.showLayerCursor = true;
    clickItem("Layer & Cursor");
    frame();
    EXPECT_FALSE(editor().preview.showLayerCursor);
    // At y 0 there is room for the number again, so its absence comes from the switched-off
    // cursor.
    currentGfx().layers[3].y = 0;
    frame();
    EXPECT_EQ(drawnText(preview()), "");
}

// Each Sprite GFX keeps its own view: switching away and back finds it where
// it was left, one shown for the first time starts centred on its layer, and
// a deletion keeps the views of the others.
TEST_F(SpriteGfxTest, EachSpriteGfxKeepsItsOwnPreviewOffsets)
{
    addGfx();
    clickItem("x4");
    enter("##XOffsetPrev", "50");
    enter("##YOffsetPrev", "60");
    ASSERT_EQ(editor().preview.offsetX, 50);
    // A second one, from a file say, with its layer at (100, 120).
    gfxList().push_back(SpriteGfx{"Two", {SpriteLayer{100, 120, 0, true}}});

    // The second entry was put in the list directly and has no view of its own yet, so this first
    // visit has to create one.
    clickItem("##rightSpriteGFX");
    ASSERT_EQ(editor().state.currentGfx, 1);
    EXPECT_EQ(editor().preview.offsetX, 100 - 32 + 8) << "first shown: centred on its layer";
    EXPECT_EQ(editor().preview.offsetY, 120 - 32 + 8);
    enter("##XOffsetPrev", "7");
    clickItem("##leftSpriteGFX");
    EXPECT_EQ(editor().preview.offsetX, 50) << "the first is where it was left";
    EXPECT_EQ(editor().preview.offsetY, 60);
    clickItem("##rightSpriteGFX");
    EXPECT_EQ(editor().preview.offsetX, 7);
    // Only X was typed for this one, so Y still holds the centred value 120 - 32 + 8 = 96.
    EXPECT_EQ(editor().preview.offsetY, 96);

    // The first deleted: the second, now first, keeps its view.
    clickItem("##leftSpriteGFX");
    clickItem("Sprite Editor/DELETE");
    frame();
    clickItem("Sprite Editor/Attention/OK");
    frame();
    ASSERT_EQ(gfxList().size(), 1u);
    ASSERT_EQ(editor().state.currentGfx, 0);
    // The stored views must shift along with the list: had they stayed tied to the old index, the
    // 50 and 60 of the deleted entry would show up here.
    EXPECT_EQ(editor().preview.offsetX, 7);
    EXPECT_EQ(editor().preview.offsetY, 96);
}

// The canvas cells and the preview's pixels grow with the interface scale.
TEST_F(SpriteGfxTest, CanvasAndPreviewGrowWithTheScale)
{
    addGfx(1);
    setPixel(1, 0, 0, 15, false);
    clickItem("x4");
    const ui_probe::Rect canvas100 = item("Sprite Constructor");
    EXPECT_FLOAT_EQ(canvas100.max.x - canvas100.min.x, 16 * 15.0f);
    EXPECT_FLOAT_EQ(editor().preview.pixelSide(), 4);
    for (int percent : {150, 200}) {
        SCOPED_TRACE(percent);
        ui_scale::request(percent);
        // The new scale is a request, so frames have to run before the sizes are measured.
        frames(3);
        EXPECT_FLOAT_EQ(ImGui::GetFontSize(), ui_scale::fontSize(percent));
        // The cell side is rounded to whole pixels, 22.5 becoming 23 at 150 percent, while the
        // preview's pixel side is just multiplied, giving 6 and 8.
        EXPECT_FLOAT_EQ(PatternCanvas::cellSize(), std::round(15.0f * percent / 100));
        const ui_probe::Rect canvas = item("Sprite Constructor");
        EXPECT_FLOAT_EQ(canvas.max.x - canvas.min.x, 16 * PatternCanvas::cellSize());
        EXPECT_FLOAT_EQ(editor().preview.pixelSide(), 4.0f * percent / 100);
        const ImGuiWindow* view = preview();
        ASSERT_NE(view, nullptr);
        EXPECT_FLOAT_EQ(view->Size.x, 256.0f * percent / 100);
        // Pixel (0, 0) of the layer fills a scaled square at the view's corner.
        const float side = editor().preview.pixelSide();
        const ImVec2 corner = previewOrigin();
        EXPECT_TRUE(filledRect(preview(), corner, ImVec2(corner.x + side, corner.y + side),
                               paletteEntryToRgba(palette().entries[15])));
    }
    ui_scale::request(100);
    frames(2);
    // Back at 100 percent the side is exactly 15 again, so it comes from the base size and does
    // not carry over earlier rounding.
    EXPECT_FLOAT_EQ(PatternCanvas::cellSize(), 15.0f);
}
