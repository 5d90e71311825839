/*
 * Drives the export window of a headless app with clicks, keys and frames, and checks what it
 * shows, what it stores in the project and which files it writes. A test usually puts keys into
 * the document, calls init() so that the tool follows them, acts, and then reads the tool's
 * fields, the logged text, the undo steps and a temporary folder. Order matters: done labels lose
 * brightness with each frame, so a full one is checked right after the click, and the text log
 * reads only one window, so the others stay closed.
 */
#include <cstring>
#include <functional>
#include <set>

#include "app/file_chooser.h"
#include "gui/headless.h"
#include "gui/test_export_text.h"
#include "export/asm_writer.h"
#include "export/export_directory.h"
#include "export/export_formats.h"
#include "project/project_storage.h"
#include "unit/export/export_fixture.h"

namespace fs = std::filesystem;
using export_fixture::readFile;
using export_fixture::TempDir;

namespace {

// The asm files lie directly in this folder and those for C in its "c" subfolder. They are
// compared byte for byte, so a wanted change in the output needs new golden files too.
const fs::path goldenDir = fs::path(KORVANE_SOURCE_DIR) / "tests/data/export";
// The order is that of doneFade: buttons[2] lights doneFade[2]. A button put in the middle would
// shift the numbers used in the cases below.
const char* const buttons[] = {"ALL Data", "Palettes ONLY", "Sprites Patterns", "Sprites GFX", "Animations"};
const std::string chooser = "Choose Directory to export ASM Data/";

// Starts each test with the export window as the only open tool and closes the file chooser
// afterwards.
class ExportWindow : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        program->spriteEditor.setOpen(false);  // the text log reads the first window drawn
        tool().setOpen(true);
        // ImGui may need a first frame to measure a new window, so a second one is drawn before a
        // test looks for items.
        frames(2);
    }
    void TearDown() override
    {
        // The chooser is reached through free functions and not through the app, so one left open
        // by a failed check could otherwise reach the next test.
        file_chooser::close();
        AppTest::TearDown();
    }

    ToolExport& tool() { return program->exportAsm; }

    // Sets the directory as a loaded project would have it. The tool follows only through init(),
    // and the unsaved flag is cleared last, so a flag found later comes from the action under
    // test.
    void useDirectory(const std::string& dir)
    {
        project().setDocString("exportDirectory", dir);
        tool().init();
        project().unsaved = false;
    }

    void clickButton(const char* label) { clickItem(std::string("Export to ASM/") + label); }
    // The mouse off every window, so that no tooltip shows in the text log.
    void mouseAway()
    {
        moveMouse(ImVec2(5, 1075));
        frame();
    }


    // Lists one level only, folders included. The set makes the comparison independent of the
    // order in which the file system returns names, and an exact match also catches leftover
    // files.
    std::set<std::string> entries(const fs::path& dir)
    {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir))
            names.insert(entry.path().filename().string());
        return names;
    }
};

TEST_F(ExportWindow, NewProjectShowsTheWorkingDirectory)
{
    EXPECT_EQ(tool().exportDirectory, ".");
    EXPECT_FALSE(tool().chooserOpen);
    EXPECT_EQ(tool().buttonSize.x, 180.0f);
    EXPECT_EQ(tool().buttonSize.y, 18.0f);
    const std::string text = window_text::loggedFrame(*app);
    // The whole window is compared, so any new or moved widget changes this text. The DONE words
    // are logged even when fully faded, so the text cannot show whether an export ran; tests read
    // doneFade for that.
    EXPECT_EQ(text,
              "Export to ASM\n"
              "| Export Directory | { . } [ ... ] |\n"
              "| Format | { asm } [ ] BLOAD header [ ] 8.3 names |\n"
              "| Prefix | { } [ ] ZX0 |\n"
              "| Layers | { offsets } [ ] Used patterns only Base { 0 } |\n"
              "[ ALL Data ] DONE\n"
              "--------------------------------\n\n"
              "[ Palettes ONLY ] DONE\n"
              "[ Sprites Patterns ] DONE\n"
              "[ Sprites GFX ] DONE\n"
              "[ Animations ] DONE\n");
}

TEST_F(ExportWindow, InitFollowsTheDocument)
{
    project().setDocString("exportDirectory", "/srv/game/data/");
    // No frame runs between the change and this check, so the tool must still hold the old
    // directory until init() is called.
    EXPECT_EQ(tool().exportDirectory, ".");
    tool().init();
    EXPECT_EQ(tool().exportDirectory, "/srv/game/data/");
}

TEST_F(ExportWindow, ChosenFolderIsStoredWithForwardSlashesAndOneTrailingSlash)
{
    TempDir dir;
    fs::create_directory(dir.path / "out");
    // The directory goes in without a trailing slash, so the slash checked below comes from the
    // choice.
    useDirectory(dir.str());
    clickButton("...");
    ASSERT_TRUE(tool().chooserOpen);
    EXPECT_EQ(file_chooser::currentPath(), dir.path.generic_string()) << "starts in the stored directory";
    // "out" is the only entry of the temporary folder, hence the first row. The click enters it,
    // and OK then takes the folder the chooser is in.
    clickItem(chooser + "entry#0");
    clickItem(chooser + "OK");
    const std::string expected = dir.path.generic_string() + "/out/";
    EXPECT_EQ(tool().exportDirectory, expected);
    EXPECT_EQ(project().getDocString("exportDirectory"), expected);
    EXPECT_TRUE(project().unsaved);
    EXPECT_FALSE(tool().chooserOpen);
    EXPECT_FALSE(file_chooser::isShowing());

    // The next export goes there.
    clickButton("Sprites GFX");
    EXPECT_TRUE(fs::exists(dir.path / "out" / "sprite_gfx.asm"));
}

