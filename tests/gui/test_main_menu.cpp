// The main menu's project commands, driven through the menu, the keys, the
// sprite editor's buttons, the popups and the file chooser's widgets.
#include <fstream>
#include <functional>
#include <sstream>

#include "app/display_context.h"
#include "app/file_chooser.h"
#include "gui/headless.h"
#include "project/json_writer.h"
#include "project/project_storage.h"

namespace fs = std::filesystem;

namespace {

// New and Open both replace the whole project, so their tests expect this same question.
constexpr const char* destroyText = "The project has unsaved changes.\nSave them first?";

std::string readAll(const fs::path& path)
{
    // Binary mode keeps line ends as they are on disk, so contents compare byte for byte. A file
    // that cannot be opened gives an empty string, not an error.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs in a fresh temporary working directory: the choosers start in ".".
class MainMenuTest : public TempDirAppTest {
public:
    // Forward slashes on every platform, the form in which the tests expect the project's file
    // name and the popup texts.
    std::string at(const std::string& name) const { return (dir / name).generic_string(); }
    MainMenuBar& menu() { return app->mainMenuBar; }

    // Opens the "Project" menu and clicks one of its items.
    void menuItem(const char* item)
    {
        clickItem("Project");
        frame();  // the menu takes its place
        clickItem(std::string("Project/") + item);
    }
    // OK, or Don't Save in the question that offers Save.
    void answer(bool ok)
    {
        frame();  // a popup raised in a frame has its place from the next one
        // A failed ASSERT returns from this helper only; the calling test runs on. The same goes
        // for the helpers below.
        ASSERT_TRUE(popupOpen("Attention !"));
        // The button that goes ahead has another label when the question offers Save, so the menu
        // is asked which kind is showing.
        const char* goOn = menu().attentionOffersSave() ? "No Tool Title/Attention/Don't Save" : "No Tool Title/Attention/OK";
        clickItem(ok ? goOn : "No Tool Title/Attention/Cancel");
    }
    // The sprite editor's buttons leave a request that the next frame carries out.
    void editorButton(const char* label)
    {
        clickItem(label);
        frame();
    }
    void ctrl(int scancode)
    {
        // One frame sees both keys down, and one sees them released, so a following call counts as
        // a new press.
        setKey(keys::LeftCtrl, true);
        setKey(scancode, true);
        frame();
        setKey(scancode, false);
        setKey(keys::LeftCtrl, false);
        frame();
    }
    // Types a name into the showing chooser and clicks its OK.
    void choose(const std::string& chooserTitle, const char* name)
    {
        frame();
        ASSERT_TRUE(popupOpen(chooserTitle.c_str())) << chooserTitle;
        // The chooser's widgets have its title as their prefix, for example "Save Project/File
        // name", so the title must match letter for letter.
        clickItem(chooserTitle + "/File name");
        // The name may come without an extension; for a save, the chooser adds the one of its
        // filter.
        typeText(name);
        clickItem(chooserTitle + "/OK");
    }
    void cancelChooser(const std::string& chooserTitle)
    {
        frame();
        ASSERT_TRUE(popupOpen(chooserTitle.c_str())) << chooserTitle;
        clickItem(chooserTitle + "/Cancel");
    }
    // Saves the project through the chooser as `name` in the working directory
    // and answers the "Done !" that follows.
    void saveAs(const char* name)
    {
        // Works only while the project has no file name: with one, Save writes at once and no
        // chooser opens. `name` needs its extension here, because the stored file name is compared
        // with it as given.
        menuItem("Save");
        choose("Save Project", name);
        ASSERT_EQ(project().fileName, at(name));
        dismissDone();
    }
    void dismissDone()
    {
        frame();
        ASSERT_TRUE(popupOpen("Done !"));
        clickItem("No Tool Title/Done/OK");
        // Checked so that later clicks in the test start without the popup.
        ASSERT_FALSE(popupOpen("Done !"));
    }
    bool shown(const char* probeKey)
    {
        // Clearing first makes the answer one about the next frame, not about an item recorded
        // earlier.
        ui_probe::clear();
        frame();
        return ui_probe::find(probeKey).has_value();
    }

    // The drawn line has the width of `text` (the probe keeps places, not texts).
    bool showsProjectLine(const std::string& text)
    {
        if (!shown("Project line"))
            return false;
        const ui_probe::Rect line = item("Project line");
        const float expected = ImGui::CalcTextSize(text.c_str()).x;
        // Reports both widths on a mismatch, while the return value lets the calling test fail at
        // its own line.
        EXPECT_FLOAT_EQ(line.max.x - line.min.x, expected) << text;
        return line.max.x - line.min.x == expected;
    }

};

}  // namespace

TEST_F(MainMenuTest, NewOnAFreshProjectResetsAtOnce)
{
    (*project().jsonMirror)["title"] = "Edited behind the menu";
    // Closing the editor makes a rerun of the tools' init visible, since init opens it again;
    // several tests below use this sign. The title was written straight into the mirror, which
    // does not mark the project unsaved, so New has nothing to ask.
    program->spriteEditor.setOpen(false);
    menuItem("New");
    EXPECT_FALSE(popupOpen("Attention !"));
    EXPECT_FALSE(app->mainMenuBar.attentionShown());
    EXPECT_EQ(project().getDocString("title"), "NewSprites");
    EXPECT_TRUE(program->spriteEditor.isOpen()) << "every tool's init runs again";
    EXPECT_FALSE(project().unsaved);
}

// Only unsaved changes are worth a question: a project with a file name and
// nothing changed since its save is replaced at once.
TEST_F(MainMenuTest, NewAsksOnlyWithUnsavedChanges)
{
    struct Case {
        bool withFileName;
        bool unsaved;
    };
    // Three of the four combinations; the remaining one, no file name and nothing unsaved, is the
    // fresh project of the test above.
    for (const Case c : {Case{true, false}, Case{false, true}, Case{true, true}}) {
        SCOPED_TRACE(testing::Message() << "file name " << c.withFileName << ", unsaved " << c.unsaved);
        project().fileName = c.withFileName ? at("old.vedrak") : "";
        project().unsaved = c.unsaved;
        // A direct pixel change leaves the unsaved flag alone. It serves as the witness: 1 while
        // the data is kept, 0 once New has replaced it.
        project().patterns[0].setPixel(3, 4, 1);

        if (c.unsaved) {
            menuItem("New");
            EXPECT_EQ(menu().attentionText(), destroyText);
            // Cancel comes first, so the second New starts from the same state and both answers
            // are tried on it.
            answer(false);
            EXPECT_EQ(project().patterns[0].pixel(3, 4), 1) << "Cancel keeps the data";
            EXPECT_EQ(project().fileName, c.withFileName ? at("old.vedrak") : "");
            menuItem("New");
            answer(true);
        } else {
            menuItem("New");
            EXPECT_FALSE(menu().attentionShown()) << "nothing to lose, nothing asked";
        }
        EXPECT_EQ(project().patterns[0].pixel(3, 4), 0);
        EXPECT_EQ(project().fileName, "");
        EXPECT_FALSE(project().unsaved);
        EXPECT_FALSE(popupOpen("Attention !"));
    }
}

TEST_F(MainMenuTest, SaveWithoutAFileNameOpensTheSaveChooserAndSaysDone)
{
    menuItem("Save");
    frame();
    EXPECT_TRUE(popupOpen("Save Project"));
    EXPECT_TRUE(menu().chooserOpen);
    EXPECT_EQ(menu().chooserKind, CommandId::SaveProject);
    // Set while the chooser is open, so that the cleared flag below is the save's doing.
    project().unsaved = true;
    choose("Save Project", "level1");
    EXPECT_TRUE(fs::exists(dir / "level1.vedrak")) << "the filter's extension is added";
    EXPECT_EQ(project().fileName, at("level1.vedrak"));
    EXPECT_FALSE(project().unsaved);
    EXPECT_FALSE(menu().chooserOpen);
    // The kind goes back to None when the chooser closes, together with `chooserOpen`.
    EXPECT_EQ(menu().chooserKind, CommandId::None);
    EXPECT_TRUE(menu().doneShown()) << "the first save says so like every later one";
    EXPECT_EQ(menu().doneText(), at("level1.vedrak") + "  Saved!");
    EXPECT_FALSE(menu().errorShown());
    frame();
    EXPECT_TRUE(popupOpen("Done !"));
    EXPECT_FALSE(fs::exists(dir / "level1.vedrak.bak")) << "saves never write a backup";
    const std::string text = readAll(dir / "level1.vedrak");
    // `rfind` with position 0 can match at the start only, so this means "begins with".
    EXPECT_EQ(text.rfind("{\n  \"exportDirectory\" : \".\",\n  \"palettes\" : [", 0), 0u) << text.substr(0, 80);
}

TEST_F(MainMenuTest, SaveWithAFileNameWritesAndSaysDone)
{
    saveAs("level1.vedrak");
    project().patterns[5].setPixel(0, 0, 1);
    // The pixel was set past the editor, which marks nothing, so the flag is raised by hand.
    project().unsaved = true;
    const std::string before = readAll(dir / "level1.vedrak");

    // Menu, Ctrl+S and the sprite editor's button all save at once.
    menuItem("Save");
    EXPECT_TRUE(menu().doneShown());
    EXPECT_EQ(menu().doneText(), at("level1.vedrak") + "  Saved!");
    EXPECT_FALSE(project().unsaved);
    // Different bytes show that the changed pattern was written, not just that the popup appeared.
    EXPECT_NE(readAll(dir / "level1.vedrak"), before);
    EXPECT_FALSE(menu().chooserOpen);
    frame();
    EXPECT_TRUE(popupOpen("Done !"));
    clickItem("No Tool Title/Done/OK");
    EXPECT_FALSE(popupOpen("Done !"));

    // With the file removed, its return proves that the shortcut wrote it; the same is done for
    // the button below.
    fs::remove(dir / "level1.vedrak");
    ctrl(keys::S);
    EXPECT_TRUE(fs::exists(dir / "level1.vedrak"));
    EXPECT_TRUE(menu().doneShown());
    frame();
    clickItem("No Tool Title/Done/OK");

    fs::remove(dir / "level1.vedrak");
    editorButton("Save Project");
    EXPECT_TRUE(fs::exists(dir / "level1.vedrak"));
    EXPECT_EQ(menu().doneText(), at("level1.vedrak") + "  Saved!");
}

TEST_F(MainMenuTest, FailedSaveShowsTheErrorAndKeepsTheProjectUnsaved)
{
    // The folder does not exist, and saving is expected to report that, not to create it.
    project().fileName = at("missing-folder/level1.vedrak");
    project().unsaved = true;
    menuItem("Save");
    EXPECT_TRUE(menu().errorShown());
    EXPECT_EQ(menu().errorText(), "Can't save file: " + at("missing-folder/level1.vedrak") + "\nIts folder does not exist.\nErrorNum: 1");
    EXPECT_FALSE(menu().doneShown());
    // The change exists only in memory, so the flag has to survive for New, Open and Quit to go on
    // asking.
    EXPECT_TRUE(project().unsaved);
    frame();
    EXPECT_TRUE(popupOpen("Error"));
}

TEST_F(MainMenuTest, OpenOnASavedProjectGoesStraightToTheChooser)
{
    saveAs("level1.vedrak");
    project().patterns[7].setPixel(1, 2, 1);
    // The empty name saves to the project's own file, so level1.vedrak now holds this pixel as 1.
    ASSERT_EQ(storage::save(project(), "", false).code(), 0);  // saved, no changes since
    ASSERT_FALSE(project().unsaved);
    project().patterns[7].setPixel(1, 2, 0);  // differs from the file, not marked
    program->palettes.setOpen(true);
    program->spriteEditor.setOpen(false);

    menuItem("Open");
    EXPECT_FALSE(menu().attentionShown()) << "nothing unsaved: no question";
    EXPECT_TRUE(menu().chooserOpen);
    EXPECT_EQ(menu().chooserKind, CommandId::OpenProject);
    choose("Load Project", "level1.vedrak");

    EXPECT_EQ(project().patterns[7].pixel(1, 2), 1);
    EXPECT_EQ(project().fileName, at("level1.vedrak"));
    EXPECT_FALSE(project().unsaved);
    // Opening leaves a backup beside the file that was read, whereas saving writes none.
    EXPECT_TRUE(fs::exists(dir / "level1.vedrak.bak"));
    EXPECT_TRUE(program->spriteEditor.isOpen()) << "the tools' init ran again";
    EXPECT_FALSE(menu().errorShown());

    // With a change, the question comes first and OK opens the chooser in the same frame.
    project().unsaved = true;
    menuItem("Open");
    EXPECT_EQ(menu().attentionText(), destroyText);
    EXPECT_FALSE(menu().chooserOpen) << "no chooser before the answer";
    answer(true);
    EXPECT_TRUE(menu().chooserOpen);
}

// Save As writes the chosen file, asks before replacing one, and the project
// then carries the new name; the file it had is left as it was.
TEST_F(MainMenuTest, SaveAsWritesTheNewFileAndTakesItsName)
{
    saveAs("first.vedrak");
    const std::string first = readAll(dir / "first.vedrak");
    // Unlike a write into the mirror, `setDocString` marks the project unsaved, so the cleared
    // flag after the save means something.
    project().setDocString("title", "Second");

    menuItem("Save Project As...");
    EXPECT_EQ(menu().chooserKind, CommandId::SaveProjectAs);
    choose("Save Project As", "second");
    EXPECT_EQ(project().fileName, at("second.vedrak"));
    EXPECT_FALSE(project().unsaved);
    EXPECT_NE(readAll(dir / "second.vedrak").find("\"title\" : \"Second\""), std::string::npos);
    EXPECT_EQ(readAll(dir / "first.vedrak"), first) << "the old file is untouched";
    EXPECT_EQ(menu().doneText(), at("second.vedrak") + "  Saved!");
    dismissDone();

    // Over an existing file: asked first; Cancel keeps it, Replace writes it.
    project().setDocString("title", "Third");
    // Shift stays down around the whole of `ctrl`, which makes the chord Ctrl+Shift+S.
    setKey(keys::LeftShift, true);
    ctrl(keys::S);
    setKey(keys::LeftShift, false);
    EXPECT_EQ(menu().chooserKind, CommandId::SaveProjectAs) << "Ctrl+Shift+S is Save As, not Save";
    EXPECT_FALSE(menu().doneShown());
    choose("Save Project As", "first");
    frame();
    ASSERT_TRUE(popupOpen("Overwrite file ?"));
    clickItem("Overwrite file ?/Cancel");
    EXPECT_EQ(readAll(dir / "first.vedrak"), first);
    // Cancelling the question returns to the chooser with the name still typed, so OK is enough to
    // be asked again.
    clickItem("Save Project As/OK");
    frame();
    ASSERT_TRUE(popupOpen("Overwrite file ?"));
    clickItem("Overwrite file ?/Replace");
    EXPECT_EQ(project().fileName, at("first.vedrak"));
    EXPECT_NE(readAll(dir / "first.vedrak").find("\"title\" : \"Third\""), std::string::npos);
}

TEST_F(MainMenuTest, SaveAsStartsInTheProjectsFolder)
{
    fs::create_directory(dir / "games");
    // Only the folder exists, not the file: the chooser takes its starting place from the file
    // name, and the Save at the end is what creates the file.
    project().fileName = at("games/hero.vedrak");
    menuItem("Save Project As...");
    frame();
    EXPECT_EQ(file_chooser::currentPath(), at("games"));
    cancelChooser("Save Project As");
    menuItem("Save");  // Save with a file name saves there
    EXPECT_TRUE(fs::exists(dir / "games/hero.vedrak"));
}

TEST_F(MainMenuTest, OpenAsksAlsoFromCtrlOAndTheSpriteEditorButton)
{
    project().unsaved = true;
    ctrl(keys::O);
    EXPECT_TRUE(menu().attentionShown());
    // `confirmAction` holds the command that waits for the answer; Cancel must not carry it out.
    EXPECT_EQ(menu().confirmAction, CommandId::OpenProject);
    answer(false);
    EXPECT_FALSE(menu().chooserOpen);
    editorButton("Load Project");
    EXPECT_TRUE(menu().attentionShown());
    EXPECT_EQ(menu().attentionText(), destroyText);
}

TEST_F(MainMenuTest, OpenOnAFreshProjectGoesStraightToTheChooser)
{
    menuItem("Open");
    EXPECT_FALSE(menu().attentionShown());
    EXPECT_TRUE(menu().chooserOpen);
    frame();
    EXPECT_TRUE(popupOpen("Load Project"));
}

TEST_F(MainMenuTest, FailedLoadShowsTheErrorAndDoesNotReinitialise)
{
    // Each of these files is refused for a reason of its own, and the table below pairs the file
    // with the text it must produce. The name "missing.vedrak" is deliberately not among them.
    std::ofstream(dir / "empty.vedrak").close();
    std::ofstream(dir / "broken.vedrak") << "{\"title\" : \"x\", ";
    std::ofstream(dir / "list.vedrak") << "[1, 2, 3]";
    std::ofstream(dir / "bank.vedrak") << "[[[0, 1], [true], [3]]]";
    std::ofstream(dir / "ships.sprgfx") << R"([["SHIP", [[0, 0, 1]]]])";
    std::ofstream(dir / "huge.vedrak").close();
    // 17 x 1,048,576 = 17,825,792 bytes, which is 1,048,576 over the 16 MB limit; these are the
    // two numbers in the message.
    fs::resize_file(dir / "huge.vedrak", 17u << 20);  // sparse: nothing is written
    const std::pair<const char*, const char*> cases[] = {
        {"ships.sprgfx", "It is a Sprite GFX file (.sprgfx), not a Korvane project."},
        {"huge.vedrak", "It is 17,825,792 bytes, 1,048,576 more than the 16 MB Korvane reads."},
        {"missing.vedrak", "The file does not exist."},
        {"empty.vedrak", "The file is empty."},
        {"broken.vedrak", "It is not a JSON file (unexpected end of input; expected string literal)."},
        {"list.vedrak", "It is a JSON list, not a Korvane project."},
        {"bank.vedrak", "It is a pattern-only file (.sprpat), not a Korvane project."},
    };
    for (const auto& [name, why] : cases) {
        SCOPED_TRACE(name);
        (*project().jsonMirror)["title"] = "Kept";
        // Title, pixel and closed editor are set anew for each file, and all three must outlast
        // the refused load. None of them marks the project unsaved, so Open goes to the chooser
        // without a question.
        project().patterns[2].setPixel(5, 5, 1);
        program->spriteEditor.setOpen(false);

        menuItem("Open");
        choose("Load Project", name);
        EXPECT_TRUE(menu().errorShown());
        EXPECT_EQ(menu().errorText(), "Can't open file: " + at(name) + "\n" + why + "\nErrorNum: 1");
        EXPECT_FALSE(program->spriteEditor.isOpen()) << "init must not run again";
        EXPECT_EQ(project().getDocString("title"), "Kept");
        EXPECT_EQ(project().patterns[2].pixel(5, 5), 1);
        EXPECT_EQ(project().fileName, "");
        // A refused file gets no backup.
        EXPECT_FALSE(fs::exists(dir / (std::string(name) + ".bak")));
        EXPECT_FALSE(menu().chooserOpen);
        frame();
        EXPECT_TRUE(popupOpen("Error"));
        // The popup has to go before the next round can use the menu.
        clickItem("No Tool Title/Understood");
        EXPECT_FALSE(popupOpen("Error"));
    }
}

// The file is read and the project replaced; only its backup is refused (here
// a folder stands where the backup goes). The error is shown, and the tools
// follow the project now in memory: the export goes to the loaded project's
// folder, not to the one of the project it replaced.
TEST_F(MainMenuTest, ALoadWhoseBackupFailsStillSetsTheToolsToTheLoadedProject)
{
    std::ofstream(dir / "p.vedrak") << R"({"exportDirectory" : "loaded/", "palettes" : [], "sprites" : [],
        "spritesGFX" : [["A", [[0, 0, 3]]], ["B", [[8, 8, 9]]]], "title" : "Loaded", "version" : "0.9"})"
                                    << "\n";
    // A folder with the backup's name makes the backup fail on any platform, without touching file
    // permissions.
    fs::create_directory(dir / "p.vedrak.bak");
    program->spriteEditor.setOpen(false);
    program->spriteEditor.state.currentGfx = 0;
    // 17 is neither of the patterns in the file, 3 and 9, so a stale selection cannot pass for the
    // loaded one.
    program->spriteEditor.state.currentPattern = 17;

    menuItem("Open");
    choose("Load Project", "p.vedrak");

    EXPECT_TRUE(app->mainMenuBar.errorShown());
    EXPECT_EQ(app->mainMenuBar.errorText(),
              "The project was loaded but its backup could not be written: it is a folder, not a regular file; only "
              "regular files are replaced.\nBackup: "
                  + (dir / "p.vedrak.bak").generic_string() + "\nErrorNum: 1");
    EXPECT_EQ(project().getDocString("title"), "Loaded");
    EXPECT_EQ(program->exportAsm.exportDirectory, "loaded/");
    EXPECT_TRUE(program->spriteEditor.isOpen());
    EXPECT_EQ(program->spriteEditor.state.currentPattern, 3);  // layer 0 of the first Sprite GFX
    // Despite the error the project counts as loaded and agrees with its file, so nothing is
    // unsaved.
    EXPECT_FALSE(project().unsaved);
}

