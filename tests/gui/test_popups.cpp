/*
 * Raises error, done and attention messages on the tools of a headless ImGui application and
 * checks what appears and what each answer leaves behind. A test raises a message, draws a few
 * frames so that its popup comes up, then clicks a button named by its path, such as tool, popup
 * and label. The outcome is read from two places: the tool's own flags and ImGui's list of open
 * popups. Some tests also look into ImGui's internal context for a popup's size, its position or
 * the focused window.
 */
#include "gui/headless.h"

using Popups = AppTest;

TEST_F(Popups, ErrorOfAClosedToolIsShownVerbatim)
{
    ASSERT_FALSE(program->palettes.isOpen());
    program->palettes.raiseError("100% wrong %s %d");
    frames(2);
    EXPECT_TRUE(popupOpen("Error"));
    // The back of the stack is the popup opened last. ImGui fills in its Window pointer only when
    // the popup is first begun, hence the frames before and the null check after.
    ImGuiWindow* popup = ImGui::GetCurrentContext()->OpenPopupStack.back().Window;
    ASSERT_NE(popup, nullptr);
    // The popup is sized to the verbatim text; a formatted one would be narrower or empty.
    const float textWidth = ImGui::CalcTextSize("100% wrong %s %d").x;
    // Only a lower bound, with one pixel of slack for rounding, since a popup may be wider than
    // its text.
    EXPECT_GE(popup->ContentSize.x, textWidth - 1.0f);

    clickItem("Palettes/Understood");
    EXPECT_FALSE(program->palettes.errorShown());
    // The tool's flag is clear right after the click; the popup itself is checked one frame later.
    frame();
    EXPECT_FALSE(popupOpen("Error"));
}

TEST_F(Popups, DoneOkCloses)
{
    program->exportAsm.raiseDone("file.vedrak  Saved!");
    frames(2);
    EXPECT_TRUE(popupOpen("Done !"));
    clickItem("Export to ASM/Done/OK");
    EXPECT_FALSE(program->exportAsm.doneShown());
}

TEST_F(Popups, AttentionAnswers)
{
    struct Case {
        const char* button;
        bool accepted;
    };
    for (const Case& c : {Case{"Sprite Editor/Attention/OK", true}, Case{"Sprite Editor/Attention/Cancel", false}}) {
        program->spriteEditor.raiseAttention("Sure?");
        // On the second pass these two also show that raising a new question forgets the OK given
        // on the first.
        EXPECT_FALSE(program->spriteEditor.attentionAnswered());
        EXPECT_FALSE(program->spriteEditor.attentionAccepted());
        frames(2);
        clickItem(c.button);
        EXPECT_FALSE(program->spriteEditor.attentionShown());
        EXPECT_TRUE(program->spriteEditor.attentionAnswered()) << c.button;
        // Cancel counts as an answer too, so only the accepted flag tells the two buttons apart.
        EXPECT_EQ(program->spriteEditor.attentionAccepted(), c.accepted) << c.button;
    }
}

TEST_F(Popups, CentredOnTheCurrentDisplaySize)
{
    ImGui::GetIO().DisplaySize = ImVec2(1000, 600);
    program->palettes.raiseError("Centred");
    // An auto-sized window takes its size from contents already laid out, so it needs more than
    // one frame to settle in the centre.
    frames(3);
    ImGuiWindow* popup = ImGui::GetCurrentContext()->OpenPopupStack.back().Window;
    ASSERT_NE(popup, nullptr);
    // Pos is the top left corner, so half the size is added: the middle of 1000 x 600 is (500,
    // 300).
    EXPECT_NEAR(popup->Pos.x + popup->Size.x * 0.5f, 500.0f, 1.0f);
    EXPECT_NEAR(popup->Pos.y + popup->Size.y * 0.5f, 300.0f, 1.0f);
}

TEST_F(Popups, OpenOrFocusOpensAClosedToolWithoutFocusingIt)
{
    // NavWindow is ImGui's focused window. No frame is drawn before it is compared, so the check
    // covers the call alone.
    ImGuiWindow* before = ImGui::GetCurrentContext()->NavWindow;
    openOrFocus(program->projectProperties);
    EXPECT_TRUE(program->projectProperties.isOpen());
    EXPECT_EQ(ImGui::GetCurrentContext()->NavWindow, before);
}