TEST_F(ExportWindow, ChooserPathsBecomeForwardSlashedWithOneTrailingSlash)
{
    struct Case {
        const char* chosen;
        const char* stored;
    };
    // Any number of slashes at the end becomes one: "/" stays "/" and is not doubled, "C:\"
    // becomes "C:/", and "D:\game\\" loses one of its two.
    const Case cases[] = {
        {"C:\\Data\\MSX", "C:/Data/MSX/"}, {"/home/dev/msx", "/home/dev/msx/"}, {"/home/dev/msx/", "/home/dev/msx/"},
        {"/", "/"},                         {"C:\\", "C:/"},                     {"D:\\game\\\\", "D:/game/"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(exportDirectoryFromChooser(c.chosen), c.stored) << c.chosen;
}

TEST_F(ExportWindow, AChosenFolderWhoseNameHoldsABackslashKeepsIt)
{
    TempDir dir;
    // On systems where a backslash is an ordinary character, this is one folder and not "one"
    // inside "level". It exists on disk when it is converted, and turning its backslash into a
    // slash would name a different folder.
    const fs::path folder = dir.path / "level\\one";
    fs::create_directory(folder);
    EXPECT_EQ(exportDirectoryFromChooser(folder.string()), folder.string() + "/");
}

TEST_F(ExportWindow, CancelLeavesEverythingUntouched)
{
    TempDir dir;
    fs::create_directory(dir.path / "out");
    useDirectory(dir.str());
    clickButton("...");
    ASSERT_TRUE(tool().chooserOpen);
    clickItem(chooser + "entry#0");  // into "out", then cancel
    clickItem(chooser + "Cancel");
    // Entering "out" moved only the chooser. The tool, the document and the unsaved flag change on
    // OK, not on the way there.
    EXPECT_EQ(tool().exportDirectory, dir.str());
    EXPECT_EQ(project().getDocString("exportDirectory"), dir.str());
    EXPECT_FALSE(project().unsaved);
    EXPECT_FALSE(tool().chooserOpen);
    EXPECT_FALSE(file_chooser::isShowing());
}

// A stored directory that was moved or deleted shows what is wrong with it,
// stays stored, and takes no export: nothing goes to the working directory.
TEST_F(ExportWindow, AMissingStoredDirectoryIsShownAndTakesNoExport)
{
    // The first folder holds the broken paths. The second becomes the working directory, so that a
    // file written there by mistake would be found.
    TempDir dir, working;
    export_fixture::writeFile(dir.path / "plain", "x");
    struct Case {
        std::string directory;
        const char* problem;
        std::string chooserStart;
    };
    // The chooser climbs to the nearest folder that exists: from "gone/deeper" up two levels, from
    // the file "plain" up one. No part of the relative path exists, and the project has no file to
    // start from, so it ends in the working directory.
    const Case cases[] = {
        {dir.str() + "/gone/deeper/", "missing", dir.path.generic_string()},
        {dir.str() + "/plain", "not a folder", dir.path.generic_string()},
        {"no/such/korvane/folder/", "missing", working.path.generic_string()},
    };
    const fs::path before = fs::current_path();
    fs::current_path(working.path);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.directory);
        useDirectory(c.directory);
        // The problem is worked out while the tool runs, so a frame is needed before it can be
        // read.
        frame();
        EXPECT_EQ(tool().directoryProblem, c.problem);
        const std::string text = window_text::loggedFrame(*app);
        EXPECT_NE(text.find("| Export Directory | { " + c.directory + " } [ ... ] " + c.problem + " |"),
                  std::string::npos)
            << text;
        for (const char* button : buttons) {
            clickButton(button);
            EXPECT_TRUE(tool().errorShown()) << button;
            EXPECT_EQ(tool().errorText(), exporter::directoryRefusal(c.directory, c.problem));
            // The message is dismissed after each button, so the next check cannot be met by an
            // error left from the button before.
            tool().dismissMessages();
        }
        EXPECT_EQ(tool().doneFade[0], 0.0f);
        // The chooser starts at the nearest folder that exists and a cancel keeps the stored one.
        clickButton("...");
        ASSERT_TRUE(tool().chooserOpen);
        EXPECT_EQ(file_chooser::currentPath(), c.chooserStart);
        clickItem(chooser + "Cancel");
        EXPECT_EQ(tool().exportDirectory, c.directory);
        EXPECT_EQ(project().getDocString("exportDirectory"), c.directory);
        EXPECT_FALSE(project().unsaved);
    }
    EXPECT_EQ(entries(working.path), std::set<std::string>{}) << "nothing written into the working directory";
    EXPECT_EQ(entries(dir.path), std::set<std::string>{"plain"});

    // The folder made again: the mark goes within half a second and the export runs.
    useDirectory(dir.str() + "/later/");
    frame();
    EXPECT_EQ(tool().directoryProblem, "missing");
    fs::create_directory(dir.path / "later");
    // At 60 frames a second, 31 frames last just over half a second, the longest the window may
    // take to notice the new folder. Neither init() nor a new path helps it here.
    frames(31);
    EXPECT_EQ(tool().directoryProblem, "");
    EXPECT_EQ(window_text::loggedFrame(*app).find("missing"), std::string::npos);
    clickButton("Palettes ONLY");
    EXPECT_FALSE(tool().errorShown());
    EXPECT_TRUE(fs::exists(dir.path / "later" / "palettes.asm"));
    fs::current_path(before);
}

