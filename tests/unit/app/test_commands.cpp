// The table of commands and the way of a command through its question and
// its chooser, against a host that records what it is asked to do.
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/core/commands.h"
#include "app/core/keys.h"

namespace {

// Records what commands do instead of doing it: each action call adds one line of text to calls,
// so a test can compare both order and arguments. A test sets isUnsaved, fileName and
// refuseChooser to steer the CommandFlow built on the host, and may change them between runs. A
// command goes from run to answer if it asks, then to chosen and chooserClosed if it needs a path,
// and ends in one of the recorded actions. The table tests walk commandTable() without a host, and
// the KeyTaps test feeds key presses against the same rows.
struct FakeHost : CommandHost {
    bool isUnsaved = false;
    std::string fileName;
    bool refuseChooser = false;
    std::vector<std::string> calls;
    ChooserSetup lastChooser;
    std::string lastStart;

    bool unsaved() const override { return isUnsaved; }
    std::string projectFileName() const override { return fileName; }
    void ask(const std::string& question) override { calls.push_back("ask " + question); }
    // The call is recorded before the answer is given, so a refused chooser also leaves its line
    // in calls. Only the key goes into that line; the setup and the start path are kept apart for
    // closer checks.
    bool openChooser(const ChooserSetup& setup, const std::string& startPath) override
    {
        calls.push_back(std::string("chooser ") + setup.key);
        lastChooser = setup;
        lastStart = startPath;
        return !refuseChooser;
    }
    void newProject() override { calls.push_back("new"); }
    void openProject(const std::string& path) override { calls.push_back("open " + path); }
    void saveProject(const std::string& path) override { calls.push_back("save " + path); }
    // The kind is written as its number, so expected texts depend on the values of PartKind: 1 for
    // patterns and 2 for GFX. Renumbering the enum breaks the expectations of the partial loads
    // and saves.
    void savePart(const std::string& path, PartKind kind) override
    {
        calls.push_back("save part " + std::to_string(int(kind)) + " " + path);
    }
    void loadPart(const std::string& path, PartKind kind) override
    {
        calls.push_back("load part " + std::to_string(int(kind)) + " " + path);
    }
    void importImage(const std::string& path) override { calls.push_back("import " + path); }
    void quit() override { calls.push_back("quit"); }
    void undo() override { calls.push_back("undo"); }
    void redo() override { calls.push_back("redo"); }
    // The index counts from 0, so Tool3 is recorded as "tool 2".
    void openTool(size_t index) override { calls.push_back("tool " + std::to_string(index)); }
    void openExport() override { calls.push_back("export"); }
    void openPalettes() override { calls.push_back("palettes"); }
};

using Calls = std::vector<std::string>;

}  // namespace

TEST(CommandTable, RowsAreInIdOrderAndEachIdHasOneRow)
{
    // Ids count from 1 without gaps. The counter moves once per row, so a missing, repeated or
    // misplaced row fails from that point on.
    int expected = 1;
    for (const CommandRow& row : commandTable())
        EXPECT_EQ(int(row.id), expected++);
    // After the loop expected is one past the last row's id. PlayPause must therefore stay the
    // last id; adding one behind it means changing this line too.
    EXPECT_EQ(expected - 1, int(CommandId::PlayPause)) << "every id but None has its row";
    // An id without a row, even one far outside the enum such as 999, gives a row with id None and
    // no action, so callers can look up any id without checking it first.
    EXPECT_EQ(commandRow(CommandId::None).id, CommandId::None);
    EXPECT_EQ(commandRow(CommandId(999)).id, CommandId::None);
    EXPECT_EQ(commandRow(CommandId(999)).act, nullptr);
}

// One press must never mean two commands, whatever the rows' scopes.
TEST(CommandTable, NoTwoRowsShareAKey)
{
    // The chords of all rows go into one flat list, so the two chords of a single row are compared
    // with each other as well.
    std::vector<std::pair<CommandId, Chord>> chords;
    for (const CommandRow& row : commandTable())
        for (const Chord& chord : row.keys)
            if (chord.exists())
                chords.push_back({row.id, chord});
    for (size_t i = 0; i < chords.size(); ++i)
        for (size_t j = i + 1; j < chords.size(); ++j)
            EXPECT_FALSE(chords[i].second.overlaps(chords[j].second))
                << chordText(chords[i].second) << " of " << int(chords[i].first) << " and "
                << chordText(chords[j].second) << " of " << int(chords[j].first);
}

