/*
 * Holds the constant table of commands and the logic that carries a command from request to
 * action. CommandFlow::run may put a question first, answer continues from it, and goOn either
 * opens a file chooser or acts at once. With a chooser, chosen hands the path to the row's action
 * and chooserClosed then ends the wait, so the host must call them in that order. The flow
 * remembers commands by id between these calls and looks their rows up again. KeyTaps and the
 * shortcut texts use the same ids as indices.
 */
#include "app/core/commands.h"

#include <utility>

#include "app/core/keys.h"

namespace {

// Shift and Alt may be in either state, so Ctrl+Shift+O matches Open as well. It suits keys that
// have no separate Shift variant in the table.
constexpr Chord ctrl(int key) { return {key, Mod::Down, Mod::Any, Mod::Any}; }
// Counterpart of ctrlShift: one wants Shift up, the other down, so a single press of S or Z with
// Ctrl cannot match both.
constexpr Chord ctrlNoShift(int key) { return {key, Mod::Down, Mod::Up, Mod::Any}; }
constexpr Chord ctrlShift(int key) { return {key, Mod::Down, Mod::Down, Mod::Any}; }
// Keeps F4 apart from Alt+F4: with Alt down the fourth tool's chord fails and Quit's matches.
constexpr Chord noAlt(int key) { return {key, Mod::Any, Mod::Any, Mod::Up}; }
constexpr Chord alt(int key) { return {key, Mod::Any, Mod::Any, Mod::Down}; }
constexpr Chord plain(int key) { return {key, Mod::Any, Mod::Any, Mod::Any}; }

constexpr const char* unsavedText = "The project has unsaved changes.\nSave them first?";

// A row's act is a plain function pointer that receives no index, so each tool gets its own
// instance with the index fixed at compile time.
template <int Index>
void openToolAt(CommandHost& host, const std::string&)
{
    host.openTool(Index);
}

// The tool window F(Index + 1) opens; the menu item is the tool's title.
template <int Index>
constexpr CommandRow tool()
{
    // Relies on consecutive tool ids and consecutive F key indices: tool<3>() yields Tool4, the
    // key F4 and a call of openTool(3).
    return {.id = CommandId(int(CommandId::Tool1) + Index),
            .menu = MenuName::Tools,
            .keys = {noAlt(keys::F1 + Index)},
            .keyAct = KeyAct::Held,
            .act = openToolAt<Index>};
}

// Rows must stand in CommandId order. The lambdas capture nothing, which lets them convert to the
// function pointer in act. Save shows both uses of the path: the project's file name when it has
// one, else the file picked in the chooser.
constexpr CommandRow rows[] = {
    {.id = CommandId::NewProject,
     .menu = MenuName::Project,
     .label = "New",
     .ask = Ask::WhenUnsaved,
     .question = unsavedText,
     .act = [](CommandHost& host, const std::string&) { host.newProject(); }},
    {.id = CommandId::OpenProject,
     .menu = MenuName::Project,
     .label = "Open",
     .keys = {ctrl(keys::O)},
     .keyAct = KeyAct::Held,
     .manual = "Open a project (asking first when there are unsaved changes).",
     .ask = Ask::WhenUnsaved,
     .question = unsavedText,
     .choose = Choose::Always,
     .chooser = {"OpenProject", "Load Project", ".vedrak"},
     .act = [](CommandHost& host, const std::string& path) { host.openProject(path); }},
    {.id = CommandId::SaveProject,
     .menu = MenuName::Project,
     .label = "Save",
     .separatorBefore = true,
     .keys = {ctrlNoShift(keys::S)},
     .keyAct = KeyAct::Held,
     .manual = "Save the project (the chooser asks for a name the first time).",
     .choose = Choose::WithoutFileName,
     .chooser = {"SaveProject", "Save Project", ".vedrak", true},
     .act = [](CommandHost& host, const std::string& path) { host.saveProject(path); }},
    // The save chooser whatever the file name; the project then carries the chosen one.
    {.id = CommandId::SaveProjectAs,
     .menu = MenuName::Project,
     .label = "Save Project As...",
     .keys = {ctrlShift(keys::S)},
     .keyAct = KeyAct::Held,
     .manual = "Save the project under a new name.",
     .choose = Choose::Always,
     .chooser = {"SaveProjectAs", "Save Project As", ".vedrak", true, true},
     .act = [](CommandHost& host, const std::string& path) { host.saveProject(path); }},
    // A chooser for a .png, whose file goes to the import window.
    {.id = CommandId::ImportImage,
     .menu = MenuName::Project,
     .label = "Import Image",
     .separatorBefore = true,
     .choose = Choose::Always,
     .chooser = {"ImportImage", "Open PNG Image", ".png"},
     .act = [](CommandHost& host, const std::string& path) { host.importImage(path); }},
    {.id = CommandId::Quit,
     .menu = MenuName::Project,
     .label = "Quit",
     .separatorBefore = true,
     .keys = {alt(keys::F1 + 3)},
     .keyAct = KeyAct::System,
     .manual = "Quit (asking first when there are unsaved changes).",
     .ask = Ask::WhenUnsaved,
     .question = quitConfirmationText,
     .act = [](CommandHost& host, const std::string&) { host.quit(); }},
    tool<0>(),
    tool<1>(),
    tool<2>(),
    tool<3>(),
    tool<4>(),
    tool<5>(),
    tool<6>(),
    tool<7>(),
    tool<8>(),
    tool<9>(),
    tool<10>(),
    // The menu item carries the step's name: "Undo <step>".
    {.id = CommandId::Undo,
     .menu = MenuName::Edit,
     .label = "Undo",
     .keys = {ctrlNoShift(keys::Z)},
     .keyAct = KeyAct::Repeat,
     .manual = "Undo a step; held, undo step after step.",
     .act = [](CommandHost& host, const std::string&) { host.undo(); }},
    {.id = CommandId::Redo,
     .menu = MenuName::Edit,
     .label = "Redo",
     .keys = {ctrl(keys::Y), ctrlShift(keys::Z)},
     .keyAct = KeyAct::Repeat,
     .manual = "Redo a step; held, redo step after step.",
     .act = [](CommandHost& host, const std::string&) { host.redo(); }},
    // The sprite editor's buttons.
    {.id = CommandId::SavePatterns,
     .choose = Choose::Always,
     .chooser = {"SaveSpritePatterns", "Save Sprite Patterns ONLY", ".sprpat", true},
     .act = [](CommandHost& host, const std::string& path) { host.savePart(path, PartKind::Patterns); }},
    {.id = CommandId::LoadPatterns,
     .ask = Ask::Always,
     .question = "Current Sprite PATTERNS data\nwill be destroyed!",
     .choose = Choose::Always,
     .chooser = {"LoadSpritePatterns", "Load Sprites Patterns ONLY", ".sprpat"},
     .act = [](CommandHost& host, const std::string& path) { host.loadPart(path, PartKind::Patterns); }},
    {.id = CommandId::SaveGfx,
     .choose = Choose::Always,
     .chooser = {"SaveSpriteGFX", "Save Sprites GFX ONLY", ".sprgfx", true},
     .act = [](CommandHost& host, const std::string& path) { host.savePart(path, PartKind::Gfx); }},
    {.id = CommandId::LoadGfx,
     .ask = Ask::Always,
     .question = "Current Sprite GFX data\nwill be destroyed!",
     .choose = Choose::Always,
     .chooser = {"LoadSpriteGFX", "Load Sprites GFX ONLY", ".sprgfx"},
     .act = [](CommandHost& host, const std::string& path) { host.loadPart(path, PartKind::Gfx); }},
    {.id = CommandId::OpenExport, .act = [](CommandHost& host, const std::string&) { host.openExport(); }},
    {.id = CommandId::OpenPalettes, .act = [](CommandHost& host, const std::string&) { host.openPalettes(); }},
    // Plays and pauses in the Animations window while it has the keyboard.
    {.id = CommandId::PlayPause,
     .keys = {plain(keys::Space)},
     .keyAct = KeyAct::Press,
     .manual = "Play or pause the animation in the Animations window, while that window has the keyboard."},
};

// Row i is the row of id i + 1, so a look-up is an index.
constexpr bool rowsInIdOrder()
{
    // Evaluated at compile time, so a row that is out of place or given twice stops the build
    // instead of making commandRow return the wrong command.
    for (size_t i = 0; i < std::size(rows); ++i)
        if (int(rows[i].id) != int(i) + 1)
            return false;
    return true;
}
static_assert(rowsInIdOrder());
// The highest id allowed is 63, whose second chord takes bit 63 * 2 + 1 = 127, the last of the 128
// in KeyTaps.
static_assert(std::size(rows) < 64, "KeyTaps holds the chords of 63 commands");

// Stands in for None and unknown ids, so callers get a valid reference; its null act and None id
// make the flow do nothing.
constexpr CommandRow noRow{};

// The names the menu shows for the keys of the table.
std::string keyName(int key)
{
    std::string name;
    // The upper bound is exclusive: F1 + 11 gives "F12", and F1 + 12 is no longer named as a
    // function key.
    if (key >= keys::F1 && key < keys::F1 + 12)
        return name.append("F").append(std::to_string(key - keys::F1 + 1));
    if (key >= keys::A && key <= keys::Z)
        return std::string(1, char('A' + key - keys::A));
    if (key == keys::Space)
        return "Space";
    // Any other key shows its index, so a new chord on such a key needs a branch here to get a
    // readable name.
    return name.append("Key").append(std::to_string(key));
}

}  // namespace