TEST_F(ExportWindow, RefusedChooserIsNotRecordedAsOpen)
{
    // Only one chooser can be open at a time, so this one makes the next request fail.
    ASSERT_TRUE(file_chooser::open("SaveProject", "Save Project", ".vedrak", ".", 1, 513));
    tool().chooserOpen = false;
    // The other chooser is not displayed by anyone here, so the window stays clickable.
    clickButton("...");
    // Had the flag been set despite the refusal, the tool would wait for an answer from a chooser
    // that belongs to someone else.
    EXPECT_FALSE(tool().chooserOpen);
    file_chooser::close();
}

TEST_F(ExportWindow, DoneLabelsFadeIndependently)
{
    // Four values cover a full label, a half faded one, one that is off and one less than two
    // steps from the end.
    tool().doneFade = {1.0f, 0.5f, 0.0f, 0.03f, 0.0f, 0.0f, 0.0f, 0.0f};
    tool().setOpen(false);  // the fade runs whether or not the window is open
    frame();
    EXPECT_NEAR(tool().doneFade[0], 0.98f, 1e-6f);
    EXPECT_NEAR(tool().doneFade[1], 0.48f, 1e-6f);
    EXPECT_EQ(tool().doneFade[2], 0.0f);
    EXPECT_NEAR(tool().doneFade[3], 0.01f, 1e-6f);
    frame();
    // 0.03 loses 0.02 and leaves 0.01. The next step would give -0.01, so the value has to be held
    // at 0.
    EXPECT_EQ(tool().doneFade[3], 0.0f) << "stops at 0";
    tool().doneFade[2] = 1.0f;  // lit while the others still fade
    frames(10);
    // Twelve frames have run by now, two single ones and these ten: 1 falls to 0.76 and 0.5 to
    // 0.26. The label lit later has seen only ten and stands at 0.8.
    EXPECT_NEAR(tool().doneFade[0], 1.0f - 0.02f * 12, 1e-5f);
    EXPECT_NEAR(tool().doneFade[1], 0.5f - 0.02f * 12, 1e-5f);
    EXPECT_NEAR(tool().doneFade[2], 1.0f - 0.02f * 10, 1e-5f);
    EXPECT_EQ(tool().doneFade[3], 0.0f);
    frames(38);
    // Fifty steps of 0.02 make 1, but rounding can leave a tiny rest. The limit is half of one
    // level in 255, too little to be seen; one more frame then brings exactly 0.
    EXPECT_LT(tool().doneFade[0], 0.5f / 255.0f) << "gone after 50 frames";
    frame();
    EXPECT_EQ(tool().doneFade[0], 0.0f);
    for (size_t i = 4; i < 8; ++i)
        EXPECT_EQ(tool().doneFade[i], 0.0f);
}

TEST_F(ExportWindow, EachButtonWritesItsFilesAndLightsItsLabel)
{
    struct Case {
        int button;
        std::set<std::string> files;
    };
    // Button 0 writes the files of all the others together, yet lights only its own label.
    const Case cases[] = {
        {0, {"palettes.asm", "sprite_patterns.asm", "sprite_gfx.asm", "sprite_anims.asm"}},
        {1, {"palettes.asm"}},
        {2, {"sprite_patterns.asm"}},
        {3, {"sprite_gfx.asm"}},
        {4, {"sprite_anims.asm"}},
    };
    export_fixture::fill(project());
    for (const Case& c : cases) {
        SCOPED_TRACE(buttons[c.button]);
        // A new folder for each case, so that the listing shows what this one button wrote.
        TempDir dir;
        useDirectory(dir.str() + "/");
        // The label lit by the case before has hardly faded, and would fail the check that all
        // others are at 0.
        tool().doneFade.fill(0.0f);
        clickButton(buttons[c.button]);
        EXPECT_EQ(tool().doneFade[size_t(c.button)], 1.0f);
        // doneFade has eight values and the window five buttons here; the values without a button
        // must stay at 0 too.
        for (int other = 0; other < 8; ++other) {
            if (other != c.button) {
                EXPECT_EQ(tool().doneFade[size_t(other)], 0.0f) << other;
            }
        }
        EXPECT_FALSE(tool().errorShown());
        EXPECT_EQ(entries(dir.path), c.files);
        for (const std::string& name : c.files)
            EXPECT_EQ(readFile(dir.path / name), readFile(goldenDir / name)) << name;
        frame();
        EXPECT_NEAR(tool().doneFade[size_t(c.button)], 0.98f, 1e-6f);
    }
}