TEST(CommandTable, ChordsThatDifferInAModifierDoNotOverlap)
{
    // The function keys have consecutive codes, so F1 + 3 is F4. The last field is Alt: Up in one
    // chord and Down in the other means no press can match both.
    const Chord f4{keys::F1 + 3, Mod::Any, Mod::Any, Mod::Up};
    const Chord altF4{keys::F1 + 3, Mod::Any, Mod::Any, Mod::Down};
    // Modifiers left out count as Any, so this chord meets both F4 chords above.
    const Chord anyF4{keys::F1 + 3};
    EXPECT_FALSE(f4.overlaps(altF4));
    EXPECT_TRUE(anyF4.overlaps(altF4));
    EXPECT_TRUE(anyF4.overlaps(f4));
    EXPECT_FALSE(anyF4.overlaps(Chord{keys::F1 + 4}));
    // A chord without a key overlaps nothing. Unused second chords in the table rely on this kind
    // of emptiness, which exists() reports.
    EXPECT_FALSE(anyF4.overlaps(Chord{}));
}

// The texts the menu has always shown.
TEST(CommandTable, ShortcutTextsAreTheMenusTexts)
{
    EXPECT_STREQ(shortcutText(CommandId::NewProject), "");
    EXPECT_STREQ(shortcutText(CommandId::OpenProject), "Ctrl+O");
    EXPECT_STREQ(shortcutText(CommandId::SaveProject), "Ctrl+S");
    EXPECT_STREQ(shortcutText(CommandId::SaveProjectAs), "Ctrl+Shift+S");
    EXPECT_STREQ(shortcutText(CommandId::ImportImage), "");
    EXPECT_STREQ(shortcutText(CommandId::Quit), "Alt+F4");
    EXPECT_STREQ(shortcutText(CommandId::Undo), "Ctrl+Z");
    EXPECT_STREQ(shortcutText(CommandId::Redo), "Ctrl+Y");
    // shortcutText gives only a row's first chord, so the second one has to be read from the row
    // itself.
    EXPECT_EQ(chordText(commandRow(CommandId::Redo).keys[1]), "Ctrl+Shift+Z");
    for (int i = 0; i < keyedToolCount; ++i)
        EXPECT_EQ(shortcutText(toolCommand(size_t(i))), std::string("F").append(std::to_string(i + 1)));
    // One past the last keyed tool gives None rather than a neighbouring command, and its text is
    // an empty string, not a null pointer.
    EXPECT_EQ(toolCommand(size_t(keyedToolCount)), CommandId::None);
    EXPECT_STREQ(shortcutText(toolCommand(size_t(keyedToolCount))), "");
    EXPECT_STREQ(shortcutText(CommandId::None), "");
}

TEST(CommandTable, TheProjectMenuIsItsRowsInOrder)
{
    std::vector<std::string> items;
    // A separator is written as a "-- " prefix, so one comparison covers labels, order and
    // separators. The menu follows the table's order: moving a row there moves the item.
    for (const CommandRow& row : commandTable())
        if (row.menu == MenuName::Project)
            items.push_back(std::string(row.separatorBefore ? "-- " : "") + row.label);
    EXPECT_EQ(items, (std::vector<std::string>{"New", "Open", "-- Save", "Save Project As...", "-- Import Image",
                                                "-- Quit"}));
}

