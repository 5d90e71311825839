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

// `name` ends with `filter`, letters compared without case. An empty filter
// matches nothing (a directory chooser lists folders only).
bool matchesFilter(const std::string& name, const std::string& filter);

// Folders first, then files; each group by name, letters compared without
// case, ties in byte order.
void sortEntries(std::vector<Entry>& entries);

// The folders of `dir` and its files that match `filter`, sorted. On a read
// error `error` is set and what was read so far is returned.
std::vector<Entry> listDirectory(const std::filesystem::path& dir, const std::string& filter, std::error_code& error);

// `name` with `filter` appended when the name has no extension of its own.
std::string withExtension(const std::string& name, const std::string& filter);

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
    const std::vector<Entry>& entries() const { return list; }
    bool listFailed() const { return bool(listError); }
    // Changes whenever the shown folder or its listing does.
    unsigned generation() const { return listGeneration; }

    // Shows the folder `name` of the shown one; when that is no folder (any
    // more), the listing is read again instead.
    void enterFolder(const std::string& name);
    void goUp();
    void refresh();

    // OK with the typed name (ignored by a directory chooser, which takes the shown folder).
    Confirm confirm(const std::string& typedName);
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

    bool isShowing = false;
    bool isFinished = false;
    bool isOk = false;
    std::string chooserKey, chooserTitle, chooserFilter;
    int chooserFlags = 0;
    std::filesystem::path dir;
    std::vector<Entry> list;
    std::error_code listError;
    unsigned listGeneration = 0;
    std::filesystem::path pendingTarget;
    std::string chosenPath, chosenDirectory;
};

}  // namespace chooser
