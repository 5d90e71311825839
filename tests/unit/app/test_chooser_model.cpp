/*
 * Checks the logic of a file and folder chooser without drawing it: first the free functions that
 * filter, sort, extend and join names, then a Model driven through calls such as open, confirm,
 * enterFolder and goToPath. Tests that touch the disk use the TempTree fixture, whose fresh folder
 * is the base of their expected paths. A Model keeps its folder, listing, notice and result
 * between calls. It has to be closed before it can be opened again, and once finished it refuses
 * further names.
 */
#include <cstdlib>
#include <fstream>

#include <gtest/gtest.h>
#include <unistd.h>

#include "app/core/chooser_model.h"

namespace fs = std::filesystem;
using chooser::Entry;
using chooser::Model;

namespace {

// GoogleTest builds a new fixture object for each test, so root is a different empty folder each
// time and no test sees another's files.
class TempTree : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the six X characters in place and creates the folder, so the pattern
        // has to be a writable string that ends in them.
        std::string pattern = (fs::temp_directory_path() / "korvane-chooser-XXXXXX").string();
        // If this fails, the test body is skipped but TearDown still runs; root is then an empty
        // path and nothing is removed.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = fs::path(pattern);
    }
    void TearDown() override
    {
        // The overload taking an error_code reports trouble there instead of throwing, so a failed
        // cleanup does not fail the test.
        std::error_code error;
        fs::remove_all(root, error);
    }
    void touch(const std::string& name, const std::string& text = "x")
    {
        // The temporary stream closes at the end of the statement, so the file is on disk before
        // the next line lists the folder. Parent folders are not created: "maps/m.vedrak" needs
        // "maps" to exist first.
        std::ofstream(root / name) << text;
    }
    std::string at(const std::string& name) const { return (root / name).generic_string(); }

    fs::path root;
};

// A folder gets a trailing slash, so one comparison of string lists checks both the order and the
// kind of the entries.
std::vector<std::string> names(const std::vector<Entry>& entries)
{
    std::vector<std::string> out;
    for (const Entry& e : entries)
        out.push_back(e.isDirectory ? e.name + "/" : e.name);
    return out;
}

}  // namespace