std::span<const CommandRow> commandTable() { return rows; }

const CommandRow& commandRow(CommandId id)
{
    // None gives index -1 and falls to noRow, as does an id past the last row.
    const int index = int(id) - 1;
    return index >= 0 && index < int(std::size(rows)) ? rows[index] : noRow;
}

std::string chordText(const Chord& chord)
{
    if (!chord.exists())
        return "";
    std::string text;
    // Only modifiers that must be down are shown. One that must be up leaves no trace, so Save's
    // chord reads "Ctrl+S".
    if (chord.ctrl == Mod::Down)
        text += "Ctrl+";
    if (chord.shift == Mod::Down)
        text += "Shift+";
    if (chord.alt == Mod::Down)
        text += "Alt+";
    return text + keyName(chord.key);
}

const char* shortcutText(CommandId id)
{
    // Built on the first call and not changed afterwards, so the returned pointers stay valid. The
    // extra element is slot 0, for None, and stays empty.
    static const std::array<std::string, std::size(rows) + 1> texts = [] {
        std::array<std::string, std::size(rows) + 1> made;
        for (const CommandRow& row : rows)
            made[size_t(row.id)] = chordText(row.keys[0]);
        return made;
    }();
    // Going through commandRow turns an unknown id into None, so the index stays within the array
    // and the text is empty.
    const size_t index = size_t(commandRow(id).id);
    return texts[index].c_str();
}

