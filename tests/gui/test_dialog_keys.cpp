// Messages and questions answer to keys: Enter takes the default button,
// Escape cancels (or closes a message). The question before New, Open and
// Quit with unsaved changes offers Save, Don't Save and Cancel.
#include <fstream>

#include "app/file_chooser.h"
#include "gui/headless.h"

namespace fs = std::filesystem;

namespace {

constexpr int answerKeys[] = {keys::Return, keys::KeypadEnter, keys::Escape};

class DialogKeys : public TempDirAppTest {
protected:
    MainMenuBar& menu() { return app->mainMenuBar; }
    // The popup raised in a frame has its place from the next one.
    void showAndPress(int key)
    {
        frames(2);
        pressKey(key);
    }
    void quitWithChanges()
    {
        project().unsaved = true;
        frame(1);  // the window's close request
        frame();
        ASSERT_TRUE(popupOpen("Attention !"));
        ASSERT_TRUE(menu().attentionOffersSave());
    }
    bool hasAnyMessage(const ToolBase& tool) { return tool.errorShown() || tool.doneShown() || tool.attentionShown(); }
};

}  // namespace

// A message has one button: every answer key takes it, in every tool.
TEST_F(DialogKeys, EnterAndEscapeCloseEveryMessage)
{
    ToolBase* tools[] = {&menu(), &program->spriteEditor, &program->palettes, &program->exportAsm};
    for (ToolBase* tool : tools) {
        for (int key : answerKeys) {
            tool->raiseError("broken");
            showAndPress(key);
            EXPECT_FALSE(tool->errorShown()) << tool->title() << " key " << key;
            tool->raiseDone("saved");
            showAndPress(key);
            EXPECT_FALSE(tool->doneShown()) << tool->title() << " key " << key;
            frame();
            EXPECT_FALSE(popupOpen("Error") || popupOpen("Done !")) << tool->title() << " key " << key;
        }
    }
}

TEST_F(DialogKeys, EnterTakesTheDefaultAnswerAndEscapeCancels)
{
    struct Case {
        int key;
        bool offerSave;
        bool accepted;
        bool save;
    };
    const Case cases[] = {
        {keys::Return, false, true, false},     {keys::KeypadEnter, false, true, false},
        {keys::Escape, false, false, false},    {keys::Return, true, true, true},
        {keys::KeypadEnter, true, true, true},  {keys::Escape, true, false, false},
    };
    for (ToolBase* tool : {static_cast<ToolBase*>(&menu()), static_cast<ToolBase*>(&program->spriteEditor)}) {
        for (const Case& c : cases) {
            if (c.offerSave)
                tool->raiseSaveQuestion("Save first?");
            else
                tool->raiseAttention("Sure?");
            showAndPress(c.key);
            EXPECT_FALSE(tool->attentionShown()) << c.key;
            EXPECT_TRUE(tool->attentionAnswered()) << c.key;
            EXPECT_EQ(tool->attentionAccepted(), c.accepted) << c.key << " save offered " << c.offerSave;
            EXPECT_EQ(tool->attentionSaveChosen(), c.save) << c.key << " save offered " << c.offerSave;
            frame();
            EXPECT_FALSE(popupOpen("Attention !"));
        }
    }
}

// Keys go to the message on top only: the window behind it takes none.
TEST_F(DialogKeys, AKeyAnswersOnlyTheMessageOnTop)
{
    program->spriteEditor.raiseAttention("Sure?");
    menu().raiseError("broken");
    showAndPress(keys::Escape);
    EXPECT_EQ(int(program->spriteEditor.attentionShown()) + int(menu().errorShown()), 1)
        << "one press answers one message";
    showAndPress(keys::Escape);
    EXPECT_FALSE(hasAnyMessage(program->spriteEditor));
    EXPECT_FALSE(hasAnyMessage(menu()));
}