// A project the editors would have to change is refused with the first
// place; "Load and repair" loads it changed, lists every change and keeps
// the file as it was.
TEST_F(MainMenuTest, LoadAndRepairLoadsTheProjectChangedAndListsTheChanges)
{
    // Builds 40 layers, 8 more than the 32 allowed, with a comma before all but the first.
    std::string layers;
    for (int i = 0; i < 40; ++i)
        layers += std::string(i ? ", " : "") + "[0, 0, 1]";
    // Two places are out of range, the layer count of the first Sprite GFX and the x of the
    // second, so the refusal, which names the first, can be told from the repair, which lists
    // both. "zKept" is a key the editor does not know, written as 1E5 so that a rewrite as 100000
    // would be noticed.
    const std::string text = R"({"palettes" : [], "sprites" : [], "spritesGFX" : [["Big", [)" + layers
        + R"(]], ["Far", [[300, 0, 2]]]], "title" : "Repaired", "zKept" : 1E5})" + "\n";
    std::ofstream(dir / "p.vedrak") << text;
    (*project().jsonMirror)["title"] = "Kept";
    program->spriteEditor.setOpen(false);

    menuItem("Open");
    choose("Load Project", "p.vedrak");
    ASSERT_TRUE(menu().errorShown());
    EXPECT_EQ(menu().errorText(), "Can't open file: " + at("p.vedrak")
                                      + "\nSprite GFX 1 has 40 layers; at most 32 (Korvane would have to change it to "
                                        "load it).\nErrorNum: 1\nLoad and repair brings it into range, lists every "
                                        "change and keeps the file as it was.");
    EXPECT_EQ(menu().errorActionLabel(), "Load and repair");
    EXPECT_EQ(project().getDocString("title"), "Kept");
    // The refusal has to come before anything is replaced: project, tools and file are all checked
    // while the error shows.
    EXPECT_FALSE(program->spriteEditor.isOpen()) << "init must not run again";
    EXPECT_EQ(readAll(dir / "p.vedrak"), text);
    frame();
    ASSERT_TRUE(popupOpen("Error"));
    clickItem("No Tool Title/Load and repair");
    EXPECT_FALSE(menu().errorShown());

    EXPECT_EQ(project().getDocString("title"), "Repaired");
    ASSERT_EQ(project().spritesGFX.size(), 2u);
    EXPECT_EQ(project().spritesGFX[0].layers.size(), 32u);
    EXPECT_EQ(project().spritesGFX[1].layers.at(0).x, 240);
    EXPECT_TRUE(program->spriteEditor.isOpen());
    // The copy keeps the bytes from before the repair, because the next save goes to the original
    // name and overwrites them.
    EXPECT_EQ(readAll(dir / "p.vedrak.before-repair"), text);
    EXPECT_EQ(readAll(dir / "p.vedrak"), text);  // nothing written back until a save
    ASSERT_TRUE(menu().doneShown());
    // The list accounts for both changes with numbers: 40 - 32 = 8 layers dropped, and x 300 made
    // 240.
    EXPECT_EQ(menu().doneText(), "Loaded with repairs: " + at("p.vedrak") + "\nThe file as it was is kept in "
                                     + at("p.vedrak.before-repair")
                                     + "\nChanged:\n  Sprite GFX 1 has 40 layers; at most 32: the 8 after them "
                                       "dropped\n  Sprite GFX 2, layer 1's x is 300, not 0 to 240: made 240");
    dismissDone();

    // Saved, the repaired project keeps the unknown number as it was written.
    ctrl(keys::S);
    // The loaded project has a file name, so the shortcut saved at once and only its "Done !"
    // needs closing.
    dismissDone();
    EXPECT_NE(readAll(dir / "p.vedrak").find("\"zKept\" : 1E5\n"), std::string::npos);
    // The save replaced p.vedrak but left the copy alone.
    EXPECT_EQ(readAll(dir / "p.vedrak.before-repair"), text);
}