TEST_F(ExportWindow, UnwritableFolderShowsTheErrorAndNothingIsDone)
{
    TempDir dir;
    export_fixture::writeFile(dir.path / "plain", "x");
    struct Case {
        std::string directory;
        int button;
        std::string file;
        std::string why;
    };
    fs::create_directory(dir.path / "full");
    // A folder under the file's name blocks the write whatever rights the user has, which a
    // read-only folder might not.
    fs::create_directory(dir.path / "full" / "sprite_patterns.asm");  // a folder where the file goes
    const Case cases[] = {
        {dir.str() + "/full/", 2, dir.str() + "/full/sprite_patterns.asm",
         "It is a folder, not a regular file; only regular files are replaced."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.directory);
        useDirectory(c.directory);
        tool().doneFade.fill(0.0f);
        tool().doneFade[size_t(c.button)] = 0.6f;  // an earlier export still fading
        clickButton(buttons[c.button]);
        EXPECT_TRUE(tool().errorShown());
        EXPECT_EQ(tool().errorText(), "Can't write file: " + c.file + "\n" + c.why + "\nErrorNum: 1");
        // A failed export also puts out labels that were still fading, so no DONE stays lit beside
        // the error.
        for (float fade : tool().doneFade)
            EXPECT_EQ(fade, 0.0f);
        // The error is recorded at the click, but its popup appears only when frames are drawn.
        frames(2);
        EXPECT_TRUE(popupOpen("Error"));
        clickItem("Export to ASM/Understood");
        EXPECT_FALSE(tool().errorShown());
    }
    // Both listings are exact, so a partly written or temporary file left behind by the failed
    // export would show up here.
    EXPECT_EQ(entries(dir.path), (std::set<std::string>{"full", "plain"}));
    EXPECT_EQ(entries(dir.path / "full"), std::set<std::string>{"sprite_patterns.asm"});
}

// The field holds the whole path, as it is typed and edited.
TEST_F(ExportWindow, LongDirectoryIsShownAndUsedWhole)
{
    TempDir dir;
    fs::path deep = dir.path;
    // Each round adds a separator and ten characters, so the loop stops at 140 to 150 characters
    // while each folder name stays short enough for the file system.
    while (deep.string().size() < 140)
        deep /= "abcdefghij";
    fs::create_directories(deep);
    const std::string stored = deep.generic_string() + "/";
    useDirectory(stored);
    const std::string text = window_text::loggedFrame(*app);
    EXPECT_NE(text.find("{ " + stored + " }"), std::string::npos) << text;
    clickButton("Palettes ONLY");
    EXPECT_EQ(tool().doneFade[1], 1.0f);
    EXPECT_TRUE(fs::exists(deep / "palettes.asm"));
    EXPECT_EQ(tool().exportDirectory, stored);
}

TEST_F(ExportWindow, DrawingTheWindowChangesNothing)
{
    // The flag is not cleared first, so the two frames drawn in SetUp count as well.
    frames(2);
    EXPECT_FALSE(project().unsaved);
}

// The format is chosen in the combo, stored in the project as one step that
// undo takes back, and every button then exports in it.
TEST_F(ExportWindow, FormatComboStoresTheChoiceAndTheButtonsExportInIt)
{
    export_fixture::fill(project());
    TempDir dir;
    useDirectory(dir.str() + "/");
    // Taken after the directory is set, so the difference below is due to the combo alone.
    const size_t steps = program->document.steps().undoCount();
    clickItem("Export to ASM/##Format");
    frame();
    clickItem("Export to ASM/Format/c");
    EXPECT_EQ(project().getDocString(exporter::formatKey), "c");
    EXPECT_EQ(tool().format, exporter::Format::C);
    EXPECT_TRUE(project().unsaved);
    EXPECT_EQ(program->document.steps().undoCount(), steps + 1);
    EXPECT_EQ(program->document.undoName(), "Export Format");
    EXPECT_NE(window_text::loggedFrame(*app).find("| Format | { c } [ ] BLOAD header [ ] 8.3 names |"), std::string::npos);

    clickButton("ALL Data");
    EXPECT_EQ(tool().doneFade[0], 1.0f) << tool().errorText();
    // The expected names are read from the golden folder, so a file that is missing and a file
    // that is too many both fail.
    const fs::path golden = goldenDir / "c";
    std::set<std::string> goldens;
    for (const auto& entry : fs::directory_iterator(golden))
        goldens.insert(entry.path().filename().string());
    EXPECT_EQ(entries(dir.path), goldens);
    for (const std::string& name : goldens)
        EXPECT_EQ(readFile(dir.path / name), readFile(golden / name)) << name;

    ASSERT_TRUE(program->document.undo());
    // No init() here: the tool has to pick up the undone value from the document by itself when
    // the frame is drawn.
    frame();
    EXPECT_EQ(tool().format, exporter::Format::Asm);
    // Undo removes the key and does not store "asm" in its place, so the project is again as it
    // was before the choice.
    EXPECT_EQ(project().jsonMirror->count(exporter::formatKey), 0u);
    // The first folder already holds the C files, so the asm export gets an empty one.
    TempDir asmDir;
    useDirectory(asmDir.str() + "/");
    clickButton("Sprites GFX");
    EXPECT_EQ(entries(asmDir.path), std::set<std::string>{"sprite_gfx.asm"});
}

TEST_F(ExportWindow, PrefixFieldStoresATypedPrefixAsOneStep)
{
    export_fixture::fill(project());
    TempDir dir;
    useDirectory(dir.str() + "/");
    const size_t steps = program->document.steps().undoCount();
    clickItem("Export to ASM/##Prefix");
    // Two separate inputs in one visit to the field. If each were stored as its own step, the undo
    // count would rise by more than one.
    typeText("hero");
    typeText("_");
    pressKey(keys::Return);
    frame();
    EXPECT_EQ(project().getDocString(exporter::prefixKey), "hero_");
    EXPECT_EQ(tool().prefixField, "hero_");
    EXPECT_EQ(program->document.steps().undoCount(), steps + 1) << "one step for the whole edit";
    EXPECT_EQ(program->document.undoName(), "Export Prefix");
    clickButton("Palettes ONLY");
    EXPECT_EQ(entries(dir.path), std::set<std::string>{"hero_palettes.asm"});
    // The file name takes the prefix as typed and the label takes it in capitals: "hero_" gives
    // hero_palettes.asm and HERO_PALETTE_COUNT.
    EXPECT_NE(readFile(dir.path / "hero_palettes.asm").find("\nHERO_PALETTE_COUNT: equ $02\n"), std::string::npos);

    ASSERT_TRUE(program->document.undo());
    frame();
    EXPECT_EQ(tool().prefixField, "");
    EXPECT_EQ(project().getDocString(exporter::prefixKey), "");
}

