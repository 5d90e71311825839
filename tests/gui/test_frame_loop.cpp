/*
 * Drives the whole program headlessly, frame by frame, and checks how keys, clicks, pending
 * actions and close requests change which tools are open. The number given to frame() is how many
 * close requests arrive in that frame; without one there are none. Input is set up first, then a
 * frame lets the program act on it, and some results need a further frame before they can be seen
 * or clicked. Tests also write program state such as the unsaved mark directly to reach a case
 * quickly.
 */
#include "gui/headless.h"

using FrameLoop = AppTest;

TEST_F(FrameLoop, StartsWithOnlyTheSpriteEditorOpen)
{
    EXPECT_TRUE(program->spriteEditor.isOpen());
    EXPECT_FALSE(program->palettes.isOpen());
    EXPECT_FALSE(program->exportAsm.isOpen());
    EXPECT_FALSE(program->projectProperties.isOpen());
    EXPECT_NE(window("Sprite Editor"), nullptr);
    EXPECT_FALSE(project().unsaved);
    EXPECT_FALSE(program->animations.isOpen());
    // An ASSERT, so that a shorter list ends the test here instead of being indexed past its end
    // below.
    ASSERT_EQ(app->tools.size(), 5u);
    EXPECT_EQ(app->tools[0], &program->palettes);
    EXPECT_EQ(app->tools[1], &program->spriteEditor);
    EXPECT_EQ(app->tools[2], &program->exportAsm);
    EXPECT_EQ(app->tools[3], &program->projectProperties);
    EXPECT_EQ(app->tools[4], &program->animations);
    EXPECT_EQ(app->mainMenuBar.tools, app->tools);
}

TEST_F(FrameLoop, ToolInitValues)
{
    struct Expected {
        ToolBase* tool;
        const char* title;
        float hue;
    };
    const Expected expected[] = {{&program->palettes, "Palettes", 0.2f},
                                 {&program->spriteEditor, "Sprite Editor", 0.4f},
                                 {&program->exportAsm, "Export to ASM", 0.8f},
                                 {&program->projectProperties, "Project Properties", 0.9f},
                                 {&program->animations, "Animations", 0.45f}};
    for (const Expected& e : expected) {
        EXPECT_EQ(e.tool->title(), e.title);
        EXPECT_EQ(e.tool->windowFlags(), 66);
        EXPECT_FLOAT_EQ(e.tool->hue(), e.hue);
    }
    // The menu bar is not in the tools list but has a title of its own, which is why its popups
    // are addressed as "No Tool Title/..." in clickItem.
    EXPECT_EQ(app->mainMenuBar.title(), "No Tool Title");
    EXPECT_TRUE(app->mainMenuBar.isOpen());
    EXPECT_EQ(program->exportAsm.exportDirectory, ".");
}

TEST_F(FrameLoop, CloseRequestOnASavedProjectEndsTheLoop)
{
    ASSERT_TRUE(app->running());
    frame(1);
    EXPECT_FALSE(app->running());
    EXPECT_FALSE(app->mainMenuBar.attentionShown());
}

TEST_F(FrameLoop, CloseRequestWithUnsavedChangesAsksFirst)
{
    project().unsaved = true;
    frame(1);
    EXPECT_TRUE(app->running());
    EXPECT_TRUE(app->mainMenuBar.attentionShown());
    EXPECT_EQ(app->mainMenuBar.attentionText(), "Unsaved data will be destroyed!\nAre you ready to close the application?");
    // The request frame already sets the attention state; the popup itself is looked for only
    // after one more frame.
    frame();
    EXPECT_TRUE(popupOpen("Attention !"));

    clickItem("No Tool Title/Attention/Cancel");
    EXPECT_TRUE(app->running());
    EXPECT_FALSE(app->mainMenuBar.attentionShown());

    // Cancel dropped the first request, so a new one is needed, and then a plain frame to have the
    // OK button there to click.
    frame(1);
    frame();
    clickItem("No Tool Title/Attention/OK");
    EXPECT_FALSE(app->running());
}

TEST_F(FrameLoop, SeveralCloseRequestsInOneFrameSkipTheShortcuts)
{
    project().unsaved = true;
    // F1 is down only during the frame with the three requests. Those still leave one pending Quit
    // question, and Palettes stays closed.
    setKey(keys::F1, true);
    frame(3);
    setKey(keys::F1, false);
    EXPECT_FALSE(program->palettes.isOpen());
    EXPECT_TRUE(app->mainMenuBar.confirmPending);
    EXPECT_EQ(app->mainMenuBar.confirmAction, CommandId::Quit);
    EXPECT_TRUE(app->running());
}

TEST_F(FrameLoop, FunctionKeysOpenThenFocusTheTools)
{
    ToolBase* tools[] = {&program->palettes, &program->spriteEditor, &program->exportAsm, &program->projectProperties};
    // The Sprite Editor starts open, so without this the F2 check would pass even if the key did
    // nothing.
    program->spriteEditor.setOpen(false);
    for (int i = 0; i < 4; ++i) {
        pressKey(keys::F1 + i);
        EXPECT_TRUE(tools[i]->isOpen()) << "F" << i + 1;
    }
    // Every tool is open; pressing again brings each one to the front.
    for (int i = 0; i < 4; ++i) {
        pressKey(keys::F1 + i);
        // NavWindow is the window ImGui has focused. It can be null, hence the ASSERT before its
        // name is read.
        ImGuiWindow* focused = ImGui::GetCurrentContext()->NavWindow;
        ASSERT_NE(focused, nullptr);
        EXPECT_EQ(std::string(focused->Name), tools[i]->title()) << "F" << i + 1;
    }
}

