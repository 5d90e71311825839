#include "gui/headless.h"

using FrameLoop = AppTest;

TEST_F(FrameLoop, StartsWithOnlyTheSpriteEditorOpen)
{
    EXPECT_TRUE(app->spriteEditor.open);
    EXPECT_FALSE(app->palettes.open);
    EXPECT_FALSE(app->exportAsm.open);
    EXPECT_FALSE(app->projectProperties.open);
    EXPECT_NE(window("Sprite Editor"), nullptr);
    EXPECT_FALSE(project().unsaved);
    ASSERT_EQ(app->tools.size(), 4u);
    EXPECT_EQ(app->tools[0], &app->palettes);
    EXPECT_EQ(app->tools[1], &app->spriteEditor);
    EXPECT_EQ(app->tools[2], &app->exportAsm);
    EXPECT_EQ(app->tools[3], &app->projectProperties);
    EXPECT_EQ(app->mainMenuBar.tools, app->tools);
}

TEST_F(FrameLoop, ToolInitValues)
{
    struct Expected {
        ToolBase* tool;
        const char* title;
        float hue;
    };
    const Expected expected[] = {{&app->palettes, "Palettes", 0.2f},
                                 {&app->spriteEditor, "Sprite Editor", 0.4f},
                                 {&app->exportAsm, "Export to ASM", 0.8f},
                                 {&app->projectProperties, "Project Properties", 0.9f}};
    for (const Expected& e : expected) {
        EXPECT_EQ(e.tool->title, e.title);
        EXPECT_EQ(e.tool->windowFlags, 66);
        EXPECT_FLOAT_EQ(e.tool->hue, e.hue);
    }
    EXPECT_EQ(app->mainMenuBar.title, "No Tool Title");
    EXPECT_TRUE(app->mainMenuBar.open);
    EXPECT_EQ(app->exportAsm.exportDirectory, ".");
}

TEST_F(FrameLoop, CloseRequestOnASavedProjectEndsTheLoop)
{
    ASSERT_TRUE(app->running());
    frame(1);
    EXPECT_FALSE(app->running());
    EXPECT_FALSE(app->mainMenuBar.showAttention);
}

TEST_F(FrameLoop, CloseRequestWithUnsavedChangesAsksFirst)
{
    project().unsaved = true;
    frame(1);
    EXPECT_TRUE(app->running());
    EXPECT_TRUE(app->mainMenuBar.showAttention);
    EXPECT_EQ(app->mainMenuBar.attentionText, "Unsaved data will be destroyed!\nAre you ready to close the application?");
    frame();
    EXPECT_TRUE(popupOpen("Attention !"));

    clickItem("No Tool Title/Attention/Cancel");
    EXPECT_TRUE(app->running());
    EXPECT_FALSE(app->mainMenuBar.showAttention);

    frame(1);
    frame();
    clickItem("No Tool Title/Attention/OK");
    EXPECT_FALSE(app->running());
}

TEST_F(FrameLoop, SeveralCloseRequestsInOneFrameSkipTheShortcuts)
{
    project().unsaved = true;
    setKey(keys::F1, true);
    frame(3);
    setKey(keys::F1, false);
    EXPECT_FALSE(app->palettes.open);
    EXPECT_TRUE(app->mainMenuBar.confirmPending);
    EXPECT_EQ(app->mainMenuBar.confirmAction, ConfirmAction::Quit);
    EXPECT_TRUE(app->running());
}

TEST_F(FrameLoop, FunctionKeysOpenThenFocusTheTools)
{
    ToolBase* tools[] = {&app->palettes, &app->spriteEditor, &app->exportAsm, &app->projectProperties};
    app->spriteEditor.open = false;
    for (int i = 0; i < 4; ++i) {
        pressKey(keys::F1 + i);
        EXPECT_TRUE(tools[i]->open) << "F" << i + 1;
    }
    // Every tool is open; pressing again brings each one to the front.
    for (int i = 0; i < 4; ++i) {
        pressKey(keys::F1 + i);
        ImGuiWindow* focused = ImGui::GetCurrentContext()->NavWindow;
        ASSERT_NE(focused, nullptr);
        EXPECT_EQ(std::string(focused->Name), tools[i]->title) << "F" << i + 1;
    }
}