TEST(ChooserFilter, MatchesTheEndOfTheNameWithoutCase)
{
    struct Case {
        const char* name;
        const char* filter;
        bool match;
    };
    // The filter is a suffix that includes its dot: "vedrak" fails for lack of the dot, and
    // "a.vedrak.bak" because the suffix is not at the end. A name that is nothing but the suffix
    // matches. An empty filter matches no file, rather than all of them.
    const Case cases[] = {
        {"level1.vedrak", ".vedrak", true},  {"LEVEL1.VEDRAK", ".vedrak", true}, {"a.VeDrAk", ".vedrak", true},
        {".vedrak", ".vedrak", true},        {"a.vedrak.bak", ".vedrak", false}, {"vedrak", ".vedrak", false},
        {"a.sprpat", ".vedrak", false},      {"a.sprpat", ".sprpat", true},      {"a.vedrak", "", false},
        {"", ".vedrak", false},              {"x.vedrakk", ".vedrak", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(chooser::matchesFilter(c.name, c.filter), c.match) << c.name << " / " << c.filter;
}

TEST(ChooserSort, FoldersFirstThenFilesByNameWithoutCase)
{
    // Every name that differs from another only in case comes before it in the
    // inputs, so only the byte-order tie-break puts "A.vedrak" first.
    const std::vector<std::string> expected = {"alpha/", "Beta/", "beta/", "Zeta/", "A.vedrak", "a.vedrak",
                                               "b.vedrak", "C.VEDRAK", "c.VEDRAK", "c.vedrak"};
    // Names equal apart from case fall back to byte order, where capitals come first: "C.VEDRAK",
    // then "c.VEDRAK" (C before c), then "c.vedrak" (V before v). Both inputs must end in the same
    // order, so the result cannot depend on the order in which a folder is read.
    const std::vector<std::vector<Entry>> inputs = {
        // reversed
        {{"c.VEDRAK", false}, {"C.VEDRAK", false}, {"c.vedrak", false}, {"b.vedrak", false}, {"a.vedrak", false},
         {"A.vedrak", false}, {"Zeta", true}, {"beta", true}, {"Beta", true}, {"alpha", true}},
        // shuffled
        {{"b.vedrak", false}, {"beta", true}, {"a.vedrak", false}, {"c.VEDRAK", false}, {"Zeta", true},
         {"c.vedrak", false}, {"A.vedrak", false}, {"alpha", true}, {"Beta", true}, {"C.VEDRAK", false}},
    };
    // Taken by value because sortEntries reorders its argument in place and inputs is const.
    for (std::vector<Entry> entries : inputs) {
        chooser::sortEntries(entries);
        EXPECT_EQ(names(entries), expected);
    }
}

TEST(ChooserExtension, AppendedOnlyWhenTheNameHasNone)
{
    struct Case {
        const char* typed;
        const char* filter;
        const char* result;
    };
    // Only the last part of the path decides: the dot in "dir.d" does not count as an extension,
    // and neither does the leading dot of ".hidden". A foreign extension such as ".v2" is kept, as
    // is a different case of the filter's own. Text that is empty or ends in a slash names no file
    // and stays unchanged.
    const Case cases[] = {
        {"level1", ".vedrak", "level1.vedrak"},
        {"level1.vedrak", ".vedrak", "level1.vedrak"},
        {"level1.VEDRAK", ".vedrak", "level1.VEDRAK"},
        {"level1.v2", ".vedrak", "level1.v2"},
        {"sub/level1", ".sprpat", "sub/level1.sprpat"},
        {"dir.d/level1", ".sprgfx", "dir.d/level1.sprgfx"},
        {".hidden", ".vedrak", ".hidden.vedrak"},
        {"sub/", ".vedrak", "sub/"},
        {"", ".vedrak", ""},
        {"level1", "", "level1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(chooser::withExtension(c.typed, c.filter), c.result) << c.typed;
}

TEST(ChooserPath, JoinsWithSlashAndNormalises)
{
    struct Case {
        const char* dir;
        const char* name;
        const char* result;
    };
    // An absolute name replaces the folder instead of being appended to it. The "." and ".." parts
    // are resolved, a trailing slash is dropped, and ".." at the root stays at the root.
    const Case cases[] = {
        {"/a/b", "c.vedrak", "/a/b/c.vedrak"},
        {"/a/b", "../c.vedrak", "/a/c.vedrak"},
        {"/a/b", "./d/./e", "/a/b/d/e"},
        {"/a/b", "sub/", "/a/b/sub"},
        {"/a", "/tmp/x.vedrak", "/tmp/x.vedrak"},
        {"/", "x.vedrak", "/x.vedrak"},
        {"/", "..", "/"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(chooser::pathText(chooser::joinPath(c.dir, c.name)), c.result) << c.dir << " + " << c.name;
}

TEST_F(TempTree, ListsFoldersThenMatchingFiles)
{
    fs::create_directory(root / "maps");
    fs::create_directory(root / "Assets");
    // A link to a folder must be listed as a folder, so that it can be entered like one.
    fs::create_directory_symlink(root / "maps", root / "linked");
    touch("b.vedrak");
    touch("A.vedrak");
    touch("notes.txt");
    touch("a.vedrak.bak");
    touch("patterns.sprpat");
    std::error_code error;
    EXPECT_EQ(names(chooser::listDirectory(root, ".vedrak", error)),
              (std::vector<std::string>{"Assets/", "linked/", "maps/", "A.vedrak", "b.vedrak"}));
    EXPECT_FALSE(error);
    EXPECT_EQ(names(chooser::listDirectory(root, ".sprpat", error)),
              (std::vector<std::string>{"Assets/", "linked/", "maps/", "patterns.sprpat"}));
    // With an empty filter listDirectory returns folders only. The Model of a folder chooser shows
    // files as well, which FolderChooserListsFilesThatCannotBeChosen checks.
    EXPECT_EQ(names(chooser::listDirectory(root, "", error)),
              (std::vector<std::string>{"Assets/", "linked/", "maps/"}));
}

TEST_F(TempTree, ListingAMissingFolderReportsAnError)
{
    std::error_code error;
    // An empty result alone would look like an empty folder; the error code is what tells the two
    // apart.
    EXPECT_TRUE(chooser::listDirectory(root / "gone", ".vedrak", error).empty());
    EXPECT_TRUE(error);
}

TEST_F(TempTree, StartsInTheNearestExistingFolder)
{
    fs::create_directory(root / "out");
    EXPECT_EQ(chooser::startDirectory(at("out")), root / "out");
    EXPECT_EQ(chooser::startDirectory(at("out") + "/"), root / "out");
    // Missing parts are dropped from the end until a folder exists: "out/missing/deeper", then
    // "out/missing", then "out". A path to a file, as below, gives the folder that holds it.
    EXPECT_EQ(chooser::startDirectory(at("out/missing/deeper")), root / "out");
    touch("file.vedrak");
    EXPECT_EQ(chooser::startDirectory(at("file.vedrak")), root);

    // Relative and empty starting paths resolve against the current directory, which belongs to
    // the whole process. It is put back at the end so that later tests do not run inside a folder
    // TearDown has removed; the checks in between are EXPECT, so a failing one still reaches that
    // line.
    const fs::path before = fs::current_path();
    fs::current_path(root / "out");
    EXPECT_EQ(chooser::startDirectory("."), root / "out");
    EXPECT_EQ(chooser::startDirectory(""), root / "out");
    EXPECT_EQ(chooser::startDirectory("missing"), root / "out");
    fs::current_path(before);
}

TEST_F(TempTree, OnlyOneChooserOpensAtATime)
{
    Model model;
    ASSERT_TRUE(model.open("OpenProject", "Load Project", ".vedrak", root.string(), chooser::flagModal));
    // The refused call must leave the first chooser untouched, so its key and folder are checked
    // afterwards. Only close makes room for the next one.
    EXPECT_FALSE(model.open("ChooseDir", "Choose Directory", "", "/", chooser::flagModal));
    EXPECT_EQ(model.key(), "OpenProject");
    EXPECT_EQ(model.directory(), root);
    model.close();
    EXPECT_FALSE(model.showing());
    EXPECT_TRUE(model.open("ChooseDir", "Choose Directory", "", "/", chooser::flagModal));
    EXPECT_EQ(model.key(), "ChooseDir");
}

TEST_F(TempTree, LoadChooserFinishesOnceWithTheTypedName)
{
    Model model;
    model.open("OpenProject", "Load Project", ".vedrak", root.string(), chooser::flagModal);
    // An empty name is refused without finishing, so the same chooser can still take a proper name
    // on the next call.
    EXPECT_EQ(model.confirm(""), Model::Confirm::Refused);
    EXPECT_FALSE(model.finished());
    // A load chooser does not require the file to exist; whoever uses the result has to deal with
    // a missing one.
    EXPECT_EQ(model.confirm("missing.vedrak"), Model::Confirm::Finished);
    EXPECT_TRUE(model.ok());
    EXPECT_EQ(model.filePathName(), at("missing.vedrak"));
    EXPECT_EQ(model.currentPath(), root.generic_string());
    EXPECT_EQ(model.confirm("other"), Model::Confirm::Refused);  // finished: nothing more happens
    EXPECT_EQ(model.filePathName(), at("missing.vedrak"));
}

// A name typed without extension is taken as it is when a file (or a link) of
// exactly that name exists; otherwise the filter's extension is added.
TEST_F(TempTree, LoadChooserAddsTheExtensionOnlyWhenNoFileHasTheTypedName)
{
    // Both "level1" and "level1.vedrak" exist, so the first case shows that the exact name wins
    // over the one with the extension added.
    touch("level1");
    touch("level1.vedrak");
    touch("level2.vedrak");
    fs::create_directory(root / "sub");
    // The link's target does not exist. A check that followed links would find nothing and turn
    // "dangling" into "dangling.vedrak".
    fs::create_symlink(root / "nowhere", root / "dangling");
    struct Case {
        const char* typed;
        const char* chosen;
    };
    const Case cases[] = {
        {"level1", "level1"},              // that very file exists
        {"level2", "level2.vedrak"},       // only with the extension
        {"level3", "level3.vedrak"},       // neither exists: the extension is added
        {"level3.v2", "level3.v2"},        // an extension of its own
        {"sub/level4", "sub/level4.vedrak"},
        {"dangling", "dangling"},          // a link is something of that name
    };
    // A finished Model refuses further names, so each case needs its own.
    for (const Case& c : cases) {
        Model model;
        model.open("OpenProject", "Load Project", ".vedrak", root.string(), chooser::flagModal);
        EXPECT_EQ(model.confirm(c.typed), Model::Confirm::Finished) << c.typed;
        EXPECT_EQ(model.filePathName(), at(c.chosen)) << c.typed;
    }
}

TEST_F(TempTree, SaveChooserAppendsTheExtensionAndAsksBeforeReplacing)
{
    touch("level1.vedrak");
    Model model;
    model.open("SaveProject", "Save Project", ".vedrak", root.string(), chooser::flagModal | chooser::flagConfirmOverwrite);
    EXPECT_TRUE(model.saveMode());
    // The extension is added before the check for an existing file: "level1" becomes
    // "level1.vedrak", which exists. The Model then waits, unfinished, for acceptOverwrite or
    // rejectOverwrite; after a rejection another name can be confirmed.
    EXPECT_EQ(model.confirm("level1"), Model::Confirm::AskOverwrite);
    EXPECT_EQ(model.overwriteTarget(), root / "level1.vedrak");
    model.rejectOverwrite();
    EXPECT_FALSE(model.finished());
    EXPECT_EQ(model.confirm("level1.vedrak"), Model::Confirm::AskOverwrite);
    model.acceptOverwrite();
    EXPECT_TRUE(model.finished());
    EXPECT_TRUE(model.ok());
    EXPECT_EQ(model.filePathName(), at("level1.vedrak"));

    // The same Model is used again, so it has to be closed before open. No "level2.vedrak" exists,
    // so this time confirm finishes without asking.
    model.close();
    model.open("SaveProject", "Save Project", ".vedrak", root.string(), chooser::flagModal | chooser::flagConfirmOverwrite);
    EXPECT_EQ(model.confirm("level2"), Model::Confirm::Finished);
    EXPECT_EQ(model.filePathName(), at("level2.vedrak"));
}

TEST_F(TempTree, LoadChooserNeverAsksAboutExistingFiles)
{
    touch("level1.vedrak");
    Model model;
    model.open("OpenProject", "Load Project", ".vedrak", root.string(), chooser::flagModal);
    // The same existing file makes a save chooser ask; without flagConfirmOverwrite confirm
    // finishes at once.
    EXPECT_EQ(model.confirm("level1.vedrak"), Model::Confirm::Finished);
    EXPECT_EQ(model.filePathName(), at("level1.vedrak"));
}

TEST_F(TempTree, TypingAFolderNameEntersIt)
{
    fs::create_directory(root / "maps");
    touch("maps/m.vedrak");
    Model model;
    model.open("SaveProject", "Save Project", ".vedrak", root.string(), chooser::flagModal | chooser::flagConfirmOverwrite);
    // An existing folder of the typed name is entered even in a save chooser, instead of
    // "maps.vedrak" being chosen. The listing must follow, so entries now holds the folder's only
    // file.
    EXPECT_EQ(model.confirm("maps"), Model::Confirm::EnteredFolder);
    EXPECT_EQ(model.directory(), root / "maps");
    EXPECT_EQ(names(model.entries()), (std::vector<std::string>{"m.vedrak"}));
    // The name is resolved against the shown folder: "../top" typed in "maps" becomes "top.vedrak"
    // in root. currentPath then reports the folder of the chosen file, not the one that was on
    // show.
    EXPECT_EQ(model.confirm("../top"), Model::Confirm::Finished);
    EXPECT_EQ(model.filePathName(), at("top.vedrak"));
    EXPECT_EQ(model.currentPath(), root.generic_string());
}

TEST_F(TempTree, WalksUpAndIntoFolders)
{
    fs::create_directories(root / "a" / "b");
    Model model;
    model.open("OpenProject", "Load Project", ".vedrak", (root / "a").string(), chooser::flagModal);
    model.enterFolder("b");
    EXPECT_EQ(model.directory(), root / "a" / "b");
    // A folder that does not exist leaves the Model where it was, so the two goUp calls below
    // start from "a/b" and end in root.
    model.enterFolder("nothing-here");
    EXPECT_EQ(model.directory(), root / "a" / "b");
    model.goUp();
    model.goUp();
    EXPECT_EQ(model.directory(), root);

    model.close();
    model.open("OpenProject", "Load Project", ".vedrak", "/", chooser::flagModal);
    // The root has no parent, so going up from it changes nothing.
    model.goUp();
    EXPECT_EQ(model.directory(), fs::path("/"));
}

TEST_F(TempTree, DirectoryChooserPicksTheShownFolder)
{
    fs::create_directory(root / "out");
    Model model;
    model.open("ChooseDir", "Choose Directory to export ASM Data", "", root.string(), chooser::flagModal);
    EXPECT_TRUE(model.directoryMode());
    model.enterFolder("out");
    // A folder chooser takes the folder on show and ignores the typed text. Both path getters then
    // return that same folder.
    EXPECT_EQ(model.confirm("ignored"), Model::Confirm::Finished);
    EXPECT_EQ(model.currentPath(), at("out"));
    EXPECT_EQ(model.filePathName(), at("out"));
}

TEST_F(TempTree, CancelFinishesWithoutAChoice)
{
    Model model;
    model.open("OpenProject", "Load Project", ".vedrak", root.string(), chooser::flagModal);
    model.cancel();
    // Cancelling counts as finished, so a caller must also check ok before using the path, which
    // is empty here.
    EXPECT_TRUE(model.finished());
    EXPECT_FALSE(model.ok());
    EXPECT_EQ(model.filePathName(), "");
    EXPECT_EQ(model.confirm("x"), Model::Confirm::Refused);
}

// A folder removed while the chooser shows it: a click on it leaves the
// chooser where it is and takes the stale entry out of the listing.
TEST_F(TempTree, FolderRemovedWhileShownLeavesTheListing)
{
    fs::create_directories(root / "gone");
    fs::create_directories(root / "kept");
    Model model;
    model.open("OpenProject", "Load Project", ".vedrak", root.string(), chooser::flagModal);
    ASSERT_EQ(names(model.entries()), (std::vector<std::string>{"gone/", "kept/"}));
    fs::remove(root / "gone");
    // Taken after the folder is removed from disk but before the click, so the changed number
    // below comes from enterFolder reading the listing again.
    const unsigned generation = model.generation();
    model.enterFolder("gone");
    EXPECT_EQ(model.directory(), root);
    EXPECT_EQ(names(model.entries()), (std::vector<std::string>{"kept/"}));
    EXPECT_NE(model.generation(), generation);
    // The folder on show could still be read; only the entry in it was gone, so this is not a
    // failed listing.
    EXPECT_FALSE(model.listFailed());
}

TEST(ChooserSort, HiddenEntriesComeAfterTheOthers)
{
    // The leading dot is compared before the kind of entry: ".config/" comes after "b.vedrak"
    // although it is a folder. Within the hidden group folders again precede files.
    std::vector<Entry> entries = {
        {".git", true}, {"b.vedrak", false}, {".a.vedrak", false}, {"maps", true}, {".config", true}, {"a.vedrak", false},
    };
    chooser::sortEntries(entries);
    EXPECT_EQ(names(entries),
              (std::vector<std::string>{"maps/", "a.vedrak", "b.vedrak", ".config/", ".git/", ".a.vedrak"}));
}

TEST_F(TempTree, HiddenEntriesShowOnlyOnRequestAndLast)
{
    fs::create_directory(root / ".git");
    fs::create_directory(root / "maps");
    touch(".old.vedrak");
    touch("level.vedrak");
    Model model;
    model.open("OpenProject", "Load Project", ".vedrak", root.string(), chooser::flagModal);
    EXPECT_FALSE(model.showHidden());
    EXPECT_EQ(names(model.entries()), (std::vector<std::string>{"maps/", "level.vedrak"}));
    const unsigned generation = model.generation();
    model.setShowHidden(true);
    // The generation changes along with the listing, so code that remembers the number can tell
    // that entries it read earlier are out of date.
    EXPECT_NE(model.generation(), generation);
    EXPECT_EQ(names(model.entries()), (std::vector<std::string>{"maps/", "level.vedrak", ".git/", ".old.vedrak"}));

    // The choice carries over to the next chooser; a hidden name can always be typed.
    model.close();
    model.open("OpenProject", "Load Project", ".vedrak", root.string(), chooser::flagModal);
    EXPECT_TRUE(model.showHidden());
    model.setShowHidden(false);
    EXPECT_EQ(names(model.entries()), (std::vector<std::string>{"maps/", "level.vedrak"}));
    // Hidden entries are switched off again at this point, so ".git" is not in the listing, yet
    // typing it still enters the folder.
    EXPECT_EQ(model.confirm(".git"), Model::Confirm::EnteredFolder);
    EXPECT_EQ(model.directory(), root / ".git");
}

TEST_F(TempTree, FolderChooserListsFilesThatCannotBeChosen)
{
    fs::create_directory(root / "out");
    touch("palettes.asm");
    touch("notes.txt");
    Model model;
    model.open("ChooseDir", "Choose Directory to export ASM Data", "", root.string(), chooser::flagModal);
    // Files appear here although the filter is empty, but only to show what the folder holds:
    // selectable accepts the folder and refuses both files.
    EXPECT_EQ(names(model.entries()), (std::vector<std::string>{"out/", "notes.txt", "palettes.asm"}));
    EXPECT_TRUE(model.selectable(model.entries()[0]));
    EXPECT_FALSE(model.selectable(model.entries()[1]));
    EXPECT_FALSE(model.selectable(model.entries()[2]));

    model.close();
    model.open("OpenProject", "Load Project", ".asm", root.string(), chooser::flagModal);
    // Index 1 is "palettes.asm": the folder "out" comes first, and the filter leaves out
    // "notes.txt".
    EXPECT_TRUE(model.selectable(model.entries()[1])) << "a file chooser's files can be chosen";
}

TEST(ChooserHome, TildeStandsForTheHomeFolder)
{
    const char* saved = std::getenv("HOME");
    // Copied because setenv may invalidate the text getenv points to. Afterwards the old pointer
    // is only compared with null, to tell an unset HOME from an empty one when restoring it.
    const std::string previous = saved != nullptr ? saved : "";
    setenv("HOME", "/home/ada", 1);
    EXPECT_EQ(chooser::expandHome("~"), "/home/ada");
    EXPECT_EQ(chooser::expandHome("~/games/x.vedrak"), "/home/ada/games/x.vedrak");
    // The tilde is replaced only when it stands alone or directly before a slash at the start.
    // Another user's "~ada" and a tilde further along stay as typed.
    EXPECT_EQ(chooser::expandHome("~ada/x"), "~ada/x");
    EXPECT_EQ(chooser::expandHome("a~/x"), "a~/x");
    EXPECT_EQ(chooser::expandHome(""), "");
    if (saved != nullptr)
        setenv("HOME", previous.c_str(), 1);
    else
        unsetenv("HOME");
}

// The path field: a folder is shown, a file's whole path is chosen as if its
// name were typed in its folder, a path into no folder says so.
TEST_F(TempTree, TypedPathGoesToAFolderOrChoosesAFile)
{
    fs::create_directories(root / "games" / "maps");
    touch("games/hero.vedrak");
    struct Case {
        const char* chooserFilter;
        int flags;
        std::string typed;
        Model::Confirm result;
        std::string directory;  // shown afterwards
        std::string chosen;     // after Finished, or the target asked about
    };
    const int load = chooser::flagModal, save = chooser::flagModal | chooser::flagConfirmOverwrite;
    // Relative paths start from the folder on show, which is root. "games/hero" names no existing
    // file, so it gets the extension and finds "hero.vedrak": the load chooser finishes, the save
    // chooser asks. "nowhere/new" fails because its parent folder is missing. In the last row the
    // path exists but is a file, which a folder chooser cannot enter.
    const Case cases[] = {
        {".vedrak", load, at("games"), Model::Confirm::EnteredFolder, at("games"), ""},
        {".vedrak", load, "games/maps/", Model::Confirm::EnteredFolder, at("games/maps"), ""},
        {".vedrak", load, at("games/hero.vedrak"), Model::Confirm::Finished, at("games"), at("games/hero.vedrak")},
        {".vedrak", load, at("games/hero"), Model::Confirm::Finished, at("games"), at("games/hero.vedrak")},
        {".vedrak", save, "games/hero", Model::Confirm::AskOverwrite, at("games"), at("games/hero.vedrak")},
        {".vedrak", save, "games/maps/new", Model::Confirm::Finished, at("games/maps"), at("games/maps/new.vedrak")},
        {".vedrak", save, "nowhere/new", Model::Confirm::NoSuchFolder, root.generic_string(), ""},
        {"", load, "games/maps", Model::Confirm::EnteredFolder, at("games/maps"), ""},
        {"", load, "games/hero.vedrak", Model::Confirm::NoSuchFolder, root.generic_string(), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Model model;
        model.open("Key", "Title", c.chooserFilter, root.string(), c.flags);
        // Starts with text in it, so that the check for an empty name after entering a folder
        // proves goToPath cleared it.
        std::string name = "before";
        EXPECT_EQ(model.goToPath(c.typed, name), c.result);
        EXPECT_EQ(chooser::pathText(model.directory()), c.directory);
        if (c.result == Model::Confirm::Finished) {
            EXPECT_EQ(model.filePathName(), c.chosen);
        }
        if (c.result == Model::Confirm::AskOverwrite) {
            EXPECT_EQ(chooser::pathText(model.overwriteTarget()), c.chosen);
        }
        if (c.result == Model::Confirm::NoSuchFolder) {
            // A path that leads nowhere keeps the old folder on show, explains itself in the
            // notice and leaves the chooser open for another try.
            EXPECT_NE(model.notice().find("There is no folder"), std::string::npos) << model.notice();
            EXPECT_FALSE(model.finished());
        } else {
            EXPECT_EQ(model.notice(), "");
        }
        if (c.result == Model::Confirm::EnteredFolder) {
            EXPECT_EQ(name, "") << "the file-name field is cleared";
        }
    }
}

TEST_F(TempTree, SavingOverAFolderIsRefusedWithAReason)
{
    fs::create_directory(root / "level.vedrak");
    Model model;
    model.open("SaveProject", "Save Project", ".vedrak", root.string(), chooser::flagModal | chooser::flagConfirmOverwrite);
    // "level" itself does not exist, but "level.vedrak" does, as a folder. A folder cannot be
    // replaced by a file, so confirm refuses instead of asking about overwriting.
    EXPECT_EQ(model.confirm("level"), Model::Confirm::Refused);
    EXPECT_EQ(model.notice(), at("level.vedrak") + " is a folder.");
    EXPECT_FALSE(model.finished());
    EXPECT_EQ(model.confirm("other"), Model::Confirm::Finished);
    // The next accepted name clears the old reason, so a stale message does not stay on show.
    EXPECT_EQ(model.notice(), "");
}