// Characters no name holds never reach the field; a prefix that cannot start
// a name is not stored, and the window says why.
TEST_F(ExportWindow, APrefixThatCannotStartANameIsNotTaken)
{
    project().setDocString(exporter::prefixKey, "lvl_");
    tool().init();
    project().unsaved = false;
    frame();
    clickItem("Export to ASM/##Prefix");
    // With the cursor at the front, "9-" goes before "lvl_". The dash is dropped and the 9 stays,
    // which gives "9lvl_": allowed characters, but not a name's start.
    pressKey(keys::Home);
    typeText("9-");
    EXPECT_EQ(tool().prefixField, "9lvl_");
    // While the field is being edited it may differ from the project, which keeps the last prefix
    // that was valid.
    EXPECT_EQ(project().getDocString(exporter::prefixKey), "lvl_");
    EXPECT_FALSE(project().unsaved);
    EXPECT_EQ(tool().prefixRefusal, exporter::prefixProblem("9lvl_"));
    EXPECT_NE(window_text::loggedFrame(*app).find("Prefix not taken: the prefix \"9lvl_\" must start with a letter"),
              std::string::npos);
    pressKey(keys::Return);
    // Leaving the field gives up the refused text, so what is shown and what an export would use
    // agree again.
    frame();
    EXPECT_EQ(tool().prefixField, "lvl_") << "the field shows the prefix the export uses";
    EXPECT_EQ(project().getDocString(exporter::prefixKey), "lvl_");
}

// What a project file holds: a known format and a prefix are shown and used,
// an unknown format (from a later version) is asm, a hand-edited prefix that
// cannot start a name stops the export with the reason.
TEST_F(ExportWindow, StoredOptionsAreShownAndUsed)
{
    export_fixture::fill(project());
    struct Case {
        std::string format, prefix;
        std::string shown;
        std::set<std::string> files;  // of "Sprites Patterns"; empty: refused
    };
    // "rom" is shown and exported as asm, yet the key keeps the value "rom". "9lives" is shown as
    // stored, but the export is refused and the folder stays empty.
    const Case cases[] = {
        {"bin", "hud_", "| Format | { bin } [ ] BLOAD header [ ] 8.3 names |", {"hud_sprite_patterns.bin", "hud_sprite_colors.bin"}},
        {"sdasz80", "", "| Format | { sdasz80 } [ ] BLOAD header [ ] 8.3 names |", {"sprite_patterns.s", "sprite_patterns.h"}},
        {"rom", "", "| Format | { asm } [ ] BLOAD header [ ] 8.3 names |", {"sprite_patterns.asm"}},
        {"c", "9lives", "| Format | { c } [ ] BLOAD header [ ] 8.3 names |", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format + " " + c.prefix);
        TempDir dir;
        project().setDocString(exporter::formatKey, c.format);
        project().setDocString(exporter::prefixKey, c.prefix);
        useDirectory(dir.str());
        const std::string text = window_text::loggedFrame(*app);
        EXPECT_NE(text.find(c.shown), std::string::npos) << text;
        EXPECT_NE(text.find(c.prefix.empty() ? "| Prefix | { } [ ] ZX0 |" : "| Prefix | { " + c.prefix + " } [ ] ZX0 |"),
                  std::string::npos)
            << text;
        clickButton("Sprites Patterns");
        EXPECT_EQ(entries(dir.path), c.files);
        if (c.files.empty()) {
            EXPECT_TRUE(tool().errorShown());
            EXPECT_EQ(tool().errorText(), "Can't export: " + exporter::prefixProblem(c.prefix) + "\nErrorNum: 1");
            frames(2);
            // The popup has to be closed, or it would be in the way of the next case's click.
            clickItem("Export to ASM/Understood");
        }
        // Showing or exporting must not rewrite the key: opening a project with an unknown format
        // would otherwise lose that value.
        EXPECT_EQ(project().getDocString(exporter::formatKey), c.format) << "showing it changes nothing";
    }
}