TEST_F(Popups, MessagesLeaveNothingInTheSettingsFile)
{
    program->palettes.raiseError("Not kept");
    app->mainMenuBar.raiseDone("Not kept either");
    frames(3);
    clickItem("Palettes/Understood");
    clickItem("No Tool Title/Done/OK");
    const std::string settings = ImGui::SaveIniSettingsToMemory();
    EXPECT_EQ(settings.find("Error"), std::string::npos) << settings;
    EXPECT_EQ(settings.find("Done !"), std::string::npos) << settings;
    // Without this check, empty settings would pass the two searches above.
    EXPECT_NE(settings.find("[Window][Sprite Editor]"), std::string::npos) << "tool windows keep their place";
}

// A tooltip that appears in the first frame of a message drawn before it
// made ImGui 1.86 abort (a window appearing after a modal window in the
// modal's first frame): every tool's windows are drawn before any modal.
TEST_F(Popups, TooltipAppearingAsAMessageOpensIsDrawnBeneathIt)
{
    program->spriteEditor.setOpen(true);
    frames(2);
    // The position is read beforehand because the message and the mouse move must both precede the
    // same frame.
    const ImVec2 paintColour = item("PaintColor").centre();
    program->palettes.raiseError("Raised as the tooltip appears");
    moveMouse(paintColour);
    frame();
    frame();
    EXPECT_TRUE(popupOpen("Error"));
    clickItem("Palettes/Understood");
    frame();
    EXPECT_FALSE(popupOpen("Error"));
}

// Two messages raised together (a question up when Ctrl+S saves, a close
// request during another tool's question, ...) show one after the other, and
// both can be answered.
TEST_F(Popups, MessagesRaisedTogetherAreAnsweredOneAfterTheOther)
{
    // The buttons stand in the order the messages are raised, which is also the order they must
    // show in. Lambdas without captures convert to the plain function pointers.
    struct Case {
        const char* name;
        ToolBase* first;
        ToolBase* second;
        const char* firstButton;
        const char* secondButton;
        void (*raiseFirst)(ToolBase&);
        void (*raiseSecond)(ToolBase&);
    };
    const Case cases[] = {
        {"two tools", &program->spriteEditor, &app->mainMenuBar, "Sprite Editor/Attention/OK", "No Tool Title/Done/OK",
         [](ToolBase& t) { t.raiseAttention("Are you sure to DELETE this Sprite GFX?"); },
         [](ToolBase& t) { t.raiseDone("file.vedrak  Saved!"); }},
        {"one tool", &app->mainMenuBar, &app->mainMenuBar, "No Tool Title/Understood", "No Tool Title/Attention/Cancel",
         [](ToolBase& t) { t.raiseError("Can't save file: x\nErrorNum: 1"); },
         [](ToolBase& t) { t.raiseAttention("Current data will be destroyed!"); }},
    };
    for (const Case& c : cases) {
        c.raiseFirst(*c.first);
        c.raiseSecond(*c.second);
        frames(3);
        clickItem(c.firstButton);
        frames(3);
        clickItem(c.secondButton);
        frames(2);
        // Checking all three flags on both tools catches a message that comes back or lingers as
        // another kind.
        EXPECT_FALSE(c.first->attentionShown() || c.first->doneShown() || c.first->errorShown()) << c.name;
        EXPECT_FALSE(c.second->attentionShown() || c.second->doneShown() || c.second->errorShown()) << c.name;
        EXPECT_FALSE(popupOpen("Error")) << c.name;
        EXPECT_FALSE(popupOpen("Done !")) << c.name;
        EXPECT_FALSE(popupOpen("Attention !")) << c.name;
    }
}

TEST_F(Popups, ACloseRequestDuringAnotherQuestionCanStillQuit)
{
    program->palettes.raiseAttention("Are you sure to DELETE MSX1 Palette from Project ?");
    program->palettes.deletePending = true;
    // With unsaved changes the close request asks a question of its own, which has to wait behind
    // the palette question.
    project().unsaved = true;
    frames(2);
    frame(1);  // the window's close button
    frames(2);
    clickItem("Palettes/Attention/Cancel");
    // Cancel must leave all four palettes in place even though a delete was pending.
    EXPECT_EQ(project().palettes.size(), 4u);
    frames(2);
    clickItem("No Tool Title/Attention/OK");
    EXPECT_TRUE(app->mainMenuBar.quitRequested);
}
