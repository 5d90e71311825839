// What the file chooser decides, without any GUI: the folder it shows, the
// entries listed in it, and what OK does with a typed name. Paths are absolute,
// lexically normal and written with "/".
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace chooser {

inline constexpr int flagModal = 512;
inline constexpr int flagConfirmOverwrite = 1;

struct Entry {
    std::string name;
    bool isDirectory = false;
    bool operator==(const Entry&) const = default;
};

// A name starting with "." (".git", ".config"): listed after the others, and
// only when the chooser is asked to show hidden entries.
bool isHidden(const Entry& entry);

// Which files a listing holds besides the folders.
enum class Files {
    Matching,  // those that match the filter
    All,       // every file (a folder chooser shows them greyed out)
};

// `name` ends with `filter`, letters compared without case. An empty filter
// matches nothing (a directory chooser lists folders only).
bool matchesFilter(const std::string& name, const std::string& filter);

// Visible entries before hidden ones; in each, folders first, then files;
// each group by name, letters compared without case, ties in byte order.
void sortEntries(std::vector<Entry>& entries);

// The folders of `dir` and its files that match `filter` (or all its files),
// sorted. On a read error `error` is set and what was read so far is returned.
std::vector<Entry> listDirectory(const std::filesystem::path& dir, const std::string& filter, std::error_code& error,
                                 Files files = Files::Matching);

// `name` with `filter` appended when the name has no extension of its own.
std::string withExtension(const std::string& name, const std::string& filter);

// A leading "~" or "~/" stands for the home folder ($HOME); other names are kept.
std::string expandHome(const std::string& typed);

// `name` resolved against `dir` (an absolute `name` stands for itself), made
// lexically normal, without a trailing separator.
std::filesystem::path joinPath(const std::filesystem::path& dir, const std::string& name);

// `path` absolute and lexically normal, without a trailing separator (except the root).
std::filesystem::path normalDirectory(const std::filesystem::path& path);

// The folder a chooser starts in: `startPath` made absolute, or its nearest
// existing ancestor, or the working directory when none exists.
std::filesystem::path startDirectory(const std::string& startPath);

// The path as text with "/" separators.
std::string pathText(const std::filesystem::path& path);

// One chooser from open to close.
class Model {
public:
    enum class Confirm {
        Refused,        // nothing to choose (empty name)
        EnteredFolder,  // the name was a folder: the chooser now shows it
        AskOverwrite,   // the file exists: ask, then acceptOverwrite or rejectOverwrite
        Finished,       // chosen: see filePathName and currentPath
        NoSuchFolder,   // a typed path names no folder to go to: see notice
    };

    // Starts a chooser; false, and nothing changes, while one is showing.
    bool open(const std::string& key, const std::string& title, const std::string& filter,
              const std::string& startPath, int flags);
    // Ends the chooser, whatever its state.
    void close();

    bool showing() const { return isShowing; }
    bool finished() const { return isFinished; }
    bool ok() const { return isOk; }
    const std::string& key() const { return chooserKey; }
    const std::string& title() const { return chooserTitle; }
    const std::string& filter() const { return chooserFilter; }
    bool directoryMode() const { return chooserFilter.empty(); }
    bool saveMode() const { return (chooserFlags & flagConfirmOverwrite) != 0; }

    const std::filesystem::path& directory() const { return dir; }
    // The entries shown: hidden ones only when showHidden is on.
    const std::vector<Entry>& entries() const { return list; }
    bool showHidden() const { return hiddenShown; }
    // Kept from one chooser to the next.
    void setShowHidden(bool show);
    // Folders can be entered; files can be chosen except in a folder chooser.
    bool selectable(const Entry& entry) const { return entry.isDirectory || !directoryMode(); }
    bool listFailed() const { return bool(listError); }
    // Changes whenever the shown folder or its listing does.
    unsigned generation() const { return listGeneration; }

    // Shows the folder `name` of the shown one; when that is no folder (any
    // more), the listing is read again instead.
    void enterFolder(const std::string& name);
    void goUp();
    void refresh();

    // OK with the typed name (ignored by a directory chooser, which takes the
    // shown folder). The name may hold a path, relative to the shown folder or
    // absolute. A load chooser takes a name without extension with the
    // filter's extension added when no file has the name as typed.
    Confirm confirm(const std::string& typedName);
    // Enter in the path field: a folder is shown; in a file chooser, a path
    // whose folder exists is chosen as if its name were typed in that folder.
    // Sets `chosenName` to the name the file-name field should then hold.
    Confirm goToPath(const std::string& typedPath, std::string& chosenName);
    // Why the last typed path or name was refused; empty after any success.
    const std::string& notice() const { return noticeText; }
    const std::filesystem::path& overwriteTarget() const { return pendingTarget; }
    void acceptOverwrite();
    void rejectOverwrite();
    void cancel();

    // Valid once finished with OK: the chosen file (for a directory chooser the
    // chosen folder) and the folder it lies in (the chosen folder).
    const std::string& filePathName() const { return chosenPath; }
    const std::string& currentPath() const { return chosenDirectory; }

private:
    void finish(const std::filesystem::path& path, const std::filesystem::path& folder);
    void show(const std::filesystem::path& folder);
    std::filesystem::path loadTarget(const std::filesystem::path& typed) const;

    bool isShowing = false;
    bool isFinished = false;
    bool isOk = false;
    std::string chooserKey, chooserTitle, chooserFilter;
    int chooserFlags = 0;
    std::filesystem::path dir;
    std::vector<Entry> read;  // everything the folder holds, hidden entries included
    std::vector<Entry> list;  // what is shown of it
    bool hiddenShown = false;
    std::error_code listError;
    std::string noticeText;
    unsigned listGeneration = 0;
    std::filesystem::path pendingTarget;
    std::string chosenPath, chosenDirectory;
};

}  // namespace chooser
