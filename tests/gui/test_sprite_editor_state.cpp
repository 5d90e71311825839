/*
 * Runs the headless application and checks the sprite editor's state: the contents of a new
 * project, the clamping of palette and pattern counts, the lookup of line colours and the handling
 * of a clicked request. The tests write straight into the project or the editor, call one function
 * or run a frame, and read the result back. Palette 0 is an empty placeholder throughout, so the
 * first usable palette is number 1.
 */
#include "gui/headless.h"

using SpriteEditorState = AppTest;

TEST_F(SpriteEditorState, NewProjectState)
{
    const Project& p = project();
    // The size checks are ASSERTs because the lines after them index the list and would read past
    // a shorter one.
    ASSERT_EQ(p.palettes.size(), 4u);
    EXPECT_TRUE(p.palettes[0].name.empty());
    EXPECT_TRUE(p.palettes[0].entries.empty());
    EXPECT_EQ(p.palettes[1].name, "MSX1");
    EXPECT_EQ(p.palettes[2].name, "MSX2-KETRA");
    EXPECT_EQ(p.palettes[3].name, "MSX2-KETRA2");
    ASSERT_EQ(p.patterns.size(), 64u);
    EXPECT_TRUE(p.spritesGFX.empty());
    const ToolSpriteEditor& editor = program->spriteEditor;
    EXPECT_EQ(editor.state.currentPalette, 1);
    EXPECT_EQ(editor.state.currentPattern, 0);
    EXPECT_TRUE(editor.preview.orDraw);
    EXPECT_TRUE(editor.preview.showLayerCursor);
    // One stack and one code for each pixel of a 256 x 256 sprite space: 256 * 256 = 65536.
    EXPECT_EQ(editor.preview.composed().stacks.size(), 65536u);
    EXPECT_EQ(editor.preview.composed().codes.size(), 65536u);
    EXPECT_FALSE(editor.preview.exact);
    // Line colours follow palette 1, whose entry 0 is black.
    for (const SpritePattern& pattern : p.patterns)
        for (int y = 0; y < 16; ++y) {
            EXPECT_EQ(pattern.lineColour[y], 0);
            EXPECT_EQ(editor.state.lineRgba(p, pattern, y), 0xFF000000u);
        }
}

TEST_F(SpriteEditorState, BlankPatternsBeforeAnyPaletteRefresh)
{
    project().palettes.resize(1);  // only the placeholder: nothing refreshes the colours
    program->spriteEditor.init();
    // With no palette to read, a line colour stays at opaque red; ImGui's packing has alpha in the
    // top byte and red in the lowest.
    for (const SpritePattern& pattern : project().patterns)
        for (int y = 0; y < 16; ++y)
            EXPECT_EQ(program->spriteEditor.state.lineRgba(project(), pattern, y), 0xFF0000FFu);
    EXPECT_EQ(program->spriteEditor.state.paintColour, 0u);
}

TEST_F(SpriteEditorState, ClampCurrentPalette)
{
    struct Case {
        size_t paletteCount;
        int32_t before;
        int32_t after;
    };
    // The result is never below 1, even with zero or one palette, where index 1 does not exist, so
    // code that uses it must still check the count. Otherwise it stops at the last index: 9 of 4
    // palettes becomes 3.
    const Case cases[] = {{0, 3, 1}, {1, 1, 1}, {1, 5, 1}, {2, 1, 1}, {2, 3, 1},
                          {4, 3, 3}, {4, 9, 3}, {4, 2, 2}, {3, 0, 1}, {3, -4, 1}};
    for (const Case& c : cases) {
        project().palettes.resize(c.paletteCount);
        program->spriteEditor.state.currentPalette = c.before;
        program->spriteEditor.state.clampPalette(project());
        EXPECT_EQ(program->spriteEditor.state.currentPalette, c.after) << c.paletteCount << " palettes, from " << c.before;
    }
}

TEST_F(SpriteEditorState, EnsureSixtyFourPatterns)
{
    SpritePattern marked = SpritePattern::blank();
    marked.pixels[0] = 1;
    // The counts lie on both sides of 64, so the bank is filled up (0, 1, 63), left alone (64) and
    // cut (65, 200).
    for (size_t count : {0u, 1u, 63u, 64u, 65u, 200u}) {
        project().patterns.assign(count, marked);
        keepFullBank(project().patterns, geometryOf(project()));
        ASSERT_EQ(project().patterns.size(), 64u) << count;
        const size_t kept = std::min<size_t>(count, 64);
        for (size_t i = 0; i < 64; ++i) {
            // Kept patterns are untouched, appended ones are blank.
            EXPECT_EQ(project().patterns[i].pixels[0], i < kept ? 1 : 0) << count << " at " << i;
            if (i >= kept) {
                EXPECT_EQ(project().patterns[i], SpritePattern::blank());
            }
        }
    }
}

TEST_F(SpriteEditorState, LineColoursFollowThePaletteEveryFrame)
{
    project().patterns[5].lineColour[3] = 15;
    program->spriteEditor.state.paintColourIndex = 2;
    frame();
    const EditorState& state = program->spriteEditor.state;
    EXPECT_EQ(state.lineRgba(project(), project().patterns[5], 3), 0xFFFFFFFFu);
    EXPECT_EQ(program->spriteEditor.state.paintColour, paletteEntryToRgba(0x2205));

    // 0x7000 sets just the red digit, so entry 15 turns from white to full red after one more
    // frame.
    project().palettes[1].entries[15] = 0x7000;
    frame();
    EXPECT_EQ(state.lineRgba(project(), project().patterns[5], 3), 0xFF0000FFu);
}

TEST_F(SpriteEditorState, OutOfRangeLineColourNeverReadsOutsideThePalette)
{
    project().patterns[0].lineColour[0] = 99;
    project().patterns[0].lineColour[1] = -3;
    frame();
    const EditorState& state = program->spriteEditor.state;
    EXPECT_EQ(state.lineRgba(project(), project().patterns[0], 0), 0xFF000000u);
    EXPECT_EQ(state.lineRgba(project(), project().patterns[0], 1), 0xFF000000u);
}

TEST_F(SpriteEditorState, LoadProjectClickRequestsLoadUnlessAnotherActionIsPending)
{
    // Clicks "Load Project" with `pending` as the pending action while the
    // click lands (set after the frame's update, so no earlier request is
    // carried out first) and returns the pending action the draw leaves.
    auto pendingAfterClick = [this](CommandId pending) {
        ImGuiIO& io = ImGui::GetIO();
        moveMouse(item("Load Project").centre());
        io.MouseDown[0] = true;
        frame();
        // ImGui buttons fire on release, so the press gets a whole frame and the release goes to
        // one run by hand, which leaves room to set the pending action between update and drawing.
        io.MouseDown[0] = false;
        app->beforeGuiFrame(false);
        program->spriteEditor.pendingAction = pending;
        ImGui::NewFrame();
        app->drawTools();
        ImGui::Render();
        return program->spriteEditor.pendingAction;
    };
    EXPECT_EQ(pendingAfterClick(CommandId::None), CommandId::OpenProject)
        << "the click must land for the second check to mean anything";
    // The first click left OpenProject pending; without this reset the next press frame would
    // start with that request.
    program->spriteEditor.pendingAction = CommandId::None;
    EXPECT_EQ(pendingAfterClick(CommandId::OpenPalettes), CommandId::OpenPalettes)
        << "the first request of a frame wins";
}