TEST_F(DialogKeys, TheOverwriteQuestionAnswersToKeys)
{
    for (int key : answerKeys) {
        std::ofstream(dir / "kept.vedrak") << "old";
        project().fileName.clear();
        menu().saveProjectCommand();
        frames(2);
        ASSERT_TRUE(popupOpen("Save Project"));
        clickItem("Save Project/File name");
        typeText("kept.vedrak");
        clickItem("Save Project/OK");
        frames(2);
        ASSERT_TRUE(popupOpen("Overwrite file ?")) << key;
        pressKey(key);
        frames(2);
        EXPECT_FALSE(popupOpen("Overwrite file ?")) << key;
        std::ifstream in(dir / "kept.vedrak");
        std::string first;
        in >> first;
        if (key == keys::Escape) {
            EXPECT_EQ(first, "old") << "Escape keeps the file";
            EXPECT_TRUE(popupOpen("Save Project")) << "and goes back to the chooser";
            pressKey(keys::Escape);
            frames(2);
        } else {
            EXPECT_NE(first, "old") << key << ": Enter replaces";
            EXPECT_EQ(project().fileName, (dir / "kept.vedrak").generic_string());
            ASSERT_TRUE(popupOpen("Done !"));
            pressKey(key);
            EXPECT_FALSE(menu().doneShown());
        }
        EXPECT_FALSE(popupOpen("Save Project")) << key;
        frames(2);
    }
}

// Save saves to the project's file and goes on; Don't Save goes on; Cancel stays.
TEST_F(DialogKeys, TheUnsavedQuestionSavesDoesNotSaveOrCancels)
{
    struct Case {
        const char* button;
        bool saved;
        bool quits;
    };
    const Case cases[] = {
        {"Save", true, true},
        {"Don't Save", false, true},
        {"Cancel", false, false},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        const fs::path file = dir / "level.vedrak";
        std::ofstream(file) << "before";
        project().fileName = file.generic_string();
        quitWithChanges();
        clickItem(std::string("No Tool Title/Attention/") + c.button);
        frames(2);
        std::ifstream in(file);
        std::string first;
        in >> first;
        EXPECT_EQ(first != "before", c.saved) << c.button;
        EXPECT_EQ(app->running(), !c.quits) << c.button;
        EXPECT_EQ(project().unsaved, !c.saved) << c.button;
    }
}

// A project without a file is saved through the save chooser; the command goes
// on once the chooser has saved, whether it quits or opens another chooser.
TEST_F(DialogKeys, SaveWithoutAFileGoesThroughTheChooser)
{
    quitWithChanges();
    pressKey(keys::Return);  // Save is the default
    frames(2);
    ASSERT_TRUE(popupOpen("Save Project"));
    EXPECT_TRUE(app->running()) << "nothing goes on before the save";
    clickItem("Save Project/File name");
    typeText("first.vedrak");
    clickItem("Save Project/OK");
    frames(2);
    EXPECT_TRUE(fs::exists(dir / "first.vedrak"));
    EXPECT_FALSE(app->running());
}

TEST_F(DialogKeys, SaveThenOpenShowsTheOpenChooser)
{
    project().unsaved = true;
    menu().loadProjectCommand();
    frames(2);
    clickItem("No Tool Title/Attention/Save");
    frames(2);
    ASSERT_TRUE(popupOpen("Save Project"));
    clickItem("Save Project/File name");
    typeText("before_open.vedrak");
    clickItem("Save Project/OK");
    frames(3);
    EXPECT_TRUE(fs::exists(dir / "before_open.vedrak"));
    EXPECT_EQ(menu().chooserKind, CommandId::OpenProject);
    ASSERT_TRUE(popupOpen("Done !")) << "the save says so first";
    pressKey(keys::Return);
    frames(2);
    EXPECT_TRUE(popupOpen("Load Project"));
    EXPECT_EQ(menu().chooserKind, CommandId::OpenProject);
}

TEST_F(DialogKeys, ACancelledOrFailedSaveStops)
{
    // The chooser cancelled: nothing saved, still running.
    quitWithChanges();
    clickItem("No Tool Title/Attention/Save");
    frames(2);
    ASSERT_TRUE(popupOpen("Save Project"));
    pressKey(keys::Escape);
    frames(2);
    EXPECT_FALSE(popupOpen("Save Project"));
    EXPECT_TRUE(app->running());
    EXPECT_TRUE(project().unsaved);
    EXPECT_TRUE(fs::is_empty(dir));

    // The project's file cannot be written: the error shows, nothing goes on.
    project().fileName = (dir / "missing" / "level.vedrak").generic_string();
    quitWithChanges();
    pressKey(keys::Return);
    frames(2);
    EXPECT_TRUE(menu().errorShown());
    EXPECT_TRUE(app->running());
    EXPECT_TRUE(project().unsaved);
    pressKey(keys::Return);
    EXPECT_FALSE(menu().errorShown());
    EXPECT_TRUE(app->running());
}