// Every option control stores its key as one step that undo takes back, and
// the saved project carries it.
TEST_F(ExportWindow, EachOptionControlStoresItsKeyAsOneStep)
{
    struct Case {
        const char* control;
        // Does the whole input for one control, from a single click to opening a list or typing,
        // and must end as one undo step.
        std::function<void()> use;
        const char* key;
        const char* stored;
        const char* step;
        std::string shown;
    };
    // Makes the action for a plain check box. The label is kept as a pointer, so it has to be text
    // that outlives the case, such as a literal.
    auto click = [this](const char* label) { return [this, label] { clickItem(std::string("Export to ASM/") + label); }; };
    const Case cases[] = {
        {"layers",
         [this] {
             clickItem("Export to ASM/##Layers");
             frame();
             clickItem("Export to ASM/Layers/sat");
         },
         exporter::layersKey, "sat", "Export Layers", "| Layers | { sat } [ ] Used patterns only Base { 0 } |"},
        {"used only", click("Used patterns only"), exporter::usedOnlyKey, "1", "Export Used Patterns",
         "| Layers | { offsets } [x] Used patterns only Base { 0 } |"},
        {"base",
         [this] {
             clickItem("Export to ASM/##Base");
             // Selects the 0 in the field, so the digits replace it and give 12. The 1 alone is
             // already a valid base, so both digits can be stored and must still make a single
             // step.
             setKey(keys::LeftCtrl, true);
             pressKey(keys::A);
             setKey(keys::LeftCtrl, false);
             typeText("1");
             typeText("2");
             pressKey(keys::Return);
         },
         exporter::patternBaseKey, "12", "Export Pattern Base", "| Layers | { offsets } [ ] Used patterns only Base { 12 } |"},
        {"bload", click("BLOAD header"), exporter::bloadKey, "1", "Export BLOAD Header",
         "| Format | { bin } [x] BLOAD header [ ] 8.3 names |"},
        {"8.3 names", click("8.3 names"), exporter::dosNamesKey, "1", "Export 8.3 Names",
         "| Format | { bin } [ ] BLOAD header [x] 8.3 names |"},
        {"zx0", click("ZX0"), exporter::compressKey, "zx0", "Export Compression", "| Prefix | { } [x] ZX0 |"},
    };
    TempDir dir;
    const std::string file = (dir.path / "options.vedrak").string();
    // Stays in force for all cases, which is why the BLOAD and 8.3 rows are expected with "bin" in
    // the Format field.
    project().setDocString(exporter::formatKey, "bin");  // the bin files' choices take clicks
    tool().init();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        mouseAway();
        // Kept as the reference for the end of the case, when undo must bring back exactly this
        // text.
        const std::string before = window_text::loggedFrame(*app);
        project().unsaved = false;
        const size_t steps = program->document.steps().undoCount();
        c.use();
        mouseAway();
        EXPECT_EQ(project().getDocString(c.key), c.stored);
        EXPECT_TRUE(project().unsaved);
        EXPECT_EQ(program->document.steps().undoCount(), steps + 1) << "one step";
        EXPECT_EQ(program->document.undoName(), c.step);
        const std::string after = window_text::loggedFrame(*app);
        EXPECT_NE(after.find(c.shown), std::string::npos) << after;

        // The project must stay without a file name: with one, the relative directory would show a
        // second path in the window, and the text would no longer match the one logged before.
        const std::string unsavedName = project().fileName;
        ASSERT_EQ(storage::save(project(), file, false).code(), 0);
        project().fileName = unsavedName;
        // Read into a separate project, so the value can come only from the file and not from
        // memory.
        Project saved;
        ASSERT_EQ(storage::read(saved, file).code(), 0);
        EXPECT_EQ(saved.getDocString(c.key), c.stored) << "kept in the file";

        ASSERT_TRUE(program->document.undo());
        mouseAway();
        // Each case ends with its key gone, so the next one again starts with the other controls
        // at their defaults.
        EXPECT_EQ(project().jsonMirror->count(c.key), 0u);
        EXPECT_EQ(window_text::loggedFrame(*app), before) << "the control shows the stored value again";
    }
}

// The BLOAD header and 8.3 names are the bin format's: in another format the
// boxes take no click.
TEST_F(ExportWindow, BinFileChoicesWaitForTheBinFormat)
{
    // The format is still the default asm here, so both clicks must leave the project without a
    // key, an undo step aside.
    for (const char* label : {"Export to ASM/BLOAD header", "Export to ASM/8.3 names"})
        clickItem(label);
    frame();
    EXPECT_FALSE(project().unsaved);
    EXPECT_EQ(project().jsonMirror->count(exporter::bloadKey), 0u);
    EXPECT_EQ(project().jsonMirror->count(exporter::dosNamesKey), 0u);
}

