// The program's commands, each once: its id, where the main menu shows it,
// its keys, the question it asks first, the file chooser it opens and what
// it then does. The menu, the shortcuts, the tools' requests and the questions
// before New, Open and Quit all read this table; a new command is one row.
// Plain C++: the app draws and keys it, tests call it directly.
#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "project/project.h"

enum class CommandId : int32_t {
    None = 0,
    NewProject,
    OpenProject,
    SaveProject,
    SaveProjectAs,
    ImportImage,
    Quit,
    // The tool windows in the order the program hands them in (F1, F2, ...).
    Tool1,
    Tool2,
    Tool3,
    Tool4,
    Tool5,
    Tool6,
    Tool7,
    Tool8,
    Tool9,
    Tool10,
    Tool11,
    Undo,
    Redo,
    SavePatterns,
    LoadPatterns,
    SaveGfx,
    LoadGfx,
    OpenExport,
    OpenPalettes,
    PlayPause,
};

inline constexpr int keyedToolCount = int(CommandId::Tool11) - int(CommandId::Tool1) + 1;

// The command that opens the tool window at `index` (from 0); None past the keyed ones.
constexpr CommandId toolCommand(size_t index)
{
    return index < size_t(keyedToolCount) ? CommandId(int(CommandId::Tool1) + int(index)) : CommandId::None;
}

// ---- Keys -------------------------------------------------------------------

// What a chord asks of one modifier.
enum class Mod : uint8_t { Any, Down, Up };

struct KeyMods {
    bool ctrl = false;
    bool shift = false;
    bool alt = false;
};

// One key (an index of app/core/keys.h) with what it asks of the modifiers.
struct Chord {
    int key = -1;  // -1: no chord
    Mod ctrl = Mod::Any;
    Mod shift = Mod::Any;
    Mod alt = Mod::Any;

    constexpr bool exists() const { return key >= 0; }
    constexpr bool matches(int pressed, KeyMods mods) const
    {
        auto fits = [](Mod wanted, bool down) { return wanted == Mod::Any || (wanted == Mod::Down) == down; };
        return exists() && pressed == key && fits(ctrl, mods.ctrl) && fits(shift, mods.shift) && fits(alt, mods.alt);
    }
    // Whether one press can match both chords.
    constexpr bool overlaps(const Chord& other) const
    {
        auto apart = [](Mod a, Mod b) { return (a == Mod::Down && b == Mod::Up) || (a == Mod::Up && b == Mod::Down); };
        return exists() && other.exists() && key == other.key && !apart(ctrl, other.ctrl) && !apart(shift, other.shift)
            && !apart(alt, other.alt);
    }
};

// How a command's keys act.
enum class KeyAct : uint8_t {
    None,    // no keys
    Held,    // every frame the chord is held, and once for a tap between frames
    Repeat,  // once per press, then at the key repeat rate; not while a text field has the keys
    Press,   // once per press, in the window that has the keyboard (no text field)
    System,  // the window system turns the chord into a close request; shown only
};

inline constexpr size_t chordsPerCommand = 2;

// ---- The table ----------------------------------------------------------------

enum class MenuName : uint8_t { None, Project, Tools, Edit };

// When a command asks before it goes on.
enum class Ask : uint8_t { Never, WhenUnsaved, Always };

// When a command picks a file first.
enum class Choose : uint8_t { Never, Always, WithoutFileName };

struct ChooserSetup {
    const char* key = "";     // the chooser's id
    const char* title = "";
    const char* filter = "";
    bool askOverwrite = false;
    bool startAtProjectFile = false;  // else where the program runs
};

class CommandHost;

struct CommandRow {
    CommandId id = CommandId::None;
    MenuName menu = MenuName::None;
    const char* label = "";  // the menu item; empty in the Tools menu (the tool's title)
    bool separatorBefore = false;
    std::array<Chord, chordsPerCommand> keys{};  // the first one is the one the menu shows
    KeyAct keyAct = KeyAct::None;
    // What the keys do, for the manual page: a sentence; empty for a tool
    // window's row (the manual names the tool).
    const char* manual = "";
    Ask ask = Ask::Never;
    const char* question = "";
    Choose choose = Choose::Never;
    ChooserSetup chooser{};
    // What the command does once asked and chosen: `path` is the chosen file,
    // or the project's file name when it chose none. Null for a Press command:
    // the window that has the keyboard does it.
    void (*act)(CommandHost& host, const std::string& path) = nullptr;
};

