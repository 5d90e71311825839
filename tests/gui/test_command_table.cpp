// The main menu drawn from the table of commands: every row in its menu with
// its label and keys, and a row's menu item and its keys taking the same way.
#include <string>

#include "app/core/commands.h"
#include "gui/pattern_editing_fixture.h"

namespace {

// Checks the main menu by the text drawn for its items and by what a command leaves behind.
// observed boils that state down to one string, so a menu click and a key chord can be compared as
// texts. undoObserved then closes what came up, so that the next command starts from the same
// place. It leaves the project's unsaved flag alone, so the comparing test sets that again before
// each command.
class CommandTableTest : public PatternEditingTest {
protected:
    void openMenu(const char* name)
    {
        // The items are drawn once the menu is open, so a frame runs before a test looks them up.
        clickItem(name);
        frame();
    }
    ImGuiWindow* menuWindow() { return windowNamed("##Menu_"); }

    // What a command left behind: its question, its chooser, its windows.
    std::string observed()
    {
        MainMenuBar& menu = app->mainMenuBar;
        // A kind counts only while its flag is set. Otherwise a value left over from an earlier
        // command could make equal outcomes look different.
        std::string seen = "question " + std::to_string(int(menu.confirmPending ? menu.confirmAction : CommandId::None));
        if (menu.attentionShown())
            seen += " [" + menu.attentionText() + "]";
        seen += " chooser " + std::to_string(int(menu.chooserOpen ? menu.chooserKind : CommandId::None));
        for (size_t i = 0; i < app->tools.size(); ++i)
            seen += app->tools[i]->isOpen() ? " open" + std::to_string(i) : "";
        return seen;
    }
    // Back to the state before: no question, no chooser, only the sprite editor open.
    void undoObserved()
    {
        MainMenuBar& menu = app->mainMenuBar;
        if (menu.chooserOpen) {
            // The chooser gets two frames to be drawn and placed before its Cancel button is
            // clicked.
            frames(2);
            clickItem(std::string(commandRow(menu.chooserKind).chooser.title) + "/Cancel");
        }
        if (menu.attentionShown())
            clickItem("No Tool Title/Attention/Cancel");
        menu.confirmPending = false;
        menu.confirmAction = CommandId::None;
        for (ToolBase* tool : app->tools)
            tool->setOpen(tool == &program->spriteEditor);
        frames(2);
    }
    void pressChord(const Chord& chord)
    {
        if (chord.ctrl == Mod::Down)
            setKey(keys::LeftCtrl, true);
        if (chord.shift == Mod::Down)
            setKey(keys::LeftShift, true);
        setKey(chord.key, true);
        frame();
        setKey(chord.key, false);
        // Both modifiers are released whether or not the chord pressed them; for a key already up
        // this changes nothing.
        setKey(keys::LeftShift, false);
        setKey(keys::LeftCtrl, false);
        frame();
    }
};

// The items as they were written out before the table: label, then the keys.
TEST_F(CommandTableTest, TheProjectMenuShowsEveryLabelWithItsKeys)
{
    const std::pair<const char*, const char*> items[] = {
        {"Project/New", "New"},
        {"Project/Open", "OpenCtrl+O"},
        {"Project/Save", "SaveCtrl+S"},
        {"Project/Save Project As...", "SaveProjectAs...Ctrl+Shift+S"},
        {"Project/Import Image", "ImportImage"},
        {"Project/Quit", "QuitAlt+F4"},
    };
    openMenu("Project");
    // drawnText joins the label with its keys and drops the blanks, so Save reads as SaveCtrl+S.
    for (const auto& [probe, text] : items)
        EXPECT_EQ(drawnText(menuWindow(), item(probe)), text) << probe;
}

TEST_F(CommandTableTest, TheToolsAndEditMenusShowTheirKeys)
{
    openMenu("Tools");
    for (size_t i = 0; i < app->tools.size(); ++i) {
        const std::string text = drawnText(menuWindow(), item("Tools/item#" + std::to_string(i)));
        // Tools count from 0 and their keys from F1, so the text of tool 4 has to end in F5.
        const std::string key = std::string("F").append(std::to_string(i + 1));
        // Guards the substr below: with a shorter text the unsigned subtraction would wrap round
        // to a huge position.
        ASSERT_GE(text.size(), key.size());
        EXPECT_EQ(text.substr(text.size() - key.size()), key) << text;
    }
    openMenu("Edit");
    EXPECT_EQ(drawnText(menuWindow(), item("Edit/Undo")), "UndoCtrl+Z");
    EXPECT_EQ(drawnText(menuWindow(), item("Edit/Redo")), "RedoCtrl+Y");
}

// A menu item and the keys it shows are one command: from the same start
// both ask the same question, open the same chooser or window.
TEST_F(CommandTableTest, EveryKeyedMenuItemAndItsKeysDoTheSame)
{
    int compared = 0;
    for (const bool unsaved : {false, true}) {
        for (const CommandRow& row : commandTable()) {
            if (row.keyAct != KeyAct::Held)
                continue;
            const bool inProject = row.menu == MenuName::Project;
            // For a row before Tool1 the difference is negative and wraps to a huge size_t. It is
            // used as an index only for rows of the Tools menu, after the range check below.
            const size_t toolIndex = size_t(int(row.id) - int(CommandId::Tool1));
            if (!inProject && (row.menu != MenuName::Tools || toolIndex >= app->tools.size()))
                continue;
            SCOPED_TRACE(std::string(inProject ? row.label : app->tools[toolIndex]->title()) + " "
                         + chordText(row.keys[0]) + (unsaved ? " unsaved" : ""));
            // Matches what undoObserved leaves behind, so the menu and the keys start alike.
            program->spriteEditor.setOpen(true);
            project().unsaved = unsaved;
            openMenu(inProject ? "Project" : "Tools");
            clickItem(inProject ? std::string("Project/") + row.label : "Tools/item#" + std::to_string(toolIndex));
            frame();
            const std::string fromMenu = observed();
            undoObserved();

            project().unsaved = unsaved;
            // A row can hold more than one chord, and each one in use has to give the menu's
            // result.
            for (const Chord& chord : row.keys)
                if (chord.exists()) {
                    pressChord(chord);
                    EXPECT_EQ(observed(), fromMenu) << chordText(chord);
                    undoObserved();
                    project().unsaved = unsaved;
                }
            ++compared;
        }
    }
    // Three Project rows and one row per tool, each with and without unsaved changes. The count
    // catches filters that skip too much, which would let the loop pass with little compared.
    EXPECT_EQ(compared, 2 * (3 + int(app->tools.size())));
}

TEST_F(CommandTableTest, UndoAndRedoFromTheMenuAndTheKeysStepAlike)
{
    // Two steps give the menu and the keys one undo each. An empty history after the second shows
    // that neither was missed.
    program->document.editPattern("Paint", 3, [](SpritePattern& p) { p.setPixel(1, 2, 1); });
    program->document.editPattern("Paint", 3, [](SpritePattern& p) { p.setPixel(2, 2, 1); });
    frame();
    openMenu("Edit");
    clickItem("Edit/Undo");
    frame();
    EXPECT_EQ(program->document.redoName(), "Paint");
    pressChord(commandRow(CommandId::Undo).keys[0]);
    EXPECT_FALSE(program->document.canUndo());
    // The history is empty before each chord, so canUndo shows that the redo happened. Undoing it
    // again gives the next chord something to redo.
    for (const Chord& chord : commandRow(CommandId::Redo).keys) {
        pressChord(chord);
        EXPECT_TRUE(program->document.canUndo()) << chordText(chord);
        program->document.undo();
    }
    openMenu("Edit");
    clickItem("Edit/Redo");
    frame();
    EXPECT_TRUE(program->document.canUndo());
}

}  // namespace