// Every row does something, and a way leads to it: a menu item, a key, or
// (for the rows without either) a request the sprite editor's buttons leave.
TEST(CommandTable, EveryRowHasAnActionAndAWayToIt)
{
    // These rows have neither a menu item nor a key. One that gains either must leave this set,
    // and a new row without both must join it.
    const std::set<CommandId> requestedOnly = {CommandId::SavePatterns, CommandId::LoadPatterns, CommandId::SaveGfx,
                                               CommandId::LoadGfx,      CommandId::OpenExport,   CommandId::OpenPalettes};
    for (const CommandRow& row : commandTable()) {
        const bool keyed = row.keys[0].exists();
        // A row has a first chord exactly when it has a KeyAct; one without the other fails.
        EXPECT_EQ(keyed, row.keyAct != KeyAct::None) << int(row.id);
        EXPECT_FALSE(!keyed && row.keys[1].exists()) << int(row.id) << ": the menu shows the first chord";
        // Press rows carry no action of their own and no menu item, so the checks below, which
        // demand an action, are skipped for them.
        if (row.keyAct == KeyAct::Press) {
            EXPECT_EQ(row.act, nullptr) << int(row.id) << ": the window with the keyboard acts";
            EXPECT_EQ(row.menu, MenuName::None);
            continue;
        }
        EXPECT_NE(row.act, nullptr) << int(row.id);
        const bool reachable = row.menu != MenuName::None || keyed;
        // Two flags that must differ: a row is either reachable by menu or key, or listed as
        // requested only. Being both fails just as being neither does.
        EXPECT_NE(reachable, requestedOnly.count(row.id) == 1) << int(row.id);
        if (row.menu == MenuName::Project || row.menu == MenuName::Edit) {
            EXPECT_STRNE(row.label, "") << int(row.id);
        }
    }
}

TEST(CommandTable, EveryChooserIsCompleteAndHasItsOwnKey)
{
    std::set<std::string> keys;
    for (const CommandRow& row : commandTable()) {
        if (row.choose == Choose::Never) {
            EXPECT_STREQ(row.chooser.key, "") << int(row.id);
            continue;
        }
        EXPECT_STRNE(row.chooser.title, "") << int(row.id);
        // An empty filter fails here too, since its first character is then the terminating zero.
        EXPECT_EQ(row.chooser.filter[0], '.') << int(row.id);
        // insert reports false for a key already in the set, which catches two choosers sharing
        // one.
        EXPECT_TRUE(keys.insert(row.chooser.key).second) << row.chooser.key;
    }
    // The number of rows with a chooser; it has to follow when such a row is added or removed.
    EXPECT_EQ(keys.size(), 8u);
}

TEST(CommandTable, EveryQuestionHasItsText)
{
    // Both sides are flags, so this fails for a question without text and equally for a text on a
    // row that never asks.
    for (const CommandRow& row : commandTable())
        EXPECT_EQ(row.ask == Ask::Never, std::string(row.question).empty()) << int(row.id);
}

TEST(CommandFlow, NewAsksOnlyWithUnsavedData)
{
    FakeHost host;
    CommandFlow flow(host);
    flow.run(CommandId::NewProject);
    EXPECT_EQ(host.calls, Calls{"new"});
    EXPECT_FALSE(flow.confirmPending);

    host.calls.clear();
    // The flow looks at the host's state at each run, so a change made after its construction
    // counts.
    host.isUnsaved = true;
    flow.run(CommandId::NewProject);
    EXPECT_EQ(host.calls, Calls{"ask Current data will be destroyed!"});
    EXPECT_TRUE(flow.confirmPending);
    EXPECT_EQ(flow.confirmAction, CommandId::NewProject);
    flow.answer(false);
    EXPECT_EQ(host.calls.size(), 1u) << "Cancel does nothing";
    EXPECT_TRUE(flow.confirmPending) << "as before: the question stays the last one asked";
    // Cancel left the question pending, so a later yes still carries out NewProject. Only this
    // answer clears confirmPending.
    flow.answer(true);
    EXPECT_EQ(host.calls.back(), "new");
    EXPECT_FALSE(flow.confirmPending);
}

TEST(CommandFlow, QuitAsksWithTheQuitText)
{
    FakeHost host;
    host.isUnsaved = true;
    CommandFlow flow(host);
    flow.run(CommandId::Quit);
    EXPECT_EQ(host.calls, Calls{std::string("ask ") + quitConfirmationText});
    flow.answer(true);
    EXPECT_EQ(host.calls.back(), "quit");
}