// ZX0 and the BLOAD header never stand together in a bin project: the box
// that is off takes no click while the other is on and says why on hover; in
// another format than bin, where the header does not apply, ZX0 takes its
// click and the stored header stays for bin. A box that is on always takes
// its click, so a file holding both can be put right.
TEST_F(ExportWindow, ZX0AndTheBloadHeaderExcludeEachOtherInBin)
{
    struct Case {
        const char* name;
        const char* format;
        const char* bload;     // stored before; empty: none
        const char* compress;  // stored before; empty: none
        const char* click;
        const char* key;     // the key the click would set
        const char* stored;  // what it holds after; empty: nothing stored
        const char* why;     // the tooltip over the clicked box; empty: not looked at
    };
    // Switching a box off stores a value, "none" or "0", and does not remove the key. Such a value
    // counts as off, so the other box takes clicks again, as the two "after ... went off" cases
    // show.
    const Case cases[] = {
        {"ZX0 with the header on", "bin", "1", "", "ZX0", exporter::compressKey, "",
         "off while the BLOAD header is on: BLOAD puts files into VRAM as they are"},
        {"ZX0 with the header kept for bin", "asm", "1", "", "ZX0", exporter::compressKey, "zx0",
         "each data block packed with ZX0"},
        {"ZX0 off with the header kept for bin", "c", "1", "zx0", "ZX0", exporter::compressKey, "none", ""},
        {"the header with ZX0 on", "bin", "", "zx0", "BLOAD header", exporter::bloadKey, "",
         "off while ZX0 is on: ZX0 files must be unpacked before they go into VRAM"},
        {"ZX0 after the header went off", "bin", "0", "", "ZX0", exporter::compressKey, "zx0",
         "each data block packed with ZX0"},
        {"the header after ZX0 went off", "bin", "", "none", "BLOAD header", exporter::bloadKey, "1", ""},
        {"ZX0 off in a file holding both", "bin", "1", "zx0", "ZX0", exporter::compressKey, "none", ""},
        {"the header off in a file holding both", "bin", "1", "zx0", "BLOAD header", exporter::bloadKey, "0", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both keys are erased, not emptied, so that a case with nothing stored really starts
        // without them.
        project().jsonMirror->erase(exporter::bloadKey);
        project().jsonMirror->erase(exporter::compressKey);
        project().setDocString(exporter::formatKey, c.format);
        if (*c.bload != '\0')
            project().setDocString(exporter::bloadKey, c.bload);
        if (*c.compress != '\0')
            project().setDocString(exporter::compressKey, c.compress);
        const std::string before = project().getDocString(c.key);
        // This compares pointers, which works because each case holds one of the two constants
        // itself. A key written out as text in a new case could be taken for the wrong one.
        const char* otherKey = c.key == exporter::bloadKey ? exporter::compressKey : exporter::bloadKey;
        const std::string otherBefore = project().getDocString(otherKey);
        tool().init();
        project().unsaved = false;
        mouseAway();
        const size_t steps = program->document.steps().undoCount();
        clickButton(c.click);
        frame();
        // A refused click must leave no trace: the value, the unsaved flag and the undo count all
        // stay as they were.
        if (*c.stored == '\0') {
            EXPECT_EQ(project().getDocString(c.key), before) << "not stored";
            EXPECT_FALSE(project().unsaved);
            EXPECT_EQ(program->document.steps().undoCount(), steps);
        } else {
            EXPECT_EQ(project().getDocString(c.key), c.stored);
            EXPECT_EQ(program->document.steps().undoCount(), steps + 1);
        }
        EXPECT_EQ(project().getDocString(otherKey), otherBefore) << "the other box's choice";
        // In bin this holds after every case, also the two that start with both on, since there
        // the click switches one of them off.
        if (std::string(c.format) == "bin")
            EXPECT_FALSE(project().getDocString(exporter::bloadKey) == "1"
                         && project().getDocString(exporter::compressKey) == "zx0")
                << "both on";
        if (*c.why != '\0') {
            // The tooltip is part of the logged text only while the mouse rests on the box, so it
            // is moved back there after the click.
            moveMouse(item(std::string("Export to ASM/") + c.click).centre());
            frame();
            const std::string text = window_text::loggedFrame(*app);
            EXPECT_NE(text.find(c.why), std::string::npos) << text;
        }
    }
}

// A file holding both (edited by hand) shows both on and exports nothing:
// the export says why.
TEST_F(ExportWindow, AFileHoldingZX0AndTheBloadHeaderExportsNothing)
{
    export_fixture::fill(project());
    TempDir dir;
    // The keys are written straight into the document, because the boxes would refuse to switch
    // both on.
    project().setDocString(exporter::formatKey, "bin");
    project().setDocString(exporter::bloadKey, "1");
    project().setDocString(exporter::compressKey, "zx0");
    useDirectory(dir.str());
    const std::string text = window_text::loggedFrame(*app);
    EXPECT_NE(text.find("| Format | { bin } [x] BLOAD header [ ] 8.3 names |"), std::string::npos) << text;
    EXPECT_NE(text.find("| Prefix | { } [x] ZX0 |"), std::string::npos) << text;
    clickButton("ALL Data");
    EXPECT_TRUE(tool().errorShown());
    EXPECT_NE(tool().errorText().find("compression and BLOAD do not go together"), std::string::npos)
        << tool().errorText();
    EXPECT_EQ(tool().doneFade[0], 0.0f);
    // The options are refused before anything is written, so the folder is empty and holds no
    // partial export.
    EXPECT_EQ(entries(dir.path), std::set<std::string>{});
}

// A base past the bank is refused as the command line refuses it: not
// stored, the reason shown, the field back to the stored base when left.
TEST_F(ExportWindow, ABasePastTheBankIsNotTaken)
{
    project().setDocString(exporter::patternBaseKey, "7");
    tool().init();
    project().unsaved = false;
    frame();
    EXPECT_EQ(tool().baseField, "7");
    clickItem("Export to ASM/##Base");
    // With the cursor at the end, typing 0 turns 7 into 70, which is above 63. Each character is
    // allowed, so only the value can be refused.
    pressKey(keys::End);
    typeText("0");
    mouseAway();
    EXPECT_EQ(tool().baseField, "70");
    // The 7 stays stored while the field shows 70, so an export at this moment would still use a
    // valid base.
    EXPECT_EQ(project().getDocString(exporter::patternBaseKey), "7");
    EXPECT_FALSE(project().unsaved);
    EXPECT_NE(window_text::loggedFrame(*app).find("Base not taken: the pattern base is a number from 0 to 63"),
              std::string::npos);
    typeText("x-");
    EXPECT_EQ(tool().baseField, "70") << "only digits reach the field";
    pressKey(keys::Return);
    // Leaving the field drops the refused text and its message together.
    frame();
    EXPECT_EQ(tool().baseField, "7");
    EXPECT_EQ(tool().baseRefusal, "");
    EXPECT_EQ(project().getDocString(exporter::patternBaseKey), "7");

    // A stored base the bank cannot hold (a hand-edited file) shows and exports as 0.
    project().setDocString(exporter::patternBaseKey, "99");
    // No init() is called: the frame alone makes the field follow the document, and 99 is past 63,
    // so it shows 0.
    frame();
    EXPECT_EQ(tool().baseField, "0");
}

// The bank of an 8x8 project holds 256 patterns, and the base follows it.
TEST_F(ExportWindow, TheBaseFollowsTheBankOfAnEightByEightProject)
{
    // The size has to be set before the base is typed, because the limit comes from the project's
    // sprites.
    ASSERT_TRUE(app->document.setSpriteSize(8));
    project().setDocString(exporter::patternBaseKey, "7");
    tool().init();
    frame();
    clickItem("Export to ASM/##Base");
    pressKey(keys::End);
    typeText("0");
    mouseAway();
    // The same edit that is refused above is stored here, since 70 lies within 0 to 255.
    EXPECT_EQ(project().getDocString(exporter::patternBaseKey), "70");
    EXPECT_EQ(tool().baseRefusal, "");
    // The field still has the focus, so this makes 700. The refusal keeps the 70 that was stored a
    // moment ago, not the 7 from the start.
    typeText("0");
    mouseAway();
    EXPECT_EQ(project().getDocString(exporter::patternBaseKey), "70") << "700 is past the last pattern, 255";
    EXPECT_NE(window_text::loggedFrame(*app).find("Base not taken: the pattern base is a number from 0 to 255"),
              std::string::npos);
}

}  // namespace