TEST_F(FrameLoop, AltHeldAndOtherFunctionKeysOpenNothing)
{
    setKey(keys::LeftAlt, true);
    for (int i = 0; i < 4; ++i)
        pressKey(keys::F1 + i);
    setKey(keys::LeftAlt, false);
    for (int key = keys::F1 + 4; key < keys::F1 + 12; ++key)
        pressKey(key);
    EXPECT_FALSE(app->palettes.open);
    EXPECT_FALSE(app->exportAsm.open);
    EXPECT_FALSE(app->projectProperties.open);
}

TEST_F(FrameLoop, FirstPendingActionOfAFrameWins)
{
    requestPendingAction(app->spriteEditor.pendingAction, PendingAction::OpenExportAsm);
    requestPendingAction(app->spriteEditor.pendingAction, PendingAction::OpenPalettes);
    frame();
    EXPECT_TRUE(app->exportAsm.open);
    EXPECT_FALSE(app->palettes.open);
    EXPECT_EQ(app->spriteEditor.pendingAction, PendingAction::None);
}

TEST_F(FrameLoop, ProjectButtonsSetTheirPendingAction)
{
    clickItem("EXPORT TO ASM");
    EXPECT_EQ(app->spriteEditor.pendingAction, PendingAction::OpenExportAsm);
    frame();  // carried out at the start of the next frame
    EXPECT_TRUE(app->exportAsm.open);
    EXPECT_EQ(app->spriteEditor.pendingAction, PendingAction::None);

    clickItem("Load Patterns");
    frame();
    EXPECT_TRUE(app->mainMenuBar.confirmPending);
    EXPECT_EQ(app->mainMenuBar.confirmAction, ConfirmAction::LoadPatterns);
    EXPECT_EQ(app->mainMenuBar.attentionText, "Current Sprite PATTERNS data\nwill be destroyed!");
}

TEST_F(FrameLoop, PendingLoadGfxAsksForConfirmation)
{
    app->spriteEditor.pendingAction = PendingAction::LoadGfx;
    frame();
    EXPECT_EQ(app->mainMenuBar.confirmAction, ConfirmAction::LoadGfx);
    EXPECT_EQ(app->mainMenuBar.attentionText, "Current Sprite GFX data\nwill be destroyed!");
}

TEST_F(FrameLoop, ChangedReachesUnsavedInTheNextUpdatePass)
{
    app->spriteEditor.changed = true;
    EXPECT_FALSE(project().unsaved);
    app->updateTools();
    EXPECT_TRUE(project().unsaved);
    EXPECT_FALSE(app->spriteEditor.changed);

    // Tools whose update leaves out the base behaviour ignore their flag.
    project().unsaved = false;
    app->exportAsm.changed = true;
    app->projectProperties.changed = true;
    app->mainMenuBar.changed = true;
    frame();
    EXPECT_FALSE(project().unsaved);

    app->palettes.changed = true;
    frame();
    EXPECT_TRUE(project().unsaved);
}

TEST_F(FrameLoop, NewProjectFromTheMenuReinitialisesEveryTool)
{
    app->spriteEditor.open = false;
    project().unsaved = true;
    app->mainMenuBar.newProjectCommand();
    frame();
    clickItem("No Tool Title/Attention/OK");
    EXPECT_TRUE(app->spriteEditor.open);
    EXPECT_FALSE(project().unsaved);
    EXPECT_EQ(project().palettes.size(), 4u);
}

TEST_F(FrameLoop, KeyTappedWithinOneFrameStillCounts)
{
    // The platform layer saw F3 go down and up among one frame's events.
    app->taps.functionKeys = 1u << 2;
    frame();
    EXPECT_TRUE(app->exportAsm.open);
    EXPECT_EQ(app->taps.functionKeys, 0u) << "a tap acts once";

    app->taps.ctrlO = true;
    frame();
    EXPECT_TRUE(app->mainMenuBar.chooserOpen);
    EXPECT_EQ(app->mainMenuBar.chooserKind, ChooserKind::OpenProject);
}

TEST_F(FrameLoop, TapInAFrameWithACloseRequestIsDropped)
{
    project().unsaved = true;
    app->taps.functionKeys = 1u;
    frame(1);
    EXPECT_FALSE(app->palettes.open);
    frame();
    EXPECT_FALSE(app->palettes.open);
}