// Understood leaves the project as it was and loads nothing.
TEST_F(MainMenuTest, AProjectThatNeedsARepairIsLeftAloneWithoutIt)
{
    // The first pixel of pattern 0 is 7, where only 0 and 1 are allowed, so the file is valid JSON
    // that needs a repair.
    const std::string text = R"({"sprites" : [[[7]]]})";
    std::ofstream(dir / "p.vedrak") << text;
    (*project().jsonMirror)["title"] = "Kept";
    menuItem("Open");
    choose("Load Project", "p.vedrak");
    frame();
    ASSERT_TRUE(popupOpen("Error"));
    clickItem("No Tool Title/Understood");
    frame();
    EXPECT_FALSE(popupOpen("Error"));
    EXPECT_FALSE(menu().doneShown());
    EXPECT_EQ(project().getDocString("title"), "Kept");
    EXPECT_EQ(project().fileName, "");
    EXPECT_EQ(readAll(dir / "p.vedrak"), text);
    // The copy belongs to the repair, so refusing the repair leaves neither it nor a backup
    // behind.
    EXPECT_FALSE(fs::exists(dir / "p.vedrak.before-repair"));
    EXPECT_FALSE(fs::exists(dir / "p.vedrak.bak"));
}

// A file that cannot be read leaves the project and the tools as they were.
TEST_F(MainMenuTest, AnUnreadableFileStillLeavesTheToolsAlone)
{
    std::ofstream(dir / "broken.vedrak") << "{\"title\" : ";
    program->spriteEditor.setOpen(false);
    // Set on the tool and not in the project, so a rerun of init would replace it with the
    // project's export folder.
    program->exportAsm.exportDirectory = "kept/";
    menuItem("Open");
    choose("Load Project", "broken.vedrak");
    EXPECT_TRUE(app->mainMenuBar.errorShown());
    EXPECT_FALSE(program->spriteEditor.isOpen());
    EXPECT_EQ(program->exportAsm.exportDirectory, "kept/");
}