// A relative directory names a folder beside the project's file, wherever the
// program was started from; the window shows which.
TEST_F(ExportWindow, ARelativeDirectoryIsTakenFromTheProjectsFolder)
{
    TempDir dir;
    fs::create_directories(dir.path / "game" / "out");
    fs::create_directories(dir.path / "elsewhere");
    const fs::path projectFile = dir.path / "game" / "level.vedrak";
    // The save also gives the project its file name, and the folder of that name is what relative
    // directories start from.
    ASSERT_EQ(storage::save(project(), projectFile.string(), false).code(), 0);
    const fs::path previous = fs::current_path();
    fs::current_path(dir.path / "elsewhere");
    struct Case {
        const char* stored;
        fs::path expected;
    };
    // An empty directory means the same as ".", the project's own folder. "out/" leads to the
    // folder inside it.
    const Case cases[] = {{".", dir.path / "game"}, {"out/", dir.path / "game" / "out"}, {"", dir.path / "game"}};
    for (const Case& c : cases) {
        useDirectory(c.stored);
        // The probe is emptied first, so an item found afterwards was drawn in this frame and is
        // not left from an earlier one.
        ui_probe::clear();
        frame();
        EXPECT_TRUE(ui_probe::find("Export to ASM/target directory").has_value()) << c.stored;
        clickButton("Palettes ONLY");
        EXPECT_EQ(tool().doneFade[1], 1.0f) << c.stored << ": " << tool().errorText();
        EXPECT_TRUE(fs::exists(c.expected / "palettes.asm")) << c.stored;
        // The first and last cases write to the same folder. Without the removal, the last could
        // pass on the file of the first.
        fs::remove(c.expected / "palettes.asm");
        EXPECT_TRUE(fs::is_empty(dir.path / "elsewhere")) << c.stored;
        EXPECT_EQ(project().getDocString("exportDirectory"), c.stored) << "stored as it was";
    }
    fs::current_path(previous);
}

// An absolute directory, or any while the project has no file, is used as it is.
TEST_F(ExportWindow, AbsoluteDirectoriesAndProjectsWithoutAFileShowNoSecondPath)
{
    TempDir dir;
    useDirectory(dir.str() + "/");
    // The name alone decides, and this file need not exist. The stored directory is absolute, so
    // the project's folder plays no part in it.
    project().fileName = "/somewhere/else/level.vedrak";
    tool().init();
    ui_probe::clear();
    frame();
    EXPECT_FALSE(ui_probe::find("Export to ASM/target directory").has_value());
    // Without a file name there is no folder to start from, so even the relative "out/" has no
    // second path to show.
    project().fileName.clear();
    useDirectory("out/");
    ui_probe::clear();
    frame();
    EXPECT_FALSE(ui_probe::find("Export to ASM/target directory").has_value());
}

TEST_F(ExportWindow, TheDirectoryFieldTakesATypedPathAsOneStep)
{
    export_fixture::fill(project());
    TempDir dir;
    fs::create_directory(dir.path / "typed");
    const size_t steps = program->document.steps().undoCount();
    clickItem("Export to ASM/##Export Directory");
    // Selects the "." of a new project, so the typed path replaces it and is not added to it.
    setKey(keys::LeftCtrl, true);
    pressKey(keys::A);
    setKey(keys::LeftCtrl, false);
    const std::string typed = (dir.path / "typed").generic_string() + "/";
    // The path passes through many unfinished forms while it is typed, and none of them may become
    // an undo step of its own.
    typeText(typed.c_str());
    pressKey(keys::Return);
    frame();
    EXPECT_EQ(tool().exportDirectory, typed);
    EXPECT_EQ(project().getDocString("exportDirectory"), typed);
    EXPECT_EQ(program->document.steps().undoCount(), steps + 1) << "one step for the whole edit";
    EXPECT_EQ(program->document.undoName(), "Export Directory");
    clickButton("Sprites GFX");
    EXPECT_TRUE(fs::exists(dir.path / "typed" / "sprite_gfx.asm"));

    ASSERT_TRUE(program->document.undo());
    frame();
    // Undo takes the typed path back as a whole, and the field shows the new project's "." again
    // without a call to init().
    EXPECT_EQ(tool().exportDirectory, ".");
}
