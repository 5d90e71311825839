/*
 * Raises two messages before either is answered, then clicks their buttons in turn and checks what
 * remains. The first test raises them directly on the tools from a table of cases, while the
 * second gets one from a close request with unsaved changes. Frames run between clicks because a
 * popup can only be drawn, and its button found, during a frame.
 */
#include "gui/headless.h"

using ReviewPopups = AppTest;

// Two messages raised together (a question up when Ctrl+S saves, a close
// request during another tool's question, ...) show one after the other, and
// both can be answered.
TEST_F(ReviewPopups, MessagesRaisedTogetherAreAnsweredOneAfterTheOther)
{
    struct Case {
        const char* name;
        ToolBase* first;
        ToolBase* second;
        const char* firstButton;
        const char* secondButton;
        void (*raiseFirst)(ToolBase&);
        void (*raiseSecond)(ToolBase&);
    };
    // The lambdas capture nothing, which lets them convert to the plain function pointers in Case.
    const Case cases[] = {
        {"two tools", &program->spriteEditor, &app->mainMenuBar, "Sprite Editor/Attention/OK", "No Tool Title/Done/OK",
         [](ToolBase& t) { t.raiseAttention("Are you sure to DELETE this Sprite GFX?"); },
         [](ToolBase& t) { t.raiseDone("file.vedrak  Saved!"); }},
        {"one tool", &app->mainMenuBar, &app->mainMenuBar, "No Tool Title/Understood", "No Tool Title/Attention/Cancel",
         [](ToolBase& t) { t.raiseError("Can't save file: x\nErrorNum: 1"); },
         [](ToolBase& t) { t.raiseAttention("Current data will be destroyed!"); }},
    };
    for (const Case& c : cases) {
        // No frame runs between the two calls, so both messages are pending before either is
        // drawn.
        c.raiseFirst(*c.first);
        c.raiseSecond(*c.second);
        frames(3);
        clickItem(c.firstButton);
        frames(3);
        clickItem(c.secondButton);
        frames(2);
        // All three kinds are checked on both tools, and a message left up here would also disturb
        // the next case, which shares the program.
        EXPECT_FALSE(c.first->attentionShown() || c.first->doneShown() || c.first->errorShown()) << c.name;
        EXPECT_FALSE(c.second->attentionShown() || c.second->doneShown() || c.second->errorShown()) << c.name;
        EXPECT_FALSE(popupOpen("Error")) << c.name;
        EXPECT_FALSE(popupOpen("Done !")) << c.name;
        EXPECT_FALSE(popupOpen("Attention !")) << c.name;
    }
}

TEST_F(ReviewPopups, ACloseRequestDuringAnotherQuestionCanStillQuit)
{
    program->palettes.raiseAttention("Are you sure to DELETE MSX1 Palette from Project ?");
    // Set by hand along with the question, so that Cancel has a pending deletion to drop.
    program->palettes.deletePending = true;
    project().unsaved = true;
    frames(2);
    frame(1);  // the window's close button
    frames(2);
    clickItem("Palettes/Attention/Cancel");
    EXPECT_EQ(project().palettes.size(), 4u);
    frames(2);
    clickItem("No Tool Title/Attention/OK");
    EXPECT_TRUE(project().quitRequested);
}