TEST(CommandFlow, OpenAsksThenChoosesThenOpens)
{
    FakeHost host;
    host.isUnsaved = true;
    CommandFlow flow(host);
    flow.run(CommandId::OpenProject);
    EXPECT_EQ(flow.confirmAction, CommandId::OpenProject);
    EXPECT_FALSE(flow.chooserOpen) << "no chooser before the answer";
    // The yes does not open the project yet: this command still needs a path, so it goes on to the
    // chooser.
    flow.answer(true);
    EXPECT_TRUE(flow.chooserOpen);
    EXPECT_EQ(flow.chooserKind, CommandId::OpenProject);
    EXPECT_STREQ(host.lastChooser.title, "Load Project");
    EXPECT_FALSE(host.lastChooser.askOverwrite);
    // With no project file name the chooser starts in the working folder.
    EXPECT_EQ(host.lastStart, ".");
    // The path alone does not say which command it is for, and chooserClosed sets chooserKind back
    // to None, so chosen has to come first.
    flow.chosen("/tmp/a.vedrak");
    flow.chooserClosed();
    EXPECT_EQ(host.calls.back(), "open /tmp/a.vedrak");
    EXPECT_FALSE(flow.chooserOpen);
    EXPECT_EQ(flow.chooserKind, CommandId::None);
}

TEST(CommandFlow, SaveChoosesOnlyWithoutAFileName)
{
    FakeHost host;
    CommandFlow flow(host);
    flow.run(CommandId::SaveProject);
    EXPECT_EQ(flow.chooserKind, CommandId::SaveProject);
    EXPECT_TRUE(host.lastChooser.askOverwrite);
    flow.chooserClosed();  // cancelled: nothing saved
    EXPECT_EQ(host.calls, Calls{"chooser SaveProject"});

    // With a file name known, the same command saves straight to it and leaves chooserOpen false.
    host.fileName = "/p/level.vedrak";
    flow.run(CommandId::SaveProject);
    EXPECT_EQ(host.calls.back(), "save /p/level.vedrak");
    EXPECT_FALSE(flow.chooserOpen);

    flow.run(CommandId::SaveProjectAs);
    EXPECT_EQ(flow.chooserKind, CommandId::SaveProjectAs);
    EXPECT_EQ(host.lastStart, "/p/level.vedrak") << "Save As starts beside the project's file";
}

TEST(CommandFlow, ARefusedOrSecondChooserIsNotRecorded)
{
    FakeHost host;
    // If a refused chooser were recorded as open, the flow would wait for one that never shows and
    // turn down later choosers. The second ImportImage below proves it does not.
    host.refuseChooser = true;
    CommandFlow flow(host);
    flow.run(CommandId::ImportImage);
    EXPECT_FALSE(flow.chooserOpen);
    EXPECT_EQ(flow.chooserKind, CommandId::None);

    host.refuseChooser = false;
    flow.run(CommandId::ImportImage);
    EXPECT_EQ(flow.chooserKind, CommandId::ImportImage);
    const size_t before = host.calls.size();
    flow.run(CommandId::SaveGfx);
    EXPECT_EQ(host.calls.size(), before) << "a chooser shows: no second one is asked for";
    EXPECT_EQ(flow.chooserKind, CommandId::ImportImage);
    // The path goes to the command that opened the chooser, not to the SaveGfx that was turned
    // away.
    flow.chosen("pic.png");
    EXPECT_EQ(host.calls.back(), "import pic.png");
}

TEST(CommandFlow, PartialLoadsAlwaysAskAndSavesNever)
{
    FakeHost host;
    CommandFlow flow(host);
    // The host has nothing unsaved here, yet the question comes: for partial loads it does not
    // depend on unsaved().
    flow.run(CommandId::LoadPatterns);
    EXPECT_EQ(host.calls, Calls{"ask Current Sprite PATTERNS data\nwill be destroyed!"});
    flow.answer(true);
    EXPECT_EQ(flow.chooserKind, CommandId::LoadPatterns);
    flow.chosen("bank.sprpat");
    flow.chooserClosed();
    EXPECT_EQ(host.calls.back(), "load part 1 bank.sprpat");

    flow.run(CommandId::LoadGfx);
    EXPECT_EQ(host.calls.back(), "ask Current Sprite GFX data\nwill be destroyed!");
    // The GFX question is left unanswered on purpose. The save that follows goes straight to its
    // chooser, so a pending question does not block other commands.
    host.calls.clear();
    flow.run(CommandId::SaveGfx);
    EXPECT_EQ(host.calls, Calls{"chooser SaveSpriteGFX"});
    flow.chosen("ships.sprgfx");
    EXPECT_EQ(host.calls.back(), "save part 2 ships.sprgfx");
}