void CommandFlow::run(CommandId id)
{
    const CommandRow& row = commandRow(id);
    if (row.id == CommandId::None)
        return;
    // The host is asked about unsaved changes only for WhenUnsaved rows; an Always row asks even
    // when the project is saved.
    if (row.ask == Ask::Always || (row.ask == Ask::WhenUnsaved && host.unsaved())) {
        // Save is offered only where unsaved changes are the reason for asking; the Load questions
        // get OK and Cancel. The action is recorded after this call, so the answer must not arrive
        // from inside it.
        host.ask(row.question, row.ask == Ask::WhenUnsaved);
        confirmPending = true;
        confirmAction = id;
        return;
    }
    goOn(id);
}

void CommandFlow::answer(Answer given)
{
    if (given == Answer::Cancel)
        return;
    // Cleared before the command goes on, so a question raised during its action would not lose
    // its pending flag afterwards.
    confirmPending = false;
    if (given == Answer::Save)
        saveThenGoOn(confirmAction);
    else
        goOn(confirmAction);
}

// A project without a file goes through the save chooser; the command then
// waits for the chooser to close (chooserClosed).
void CommandFlow::saveThenGoOn(CommandId id)
{
    const std::string fileName = host.projectFileName();
    if (!fileName.empty()) {
        // A failed save drops the command, so the unsaved changes are not thrown away by what
        // would have followed.
        if (host.saveProject(fileName))
            goOn(id);
        return;
    }
    openChooser(commandRow(CommandId::SaveProject));
    // openChooser reports no result, so the state shows whether a save chooser is there to wait
    // for. For Open on an unsaved project without a file, afterSave becomes OpenProject, and its
    // own chooser follows once the save chooser has closed.
    if (chooserOpen && chooserKind == CommandId::SaveProject) {
        afterSave = id;
        savedForAfter = false;
    }
}