TEST_F(MainMenuTest, QuitWithChangesAsksAndCancelKeepsRunning)
{
    project().unsaved = true;
    menuItem("Quit");
    EXPECT_EQ(menu().attentionText(), quitConfirmationText);
    // Cancel ends this question; the close request below has to raise a new one.
    answer(false);
    EXPECT_TRUE(app->running());

    frame(1);  // the window's close request asks the same
    EXPECT_EQ(menu().confirmAction, CommandId::Quit);
    answer(true);
    EXPECT_FALSE(app->running());
}

TEST_F(MainMenuTest, QuitWithoutChangesEndsAtOnce)
{
    menuItem("Quit");
    EXPECT_FALSE(menu().attentionShown());
    EXPECT_FALSE(app->running());
}

TEST_F(MainMenuTest, ProjectLineShowsTitleFileAndUnsaved)
{
    // Without a file name the parentheses stay empty.
    EXPECT_TRUE(showsProjectLine("Project [NewSprites] ()"));
    EXPECT_FALSE(shown("* UNSAVED"));

    // The title contains a percent sign, which would come out wrong if the line were used as a
    // printf format; the changed width would show it.
    project().setDocString("title", "Knight 100%");
    EXPECT_TRUE(shown("* UNSAVED"));
    EXPECT_TRUE(showsProjectLine("Project [Knight 100%] ()"));
    // Both rectangles come from the same frame, the one drawn inside `showsProjectLine`, so they
    // can be compared.
    const ui_probe::Rect line = item("Project line");
    const ui_probe::Rect unsaved = item("* UNSAVED");
    EXPECT_GT(unsaved.min.x, line.max.x) << "on the same line, after it";
    EXPECT_FLOAT_EQ(unsaved.min.y, line.min.y);

    saveAs("knight.vedrak");
    EXPECT_TRUE(showsProjectLine("Project [Knight 100%] (" + at("knight.vedrak") + ")"));
    // The save cleared the flag that `setDocString` had raised, and the mark goes with it.
    EXPECT_FALSE(shown("* UNSAVED"));
}

