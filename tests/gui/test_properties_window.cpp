/*
 * Checks the project properties window in both directions: the text it draws for what the project
 * holds, and what typing and clicking in it store in the project. The fixture leaves this window
 * open and the sprite editor closed, so the text logged from one frame can be compared as a whole.
 * Tests of the display write project fields directly and read that text; tests of editing send
 * input and read the fields.
 */
#include "gui/headless.h"
#include "gui/test_export_text.h"

namespace {

class PropertiesWindow : public AppTest {
protected:
    // The base set-up comes first because program is used right after it. The two frames let the
    // window appear before a test looks for it or clicks in it.
    void SetUp() override
    {
        AppTest::SetUp();
        program->spriteEditor.setOpen(false);
        program->projectProperties.setOpen(true);
        frames(2);
    }

    // The window's text in one frame: its title line, then one line per row.
    std::string windowText() { return window_text::loggedFrame(*app); }

    void focusName() { clickItem("##ProjectName"); }

    // Ctrl+A selects the whole field, so one Backspace empties it. Ctrl is let go first so that
    // Backspace arrives as a plain key.
    void selectAllAndErase()
    {
        setKey(keys::LeftCtrl, true);
        pressKey(keys::A);
        setKey(keys::LeftCtrl, false);
        pressKey(keys::Backspace);
    }
};

TEST_F(PropertiesWindow, NewProjectValues)
{
    ASSERT_NE(window("Project Properties"), nullptr);
    EXPECT_EQ(windowText(), "Project Properties\nName { NewSprites }\n{ Mode 2 (MSX2, V9938) } Sprite Mode\n{ 16x16 } Sprite Size\n[ ] Magnified\nSchema Version: 0.9\nApp Version: 0.95\nFilename: \n");
}

TEST_F(PropertiesWindow, OneKeystrokeStoresTheTitleAndMarksUnsaved)
{
    focusName();
    ASSERT_FALSE(project().unsaved);
    ImGui::GetIO().AddInputCharactersUTF8("X");
    // Within the frame of the keystroke, before any tool's update has run.
    app->beforeGuiFrame(false);
    // One frame run by hand, so the project can be read straight after drawing. The tools must be
    // drawn between NewFrame and Render.
    ImGui::NewFrame();
    app->drawTools();
    ImGui::Render();
    EXPECT_EQ(project().getDocString("title"), "NewSpritesX");
    EXPECT_TRUE(project().unsaved);
    typeText("yz");
    EXPECT_EQ(project().getDocString("title"), "NewSpritesXyz");
}

TEST_F(PropertiesWindow, ClearingTheFieldStoresAnEmptyTitle)
{
    focusName();
    selectAllAndErase();
    EXPECT_EQ(project().getDocString("title"), "");
    EXPECT_TRUE(project().unsaved);
    const std::string text = windowText();
    EXPECT_NE(text.find("\nName {"), std::string::npos) << text;
    // An emptied title must stay empty and not fall back to the default name.
    EXPECT_EQ(text.find("NewSprites"), std::string::npos) << text;
}

TEST_F(PropertiesWindow, LongTitleShowsCutAndTheFirstEditStoresTheCutText)
{
    // The field shows at most 99 characters. Showing 150 leaves the stored title whole, but the
    // first edit stores the field's text: 99 less the one erased is 98.
    const std::string longTitle(150, 't');
    project().setDocString("title", longTitle);
    project().unsaved = false;
    EXPECT_NE(windowText().find("Name { " + std::string(99, 't') + " }\n"), std::string::npos);
    EXPECT_EQ(project().getDocString("title"), longTitle);  // showing it changes nothing
    EXPECT_FALSE(project().unsaved);
    focusName();
    setKey(keys::LeftCtrl, false);
    pressKey(keys::End);
    pressKey(keys::Backspace);
    EXPECT_EQ(project().getDocString("title"), std::string(98, 't'));
}

TEST_F(PropertiesWindow, ShowsWhatTheProjectHoldsInEveryFrame)
{
    // The percent sign shows that the title is not used as a format string.
    project().setDocString("title", "Renamed 100%");
    project().setDocString("version", "1.2");
    project().fileName = "/tmp/game/sprites.vedrak";
    EXPECT_EQ(windowText(),
              "Project Properties\nName { Renamed 100% }\n{ Mode 2 (MSX2, V9938) } Sprite Mode\n{ 16x16 } Sprite Size\n[ ] Magnified\nSchema Version: 1.2\nApp Version: 0.95\nFilename: /tmp/game/sprites.vedrak\n");
    project().fileName.clear();
    EXPECT_NE(windowText().find("Filename: "), std::string::npos);
}

TEST_F(PropertiesWindow, MagnifiedBoxIsOneStepAndTheWindowFollowsTheKind)
{
    clickItem("Project Properties/Magnified");
    frames(1);
    EXPECT_TRUE(project().spriteKind.magnified);
    EXPECT_TRUE(project().unsaved);
    // Written straight to the project, past the window's own controls; it must read back as mode
    // 1, 8x8 and magnified.
    project().spriteKind = {1, 8, true};
    const std::string text = windowText();
    EXPECT_NE(text.find("{ Mode 1 (MSX1, TMS9918) } Sprite Mode\n{ 8x8 } Sprite Size\n[x] Magnified\n"),
              std::string::npos)
        << text;
}

TEST_F(PropertiesWindow, DrawingTheWindowChangesNothing)
{
    // A widget that wrote its value back while being drawn would mark the project unsaved.
    frames(2);
    EXPECT_FALSE(project().unsaved);
}

TEST_F(PropertiesWindow, ClosedWindowDrawsNothingButItsPopups)
{
    program->projectProperties.setOpen(false);
    program->projectProperties.raiseError("closed but shown");
    frames(3);
    EXPECT_TRUE(popupOpen("Error"));
    // ImGui keeps a window it has drawn before, so the pointer stays valid after closing; Active
    // tells whether it was drawn in the latest frame.
    ImGuiWindow* properties = window("Project Properties");
    ASSERT_NE(properties, nullptr);
    EXPECT_FALSE(properties->Active);
}

}  // namespace