TEST(CommandFlow, WindowsAndStepsActAtOnce)
{
    FakeHost host;
    // Unsaved data is set to show that none of these commands asks about it.
    host.isUnsaved = true;
    CommandFlow flow(host);
    flow.run(CommandId::Tool3);
    flow.run(CommandId::OpenExport);
    flow.run(CommandId::OpenPalettes);
    flow.run(CommandId::Undo);
    flow.run(CommandId::Redo);
    flow.run(CommandId::None);
    flow.run(CommandId::PlayPause);  // the Animations window's own
    EXPECT_EQ(host.calls, (Calls{"tool 2", "export", "palettes", "undo", "redo"}));
}

TEST(CommandRequests, TheFirstRequestWins)
{
    // None marks the slot as free. A request that finds it taken is dropped, not queued.
    CommandId slot = CommandId::None;
    requestPendingAction(slot, CommandId::OpenExport);
    requestPendingAction(slot, CommandId::OpenPalettes);
    EXPECT_EQ(slot, CommandId::OpenExport);
}

// The platform layer records each key that went down; the modifiers decide
// which chord it was, as the held keys do.
TEST(KeyTaps, AKeyDownCountsForTheChordsItMatches)
{
    // Checks one press against every chord of every row, so it proves both that the wanted command
    // is hit and that no other is. With None as the id no row can match, and the press must hit
    // nothing.
    auto only = [](int key, KeyMods mods, CommandId id, size_t chord) {
        KeyTaps taps;
        taps.record(key, mods);
        for (const CommandRow& row : commandTable())
            for (size_t c = 0; c < chordsPerCommand; ++c)
                EXPECT_EQ(taps.tapped(row.id, c), row.id == id && c == chord)
                    << "key " << key << " row " << int(row.id) << " chord " << c;
    };
    only(keys::O, {.ctrl = true}, CommandId::OpenProject, 0);
    // Ctrl+O leaves Shift and Alt open, while Ctrl+S and Ctrl+Shift+S below are told apart by
    // Shift alone.
    only(keys::O, {.ctrl = true, .shift = true, .alt = true}, CommandId::OpenProject, 0);
    only(keys::S, {.ctrl = true}, CommandId::SaveProject, 0);
    only(keys::S, {.ctrl = true, .shift = true}, CommandId::SaveProjectAs, 0);
    only(keys::Z, {.ctrl = true}, CommandId::Undo, 0);
    only(keys::Z, {.ctrl = true, .shift = true}, CommandId::Redo, 1);
    // Ctrl+Y ignores Shift, so this is Redo's first chord; Ctrl+Shift+Z above is its second, index
    // 1.
    only(keys::Y, {.ctrl = true, .shift = true}, CommandId::Redo, 0);
    only(keys::F1, {}, CommandId::Tool1, 0);
    // F11 opens the eleventh tool whatever Ctrl does, but the next line shows that Alt keeps a
    // function key from opening its tool.
    only(keys::F1 + 10, {.ctrl = true}, CommandId::Tool11, 0);
    only(keys::F1, {.alt = true}, CommandId::None, 0);
    only(keys::F1 + 3, {.alt = true}, CommandId::None, 0);  // Alt+F4 is the window system's
    only(keys::F1 + 11, {}, CommandId::None, 0);            // F12 opens nothing
    only(keys::Space, {}, CommandId::None, 0);              // the Animations window's own
    only(keys::O, {}, CommandId::None, 0);

    KeyTaps taps;
    taps.record(keys::S, {.ctrl = true});
    EXPECT_TRUE(taps.any());
    taps.clear();
    EXPECT_FALSE(taps.any());
    EXPECT_FALSE(taps.tapped(CommandId::SaveProject, 0));
    // A chord index beyond the row's keys answers false.
    EXPECT_FALSE(taps.tapped(CommandId::SaveProject, chordsPerCommand)) << "past the chords";
}