TEST_F(MainMenuTest, ProjectLineShowsControlCharactersAsSpaces)
{
    // Newline, tab and carriage return each become one space. The last one is kept as well, which
    // is why the expected text has a space before the closing bracket.
    project().setDocString("title", "Knight\nof the\tNight\r");
    project().fileName = "/tmp/two\nlines.vedrak";
    EXPECT_TRUE(showsProjectLine("Project [Knight of the Night ] (/tmp/two lines.vedrak)"));
    const ui_probe::Rect line = item("Project line");
    // A line break left in the text would make the item taller than one line.
    EXPECT_FLOAT_EQ(line.max.y - line.min.y, ImGui::GetTextLineHeight()) << "one line";
}

TEST_F(MainMenuTest, ChooserCancelChangesNothing)
{
    menuItem("Save");
    cancelChooser("Save Project");
    EXPECT_FALSE(menu().chooserOpen);
    EXPECT_EQ(menu().chooserKind, CommandId::None);
    EXPECT_EQ(project().fileName, "");
    // An empty folder shows that cancelling left no file behind, not even an empty one.
    EXPECT_TRUE(fs::is_empty(dir));

    project().patterns[1].setPixel(2, 2, 1);
    project().unsaved = true;
    // This load asks before its chooser opens, so the test goes ahead in the question and cancels
    // one step later; pixel and flag must still be as they were.
    editorButton("Load Patterns");
    answer(true);
    cancelChooser("Load Sprites Patterns ONLY");
    EXPECT_EQ(project().patterns[1].pixel(2, 2), 1);
    EXPECT_TRUE(project().unsaved);
    EXPECT_FALSE(menu().errorShown());

    editorButton("Save Sprites GFX");
    cancelChooser("Save Sprites GFX ONLY");
    EXPECT_TRUE(fs::is_empty(dir));
    EXPECT_FALSE(file_chooser::isShowing());
}

TEST_F(MainMenuTest, PartialFilesGoThroughConfirmationAndChooser)
{
    struct Case {
        const char* saveButton;
        const char* saveTitle;
        const char* loadButton;
        const char* loadTitle;
        const char* question;
        const char* fileName;
        CommandId action;
    };
    // The save title says "Sprite Patterns" and the load title "Sprites Patterns". Both serve as
    // widget-key prefixes, so the difference has to stay.
    const Case cases[] = {
        {"Save Patterns", "Save Sprite Patterns ONLY", "Load Patterns", "Load Sprites Patterns ONLY",
         "Current Sprite PATTERNS data\nwill be destroyed!", "bank.sprpat", CommandId::LoadPatterns},
        {"Save Sprites GFX", "Save Sprites GFX ONLY", "Load Sprites GFX", "Load Sprites GFX ONLY",
         "Current Sprite GFX data\nwill be destroyed!", "ships.sprgfx", CommandId::LoadGfx},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fileName);
        project().patterns[9].setPixel(4, 4, 1);
        project().spritesGFX = {SpriteGfx{"SHIP", {SpriteLayer{16, 8, 9, true}}}};
        // The project and the part share a stem, giving bank.vedrak beside bank.sprpat. The stem
        // is typed without an extension, so the chooser's filter has to add the right one.
        const std::string stem = fs::path(c.fileName).stem().string();
        const std::string projectFile = stem + ".vedrak";
        saveAs(projectFile.c_str());

        editorButton(c.saveButton);
        EXPECT_FALSE(menu().attentionShown()) << "saving asks nothing";
        choose(c.saveTitle, stem.c_str());
        ASSERT_TRUE(fs::exists(dir / c.fileName));
        EXPECT_FALSE(menu().errorShown());
        EXPECT_EQ(project().fileName, at(projectFile)) << "a partial save keeps the project's file";
        EXPECT_EQ(menu().doneText(), at(c.fileName) + "  Saved!") << "a partial save says Done as any save";
        dismissDone();

        // Both parts are wiped after the save, so what returns shows which part the load brought
        // in: pattern 9 or the Sprite GFX, not both.
        project().patterns[9].setPixel(4, 4, 0);
        project().spritesGFX.clear();
        // Partial loads ask even with nothing unsaved, unlike New and Open.
        project().unsaved = false;
        program->spriteEditor.state.currentPattern = 33;

        editorButton(c.loadButton);
        EXPECT_EQ(menu().attentionText(), c.question);
        EXPECT_EQ(menu().confirmAction, c.action);
        EXPECT_FALSE(menu().chooserOpen);
        answer(true);
        EXPECT_TRUE(menu().chooserOpen);
        choose(c.loadTitle, c.fileName);
        EXPECT_FALSE(menu().errorShown()) << menu().errorText();
        // A loaded part changes the project against its own file, so it counts as unsaved, while
        // opening a whole project clears the flag.
        EXPECT_TRUE(project().unsaved);
        EXPECT_TRUE(fs::exists(dir / (std::string(c.fileName) + ".bak")));
        EXPECT_EQ(program->spriteEditor.state.currentPattern, 33) << "no tool is re-initialised";
        if (c.action == CommandId::LoadPatterns) {
            EXPECT_EQ(project().patterns[9].pixel(4, 4), 1);
            EXPECT_TRUE(project().spritesGFX.empty()) << "only the patterns are loaded";
        } else {
            ASSERT_EQ(project().spritesGFX.size(), 1u);
            EXPECT_EQ(project().spritesGFX[0].name, "SHIP");
            EXPECT_EQ(project().patterns[9].pixel(4, 4), 0) << "only the sprite GFX are loaded";
        }
        // New clears the file name, which the next round needs for `saveAs` to get a chooser. The
        // project is unsaved at this point, so the question has to be answered.
        menuItem("New");
        answer(true);
    }
}