inline constexpr const char* quitConfirmationText = "The project has unsaved changes.\nSave them before closing the application?";

// Every command but None, in the order the menu shows them and the keys act.
std::span<const CommandRow> commandTable();
// The row of `id`; None's row (no menu, no keys, no action) for None or an unknown id.
const CommandRow& commandRow(CommandId id);

// "Ctrl+Shift+S", "F3", "Alt+F4": the chord as the menu shows it; empty for no chord.
std::string chordText(const Chord& chord);
// The first chord's text of `id`, made once and kept (an open menu does not allocate).
const char* shortcutText(CommandId id);

// ---- What the commands act on -----------------------------------------------

// The app implements it; tests fake it.
class CommandHost {
public:
    virtual ~CommandHost() = default;

    virtual bool unsaved() const = 0;
    virtual std::string projectFileName() const = 0;
    // Shows the question, with OK and Cancel or (`offerSave`) with Save,
    // Don't Save and Cancel; the answer comes back through CommandFlow::answer.
    virtual void ask(const std::string& question, bool offerSave) = 0;
    // False when the chooser is refused (another one is showing).
    virtual bool openChooser(const ChooserSetup& setup, const std::string& startPath) = 0;

    virtual void newProject() = 0;
    virtual void openProject(const std::string& path) = 0;
    // True when the project is now in `path`.
    virtual bool saveProject(const std::string& path) = 0;
    virtual void savePart(const std::string& path, PartKind kind) = 0;
    virtual void loadPart(const std::string& path, PartKind kind) = 0;
    virtual void importImage(const std::string& path) = 0;
    virtual void quit() = 0;
    virtual void undo() = 0;
    virtual void redo() = 0;
    virtual void openTool(size_t index) = 0;  // the tool window F(index + 1) opens
    virtual void openExport() = 0;
    virtual void openPalettes() = 0;
};

// ---- Questions and choosers -----------------------------------------------------

// The answer to a question: OK and "Don't Save" go on as asked; Save saves
// first and goes on only when the save worked.
enum class Answer : uint8_t { Cancel, GoOn, Save };

// A command's way from its request through its question and its chooser to
// its action. At most one question and one chooser wait at a time.
class CommandFlow {
public:
    explicit CommandFlow(CommandHost& host) : host(host) {}

    // A menu item, a key or a tool's request: asks when the row says so,
    // else goes on.
    void run(CommandId id);
    // The answer to the question asked for `confirmAction`: OK goes on, and
    // the question is done; Cancel leaves everything as it is.
    void answer(Answer given);
    void answer(bool accepted) { answer(accepted ? Answer::GoOn : Answer::Cancel); }
    // OK in the chooser of `chooserKind`: the command acts on `path`.
    void chosen(const std::string& path);
    // The chooser has closed (after `chosen` when it ended with OK).
    void chooserClosed();

    bool chooserOpen = false;
    CommandId chooserKind = CommandId::None;  // whose chooser shows
    bool confirmPending = false;
    CommandId confirmAction = CommandId::None;  // whose question was asked last
    // The command that waits for the save chooser's project save (Save in
    // the question of a project without a file).
    CommandId afterSave = CommandId::None;

private:
    void goOn(CommandId id);
    void saveThenGoOn(CommandId id);
    void openChooser(const CommandRow& row);

    CommandHost& host;
    bool savedForAfter = false;
};

// A request is stored only while none is pending: the first one of a frame wins.
inline void requestPendingAction(CommandId& slot, CommandId id)
{
    if (slot == CommandId::None)
        slot = id;
}

// ---- Taps -----------------------------------------------------------------------

// Chords pressed during this frame's events. A quick tap can go down and up
// within one frame's events, so the key-down state alone would miss it.
class KeyTaps {
public:
    // A key went down (not a system repeat): every Held or Repeat chord it matches counts.
    void record(int key, KeyMods mods);
    bool tapped(CommandId id, size_t chord) const;
    bool any() const { return bits.any(); }
    void clear() { bits.reset(); }

private:
    std::bitset<64 * chordsPerCommand> bits;
};