// Does not ask again, so it is reached only when no question is needed or after it was answered. A
// row with neither a chooser nor an act, such as PlayPause, does nothing.
void CommandFlow::goOn(CommandId id)
{
    const CommandRow& row = commandRow(id);
    const bool choose = row.choose == Choose::Always
        || (row.choose == Choose::WithoutFileName && host.projectFileName().empty());
    if (choose)
        openChooser(row);
    else if (row.act != nullptr)
        row.act(host, host.projectFileName());
}

// A refused request (another chooser is showing) leaves no chooser recorded,
// so nothing waits for one that does not come.
void CommandFlow::openChooser(const CommandRow& row)
{
    // Keeps chooserKind on the chooser already showing; replacing it would send that chooser's
    // path to another command.
    if (chooserOpen)
        return;
    const std::string fileName = host.projectFileName();
    // Without a project file, or for a row that does not ask for it, the chooser starts in the
    // working directory.
    const std::string start = row.chooser.startAtProjectFile && !fileName.empty() ? fileName : ".";
    if (!host.openChooser(row.chooser, start))
        return;
    chooserKind = row.id;
    chooserOpen = true;
}

void CommandFlow::chosen(const std::string& path)
{
    // While a command waits, the save is made here rather than through the row's act, because act
    // returns nothing and the result decides whether the waiting command may go on.
    if (afterSave != CommandId::None && chooserKind == CommandId::SaveProject) {
        savedForAfter = host.saveProject(path);
        return;
    }
    const CommandRow& row = commandRow(chooserKind);
    if (row.act != nullptr)
        row.act(host, path);
}

// A command waiting for the save goes on once its chooser is closed (it may
// open a chooser of its own), and only when the save worked.
void CommandFlow::chooserClosed()
{
    // The chooser state is reset before goOn below, since openChooser refuses while chooserOpen is
    // set.
    chooserKind = CommandId::None;
    chooserOpen = false;
    const CommandId waiting = std::exchange(afterSave, CommandId::None);
    // After a cancelled chooser, chosen has not run and savedForAfter is still false, so the
    // waiting command is dropped. Both values are reset as they are read, so a later close cannot
    // run the command again.
    if (waiting != CommandId::None && std::exchange(savedForAfter, false))
        goOn(waiting);
}

void KeyTaps::record(int key, KeyMods mods)
{
    for (const CommandRow& row : rows) {
        // Press and System chords leave no tap: the first belong to the window with the keyboard,
        // the second to the window system.
        if (row.keyAct != KeyAct::Held && row.keyAct != KeyAct::Repeat)
            continue;
        // Each chord has its own bit, id * 2 + chord: Ctrl+Shift+Z, the second chord of Redo (id
        // 19), sets bit 39. Empty chords match nothing.
        for (size_t c = 0; c < chordsPerCommand; ++c)
            if (row.keys[c].matches(key, mods))
                bits.set(size_t(row.id) * chordsPerCommand + c);
    }
}

bool KeyTaps::tapped(CommandId id, size_t chord) const
{
    const size_t bit = size_t(id) * chordsPerCommand + chord;
    // The chord check keeps an index from running into the next command: chord 2 of Undo (id 18)
    // would be bit 38, Redo's first chord. The size check comes before test, which throws when out
    // of range.
    return chord < chordsPerCommand && bit < bits.size() && bits.test(bit);
}