TEST_F(MainMenuTest, FailedPartialLoadUsesTheOpenText)
{
    editorButton("Load Sprites GFX");
    // The question comes even on a fresh project, before a file has been chosen.
    answer(true);
    choose("Load Sprites GFX ONLY", "nothing.sprgfx");
    EXPECT_EQ(menu().errorText(), "Can't open file: " + at("nothing.sprgfx") + "\nThe file does not exist.\nErrorNum: 1");
}

// A file of another kind is not taken as a part: the part stays as it was.
TEST_F(MainMenuTest, APartialLoadOfAnotherKindOfFileSaysWhatTheFileIs)
{
    // All three files are good ones of their own kind, so the refusal is about the kind and not
    // about damage.
    std::ofstream(dir / "level.vedrak") << R"({"title" : "x", "sprites" : [], "spritesGFX" : []})";
    std::ofstream(dir / "bank.sprpat") << "[[[0, 1, 0], [false], [15]]]";
    std::ofstream(dir / "ships.sprgfx") << R"([["SHIP", [[0, 0, 1]]]])";
    struct Case {
        const char* button;
        const char* title;
        const char* file;
        const char* why;
    };
    const Case cases[] = {
        {"Load Sprites GFX", "Load Sprites GFX ONLY", "level.vedrak", "It is a Korvane project (.vedrak), not a Sprite GFX file."},
        {"Load Sprites GFX", "Load Sprites GFX ONLY", "bank.sprpat", "It is a pattern-only file (.sprpat), not a Sprite GFX file."},
        {"Load Patterns", "Load Sprites Patterns ONLY", "ships.sprgfx", "It is a Sprite GFX file (.sprgfx), not a pattern-only file."},
        {"Load Patterns", "Load Sprites Patterns ONLY", "level.vedrak", "It is a Korvane project (.vedrak), not a pattern-only file."},
    };
    // One value in each part, so that a refused file of either kind is seen to change neither.
    project().spritesGFX = {SpriteGfx{"KEPT", {SpriteLayer{1, 2, 3, true}}}};
    project().patterns[4].setPixel(1, 1, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        editorButton(c.button);
        answer(true);
        choose(c.title, c.file);
        EXPECT_EQ(menu().errorText(), "Can't open file: " + at(c.file) + "\n" + c.why + "\nErrorNum: 1");
        EXPECT_FALSE(fs::exists(dir / (std::string(c.file) + ".bak")));
        ASSERT_EQ(project().spritesGFX.size(), 1u);
        EXPECT_EQ(project().spritesGFX[0].name, "KEPT");
        EXPECT_EQ(project().patterns[4].pixel(1, 1), 1);
        // Closes the error so that the next round can reach the editor's buttons.
        clickItem("No Tool Title/Understood");
    }
}