TEST_F(FrameLoop, AltHeldAndOtherFunctionKeysOpenNothing)
{
    setKey(keys::LeftAlt, true);
    for (int i = 0; i < 5; ++i)
        pressKey(keys::F1 + i);
    setKey(keys::LeftAlt, false);
    // Runs from F6 (F1 + 5) to F12 (F1 + 11), now without Alt. The Sprite Editor is left out of
    // the checks below because it is open from the start.
    for (int key = keys::F1 + 5; key < keys::F1 + 12; ++key)
        pressKey(key);
    EXPECT_FALSE(program->palettes.isOpen());
    EXPECT_FALSE(program->exportAsm.isOpen());
    EXPECT_FALSE(program->projectProperties.isOpen());
    EXPECT_FALSE(program->animations.isOpen());
}

TEST_F(FrameLoop, FirstPendingActionOfAFrameWins)
{
    requestPendingAction(program->spriteEditor.pendingAction, CommandId::OpenExport);
    // The slot holds one action and is already taken by OpenExport, so this request is ignored
    // rather than queued: Palettes stays closed even after the slot is emptied.
    requestPendingAction(program->spriteEditor.pendingAction, CommandId::OpenPalettes);
    frame();
    EXPECT_TRUE(program->exportAsm.isOpen());
    EXPECT_FALSE(program->palettes.isOpen());
    EXPECT_EQ(program->spriteEditor.pendingAction, CommandId::None);
}

TEST_F(FrameLoop, ProjectButtonsSetTheirPendingAction)
{
    clickItem("EXPORT TO ASM");
    EXPECT_EQ(program->spriteEditor.pendingAction, CommandId::OpenExport);
    frame();  // carried out at the start of the next frame
    EXPECT_TRUE(program->exportAsm.isOpen());
    EXPECT_EQ(program->spriteEditor.pendingAction, CommandId::None);

    clickItem("Load Patterns");
    // Unlike the export button, this action does not run straight away: the frame turns it into a
    // question that waits for an answer.
    frame();
    EXPECT_TRUE(app->mainMenuBar.confirmPending);
    EXPECT_EQ(app->mainMenuBar.confirmAction, CommandId::LoadPatterns);
    EXPECT_EQ(app->mainMenuBar.attentionText(), "Current Sprite PATTERNS data\nwill be destroyed!");
}

TEST_F(FrameLoop, PendingLoadGfxAsksForConfirmation)
{
    program->spriteEditor.pendingAction = CommandId::LoadGfx;
    frame();
    EXPECT_EQ(app->mainMenuBar.confirmAction, CommandId::LoadGfx);
    EXPECT_EQ(app->mainMenuBar.attentionText(), "Current Sprite GFX data\nwill be destroyed!");
}

TEST_F(FrameLoop, AnEditMarksUnsavedAtOnceAndUndoingItClearsTheMark)
{
    EXPECT_FALSE(project().unsaved);
    program->document.editPattern("Paint", 3, [](SpritePattern& p) { p.setPixel(1, 2, 1); });
    // Checked before any frame runs, so the mark must come from the edit itself and not from
    // per-frame work.
    EXPECT_TRUE(project().unsaved);
    frame();
    EXPECT_TRUE(project().unsaved);
    program->document.undo();
    EXPECT_FALSE(project().unsaved);
    // Frames of every tool with nothing edited leave the project saved.
    for (ToolBase* tool : app->tools)
        tool->setOpen(true);
    frames(3);
    EXPECT_FALSE(project().unsaved);
}

TEST_F(FrameLoop, NewProjectFromTheMenuReinitialisesEveryTool)
{
    // The closed editor and the unsaved mark both differ from the starting state, so the checks
    // below pass only if the new project resets them.
    program->spriteEditor.setOpen(false);
    project().unsaved = true;
    app->mainMenuBar.newProjectCommand();
    frame();
    clickItem("No Tool Title/Attention/OK");
    EXPECT_TRUE(program->spriteEditor.isOpen());
    EXPECT_FALSE(project().unsaved);
    EXPECT_EQ(project().palettes.size(), 4u);
}

TEST_F(FrameLoop, KeyTappedWithinOneFrameStillCounts)
{
    // The platform layer saw F3 go down and up among one frame's events.
    app->taps.record(keys::F1 + 2, {});
    frame();
    EXPECT_TRUE(program->exportAsm.isOpen());
    EXPECT_FALSE(app->taps.any()) << "a tap acts once";

    // A tap carries its own modifiers, so Ctrl+O works although Ctrl is not held when the frame
    // runs.
    app->taps.record(keys::O, {.ctrl = true});
    frame();
    EXPECT_TRUE(app->mainMenuBar.chooserOpen);
    EXPECT_EQ(app->mainMenuBar.chooserKind, CommandId::OpenProject);
}

TEST_F(FrameLoop, TapInAFrameWithACloseRequestIsDropped)
{
    // Unsaved changes make the close request ask instead of ending the loop.
    project().unsaved = true;
    app->taps.record(keys::F1, {});
    frame(1);
    EXPECT_FALSE(program->palettes.isOpen());
    // A second frame, without a close request, shows that the tap was discarded and not merely
    // postponed.
    frame();
    EXPECT_FALSE(program->palettes.isOpen());
}