// A partial file the editors would have to change is refused with the first
// place and the part kept; "Load and repair" loads it changed as one step,
// lists every change and leaves the file as it was.
TEST_F(MainMenuTest, APartialLoadThatNeedsARepairIsRefusedOrRepaired)
{
    // The same 40 layers as in the whole-project repair, 8 more than allowed.
    std::string layers;
    for (int i = 0; i < 40; ++i)
        layers += std::string(i ? ", " : "") + "[0, 0, 1]";
    struct Case {
        const char* button;
        const char* title;
        const char* file;
        std::string text;
        std::string firstPlace;
        std::string changes;
        // The two parts need different checks after the repair, so the case carries them as a
        // function. An ASSERT that fails inside returns from that function only, and the loop goes
        // on.
        std::function<void()> checkRepaired;
    };
    // Repairs differ by value: a pixel of 9 becomes 0, while a line colour of 16 goes to the
    // nearest limit, 15, and an x of 300 to 240. The refusal starts its place with a capital,
    // "Pattern 0", where the list of changes has "pattern 0".
    const Case cases[] = {
        {"Load Sprites GFX", "Load Sprites GFX ONLY", "big.sprgfx",
         R"([["Big", [)" + layers + R"(]], ["Far", [[300, 0, 2]]]])" + "\n", "Sprite GFX 1 has 40 layers; at most 32",
         "\n  Sprite GFX 1 has 40 layers; at most 32: the 8 after them dropped"
         "\n  Sprite GFX 2, layer 1's x is 300, not 0 to 240: made 240",
         [this] {
             ASSERT_EQ(project().spritesGFX.size(), 2u);
             EXPECT_EQ(project().spritesGFX[0].layers.size(), 32u);
             EXPECT_EQ(project().spritesGFX[1].layers.at(0).x, 240);
             EXPECT_EQ(project().patterns[4].pixel(1, 1), 1) << "only the Sprite GFX are loaded";
         }},
        {"Load Patterns", "Load Sprites Patterns ONLY", "odd.sprpat", "[[[0, 1, 9]], [[], [], [16]]]\n",
         "Pattern 0, pixel (0, 2) is 9, not 0 or 1",
         "\n  pattern 0, pixel (0, 2) is 9, not 0 or 1: made 0\n  pattern 1, line 0's colour is 16, not 0 to 15: made 15",
         [this] {
             EXPECT_EQ(project().patterns[0].pixel(0, 1), 1);
             EXPECT_EQ(project().patterns[0].pixel(0, 2), 0);
             EXPECT_EQ(project().patterns[1].lineColour[0], 15);
             EXPECT_EQ(project().patterns[4].pixel(1, 1), 0);
             ASSERT_EQ(project().spritesGFX.size(), 1u) << "only the patterns are loaded";
             EXPECT_EQ(project().spritesGFX[0].name, "KEPT");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::ofstream(dir / c.file) << c.text;
        project().spritesGFX = {SpriteGfx{"KEPT", {SpriteLayer{1, 2, 3, true}}}};
        // The whole bank is reset in each round, so nothing from the round before can decide the
        // checks; pattern 4 then gets the pixel to watch.
        project().patterns.assign(64, SpritePattern::blank());
        project().patterns[4].setPixel(1, 1, 1);
        project().unsaved = false;
        // The document's text is kept so that the refusal can be shown to leave it the same to the
        // last byte.
        const std::string before = json_writer::fileText(*project().jsonMirror);

        editorButton(c.button);
        answer(true);
        choose(c.title, c.file);
        ASSERT_TRUE(menu().errorShown());
        EXPECT_EQ(menu().errorText(), "Can't open file: " + at(c.file) + "\n" + c.firstPlace
                                          + " (Korvane would have to change it to load it).\nErrorNum: 1\nLoad and "
                                            "repair brings it into range and lists every change; the file is left "
                                            "as it was.");
        EXPECT_EQ(menu().errorActionLabel(), "Load and repair");
        ASSERT_EQ(project().spritesGFX.size(), 1u);
        EXPECT_EQ(project().spritesGFX[0].name, "KEPT");
        EXPECT_EQ(project().patterns[4].pixel(1, 1), 1);
        EXPECT_FALSE(project().unsaved);
        EXPECT_EQ(json_writer::fileText(*project().jsonMirror), before);
        EXPECT_FALSE(fs::exists(dir / (std::string(c.file) + ".bak")));
        frame();
        ASSERT_TRUE(popupOpen("Error"));
        clickItem("No Tool Title/Load and repair");
        EXPECT_FALSE(menu().errorShown());

        c.checkRepaired();
        // The repaired values exist only in the project, so it must count as unsaved.
        EXPECT_TRUE(project().unsaved);
        EXPECT_EQ(project().fileName, "");
        EXPECT_EQ(readAll(dir / c.file), c.text);
        // A partial repair leaves an ordinary .bak and no .before-repair copy, unlike the repair
        // of a whole project.
        EXPECT_FALSE(fs::exists(dir / (std::string(c.file) + ".before-repair")));
        EXPECT_EQ(readAll(dir / (std::string(c.file) + ".bak")), c.text);
        ASSERT_TRUE(menu().doneShown());
        EXPECT_EQ(menu().doneText(), "Loaded with repairs: " + at(c.file)
                                         + "\nThe file is left as it was: only the project holds the changes\nChanged:"
                                         + c.changes);
        dismissDone();

        // The repaired load is one step.
        ctrl(keys::Z);
        ASSERT_EQ(project().spritesGFX.size(), 1u);
        EXPECT_EQ(project().spritesGFX[0].name, "KEPT");
        EXPECT_EQ(project().patterns[4].pixel(1, 1), 1);
        // The pattern load had set this pixel to 1, so 0 shows that a single undo took back the
        // whole load. In the Sprite GFX round it was 0 all along.
        EXPECT_EQ(project().patterns[0].pixel(0, 1), 0);
    }
}

// Understood leaves the part as it was and loads nothing.
TEST_F(MainMenuTest, APartialFileThatNeedsARepairIsLeftAloneWithoutIt)
{
    // One x of 300 is enough to need a repair, because x ends at 240.
    std::ofstream(dir / "far.sprgfx") << R"([["Far", [[300, 0, 2]]]])";
    project().spritesGFX = {SpriteGfx{"KEPT", {SpriteLayer{1, 2, 3, true}}}};
    editorButton("Load Sprites GFX");
    answer(true);
    choose("Load Sprites GFX ONLY", "far.sprgfx");
    frame();
    ASSERT_TRUE(popupOpen("Error"));
    clickItem("No Tool Title/Understood");
    frame();
    EXPECT_FALSE(popupOpen("Error"));
    EXPECT_FALSE(menu().doneShown());
    ASSERT_EQ(project().spritesGFX.size(), 1u);
    EXPECT_EQ(project().spritesGFX[0].name, "KEPT");
    // Neither kind of copy may appear when nothing was loaded.
    EXPECT_FALSE(fs::exists(dir / "far.sprgfx.bak"));
    EXPECT_FALSE(fs::exists(dir / "far.sprgfx.before-repair"));
}

TEST_F(MainMenuTest, SavingOverAnExistingFileAsksFirst)
{
    std::ofstream(dir / "bank.sprpat") << "old";
    editorButton("Save Patterns");
    // The added extension turns "bank" into bank.sprpat, the name that already exists, so the
    // question must be about the completed name.
    choose("Save Sprite Patterns ONLY", "bank");
    frame();
    EXPECT_TRUE(popupOpen("Overwrite file ?"));
    EXPECT_TRUE(menu().chooserOpen);
    clickItem("Overwrite file ?/Cancel");
    EXPECT_EQ(readAll(dir / "bank.sprpat"), "old");
    EXPECT_TRUE(menu().chooserOpen) << "back in the chooser";

    frame();
    // The chooser still holds the typed name, so OK leads straight back to the question.
    clickItem("Save Sprite Patterns ONLY/OK");
    frame();
    ASSERT_TRUE(popupOpen("Overwrite file ?"));
    clickItem("Overwrite file ?/Replace");
    EXPECT_FALSE(menu().chooserOpen);
    // The old text is gone and the file begins with pattern rows; position 0 restricts the search
    // to the start.
    EXPECT_EQ(readAll(dir / "bank.sprpat").rfind("[[[0, 0, ", 0), 0u);
}

TEST_F(MainMenuTest, RefusedChooserIsNotRecordedAsOpen)
{
    // A chooser that is not the menu's own is already showing, so the menu's requests for one are
    // refused.
    ASSERT_TRUE(file_chooser::open("ChooseDir", "Choose Directory to export ASM Data", "", ".", 1, 512));
    ctrl(keys::S);
    // The flag tells whether the menu's own chooser opened, not whether one was asked for.
    EXPECT_FALSE(menu().chooserOpen);
    EXPECT_EQ(menu().chooserKind, CommandId::None);
    editorButton("Save Patterns");
    EXPECT_FALSE(menu().chooserOpen);
    EXPECT_TRUE(file_chooser::isShowing());

    file_chooser::close();
    ctrl(keys::S);
    EXPECT_TRUE(menu().chooserOpen) << "nothing is left waiting: the next request opens";
    EXPECT_EQ(menu().chooserKind, CommandId::SaveProject);
    frame();
    EXPECT_TRUE(popupOpen("Save Project"));
}

TEST_F(MainMenuTest, HeldCtrlSOpensTheSaveChooserOnce)
{
    setKey(keys::LeftCtrl, true);
    setKey(keys::S, true);
    // Five frames with the keys held must count as one press. The keys go up before the name is
    // typed into the chooser.
    frames(5);
    setKey(keys::S, false);
    setKey(keys::LeftCtrl, false);
    EXPECT_TRUE(menu().chooserOpen);
    EXPECT_EQ(menu().chooserKind, CommandId::SaveProject);
    choose("Save Project", "held");
    EXPECT_TRUE(fs::exists(dir / "held.vedrak"));
    EXPECT_FALSE(menu().chooserOpen);
}

TEST_F(MainMenuTest, EachChooserHasItsTitleFilterAndOverwriteQuestion)
{
    struct Case {
        // Holds the steps up to the open chooser, including the answer to the question that the
        // partial loads ask first.
        std::function<void(MainMenuTest&)> start;
        const char* title;
        const char* listed;  // the one file of the folder its filter shows
        bool save;
    };
    const Case cases[] = {
        {[](MainMenuTest& t) { t.menuItem("Open"); }, "Load Project", "a.vedrak", false},
        {[](MainMenuTest& t) { t.menuItem("Save"); }, "Save Project", "a.vedrak", true},
        {[](MainMenuTest& t) { t.editorButton("Save Patterns"); }, "Save Sprite Patterns ONLY", "b.sprpat", true},
        {[](MainMenuTest& t) { t.editorButton("Load Patterns"); t.answer(true); }, "Load Sprites Patterns ONLY",
         "b.sprpat", false},
        {[](MainMenuTest& t) { t.editorButton("Save Sprites GFX"); }, "Save Sprites GFX ONLY", "c.sprgfx", true},
        {[](MainMenuTest& t) { t.editorButton("Load Sprites GFX"); t.answer(true); }, "Load Sprites GFX ONLY",
         "c.sprgfx", false},
    };
    // One file per extension plus a folder. A listing then has the folder as entry 0 and the
    // matching file as entry 1, and an entry 2 would mean that the filter let another file
    // through.
    for (const char* name : {"a.vedrak", "b.sprpat", "c.sprgfx"})
        std::ofstream(dir / name) << "not json";
    fs::create_directory(dir / "sub");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        c.start(*this);
        // Entries recorded earlier would spoil the check that there is no entry 2.
        ui_probe::clear();
        frames(2);
        ASSERT_TRUE(popupOpen(c.title));
        const std::string title = c.title;
        EXPECT_TRUE(ui_probe::find(title + "/entry#0").has_value()) << "sub/";
        EXPECT_FALSE(ui_probe::find(title + "/entry#2").has_value()) << "one file only";
        clickItem(title + "/entry#1");
        clickItem(title + "/OK");
        frame();
        // Picking an existing file leads to the question when saving, and to no question when
        // loading.
        EXPECT_EQ(popupOpen("Overwrite file ?"), c.save);
        if (c.save) {
            clickItem("Overwrite file ?/Cancel");
            clickItem(title + "/Cancel");
            EXPECT_EQ(readAll(dir / c.listed), "not json");
        } else {
            // The load was tried and failed on the content, which shows that OK handed the picked
            // file to the loader.
            EXPECT_EQ(menu().errorText(),
                      "Can't open file: " + at(c.listed) + "\nIt is not a JSON file (invalid literal; last read: 'no').\nErrorNum: 1");
            clickItem("No Tool Title/Understood");
        }
        EXPECT_FALSE(menu().chooserOpen);
        EXPECT_FALSE(file_chooser::isShowing());
    }
}

TEST_F(MainMenuTest, ChooserSizeFollowsTheDisplayContext)
{
    DisplayContext& display = *DisplayContext::instance();
    // The display context is shared by the whole process, so it is copied here and put back at the
    // end for the tests that follow.
    const DisplayContext saved = display;
    for (const ImVec2 size : {ImVec2(1920, 1080), ImVec2(1001, 803)}) {
        display.width = int32_t(size.x);
        display.height = int32_t(size.y);
        menuItem("Save");
        frames(2);
        // ImGui shows the part before ### and builds the window's id from the part after it; the
        // lookup needs the full name.
        ImGuiWindow* chooser = window("Save Project###SaveProject");
        ASSERT_NE(chooser, nullptr);
        // Two fifths of the display in whole numbers: 1920 x 1080 gives 768 x 432, and 1001 x 803
        // gives 2002 / 5 = 400 by 1606 / 5 = 321, where the remainder is dropped.
        EXPECT_EQ(chooser->Size.x, float(2 * display.width / 5));
        EXPECT_EQ(chooser->Size.y, float(2 * display.height / 5));
        EXPECT_TRUE(chooser->Flags & ImGuiWindowFlags_NoCollapse);
        EXPECT_TRUE(chooser->Flags & ImGuiWindowFlags_Modal);
        cancelChooser("Save Project");
    }
    display = saved;
}

TEST_F(MainMenuTest, CtrlOAndSHeldTogetherLoadFirstThenSave)
{
    // All three keys are down for the same single frame, so both commands fall into it. They are
    // released without a frame of their own, and the next one sees them up.
    auto holdCtrlOAndS = [this] {
        for (int key : {keys::LeftCtrl, keys::O, keys::S})
            setKey(key, true);
        frame();
        for (int key : {keys::LeftCtrl, keys::O, keys::S})
            setKey(key, false);
    };
    // A fresh project: the load opens its chooser, so the save that follows finds one open.
    holdCtrlOAndS();
    EXPECT_TRUE(menu().chooserOpen);
    // The kind is the load's, so the save came second and did not replace the chooser.
    EXPECT_EQ(menu().chooserKind, CommandId::OpenProject);
    cancelChooser("Load Project");

    // A saved project with changes: the load asks first and the save writes at once, in the same frame.
    saveAs("both.vedrak");
    project().unsaved = true;
    holdCtrlOAndS();
    // The load only waits for an answer here and has opened no chooser, so nothing stops the save
    // that follows it.
    EXPECT_TRUE(menu().confirmPending);
    EXPECT_EQ(menu().confirmAction, CommandId::OpenProject);
    EXPECT_TRUE(menu().doneShown());
    EXPECT_EQ(menu().doneText(), at("both.vedrak") + "  Saved!");
}

TEST_F(MainMenuTest, PartialLoadKeepsTheEditorSelectionInRange)
{
    {
        // The inner block closes the stream at its end, so the file is complete on disk before it
        // is loaded.
        std::ofstream out(at("one.sprgfx"));
        out << "[[\"One\", [[0, 0, 5]]]]\n";
    }
    SpriteGfx big{"Big", std::vector<SpriteLayer>(4, SpriteLayer{16, 16, 3, true})};
    project().spritesGFX.assign(3, big);
    ToolSpriteEditor& editor = program->spriteEditor;
    // The last valid indices, 2 of three Sprite GFX and 3 of four layers. Both lie outside the
    // loaded list, which has one Sprite GFX with one layer.
    editor.state.currentGfx = 2;
    editor.state.currentLayer = 3;
    frames(2);  // the editor draws the third Sprite GFX and its fourth layer

    // Loaded through storage and not through the menu, so the stale selection reaches the editor's
    // next frame and has to be corrected there.
    ASSERT_EQ(storage::loadPart(project(), at("one.sprgfx"), PartKind::Gfx).code(), 0);
    frames(3);
    EXPECT_EQ(editor.state.currentGfx, 0);
    EXPECT_EQ(editor.state.currentLayer, 0);
    ASSERT_EQ(project().spritesGFX.size(), 1u);
    EXPECT_EQ(project().spritesGFX[0].layers[0].pattern, 5);
}
