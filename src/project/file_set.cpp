/*
 * Writes a group of files so that a stop partway can be completed later. New contents are first
 * staged as temporaries, then a list of the planned renames is flushed into a stage folder, and
 * only then are old files renamed over. A list that survives a stop lets a later write into that
 * folder carry out the remaining renames before it starts its own work. The order carries the
 * guarantee: staged data reaches the disk before the list, the list before the first rename, and
 * the list goes only after the renamed folders have been flushed. A folder lock held for the whole
 * call keeps two such writes from sharing one stage.
 */
#include "project/file_set.h"

#include <cerrno>
#include <algorithm>
#include <cstdlib>
#include <set>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "project/file_replace.h"

namespace file_set {
namespace {

constexpr const char* manifestName = "manifest";
// The first bytes of a list; readManifest refuses a file that does not begin with exactly this
// text, so a change here makes lists already on a disk unreadable.
constexpr std::string_view manifestHeader = "korvane export set 1\n";

// Holds an exclusive lock on a folder while it lives.
struct FolderLock {
    int fd = -1;
    explicit FolderLock(const std::string& folder) : fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        // The lock is advisory: it holds back only code that takes the same flock. A signal can
        // end the wait early with EINTR, so the call is repeated until the lock is granted or
        // fails for another reason.
        if (fd >= 0)
            while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
            }
    }
    ~FolderLock()
    {
        // Closing the descriptor also releases the lock.
        if (fd >= 0)
            ::close(fd);
    }
    // A copy would close the same descriptor twice, and the first close would drop the lock while
    // the other object still counts on it.
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
};

struct Move {
    std::string staged;  // absolute paths
    std::string target;
};

// `folder` must not be empty, since its last character is read. The root gives "/a", not "//a",
// which matters because foreignMove compares these paths as text.
std::string joined(const std::string& folder, const std::string& name)
{
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

// The folder with its links resolved, or empty with errno set by realpath. The result is malloc'ed
// by the C library, so it is copied and freed here.
std::string absoluteFolder(const std::string& folder)
{
    char* real = ::realpath(folder.c_str(), nullptr);
    if (!real)
        return {};
    std::string path = real;
    std::free(real);
    return path;
}

bool isFolder(const std::string& path)
{
    struct stat info;
    // lstat, so a symbolic link to a folder does not count: a stage that is a link is not entered.
    return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Also lstat: a link at the path gives false, even when it leads to a regular file.
bool isRegularOrMissing(const std::string& path)
{
    struct stat info;
    if (::lstat(path.c_str(), &info) != 0)
        return errno == ENOENT;
    return S_ISREG(info.st_mode);
}

// Each path ends with a NUL, the one byte besides '/' that a file name cannot hold, so spaces and
// line breaks in names need no escaping. One move becomes the header, the staged path, NUL, the
// target path, NUL.
std::string manifestText(const std::vector<Move>& moves)
{
    std::string text(manifestHeader);
    for (const Move& move : moves) {
        text += move.staged;
        text.push_back('\0');
        text += move.target;
        text.push_back('\0');
    }
    return text;
}

// The moves of a complete list, or false when the list is missing or cut short.
bool readManifest(const std::string& path, std::vector<Move>& moves)
{
    // O_NOFOLLOW makes the open fail when the list itself is a symbolic link.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    std::string text;
    char buffer[4096];
    ssize_t got;
    while ((got = ::read(fd, buffer, sizeof buffer)) > 0 && text.size() < 1024 * 1024)
        text.append(buffer, size_t(got));
    ::close(fd);
    if (got < 0 || text.compare(0, manifestHeader.size(), manifestHeader) != 0)
        return false;
    std::vector<std::string> fields;
    size_t at = manifestHeader.size();
    while (at < text.size()) {
        const size_t end = text.find('\0', at);
        // A last field without its NUL means the text was cut off inside a path.
        if (end == std::string::npos)
            return false;
        fields.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    // Fields come in pairs of staged and target; an odd count means the last move lost its target.
    if (fields.size() % 2 != 0)
        return false;
    for (size_t i = 0; i < fields.size(); i += 2) {
        // Relative paths are refused, as they would depend on the working folder of the process
        // that finishes the set. Earlier moves may already be in `moves` by then, so a caller must
        // not use them after false.
        if (fields[i].empty() || fields[i][0] != '/' || fields[i + 1].empty() || fields[i + 1][0] != '/')
            return false;
        moves.push_back({fields[i], fields[i + 1]});
    }
    return true;
}

// A list of moves comes from the folder itself (an unpacked archive may
// hold one): only the moves an export makes are carried out, from inside
// the stage onto one of the export's own names in the folder itself. The
// reason a move is not one, or empty.
std::string foreignMove(const Move& move, const std::string& base, const std::vector<std::string>& ownNames)
{
    // The staged name itself tells which file it was made for. With base "/out", a file
    // ".a.asm.korvane-tmp-12-x" in the stage yields "a.asm", so the only target accepted for it is
    // "/out/a.asm", and only when "a.asm" is among `ownNames`.
    const std::string name = file_replace::targetNameOfTemporary(file_replace::nameOf(move.staged));
    if (file_replace::folderOf(move.staged) != joined(base, stageName) || name.empty())
        return "its list moves " + move.staged + ", which is not a file of the stage";
    if (move.target != joined(base, name) || std::find(ownNames.begin(), ownNames.end(), name) == ownNames.end())
        return "its list moves a file onto " + move.target + ", which is not one of this export's files";
    return {};
}

// Removes the stage's files and the stage itself.
void removeStage(const std::string& stage)
{
    if (DIR* folder = ::opendir(stage.c_str())) {
        const int dirFd = ::dirfd(folder);
        while (const dirent* entry = ::readdir(folder)) {
            struct stat info;
            // Links are removed themselves, not what they lead to. Subfolders are left, in which
            // case the rmdir below fails and the stage stays.
            if (::fstatat(dirFd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0
                && (S_ISREG(info.st_mode) || S_ISLNK(info.st_mode)))
                ::unlinkat(dirFd, entry->d_name, 0);
        }
        ::closedir(folder);
    }
    ::rmdir(stage.c_str());
}

// Flushes the folders the moves renamed into; false (errno set) when one fails.
bool flushFolders(const std::vector<Move>& moves)
{
    // A set, so that a folder that took many files is flushed once.
    std::set<std::string> folders;
    for (const Move& move : moves)
        folders.insert(file_replace::folderOf(move.target));
    bool flushed = true;
    int error = 0;
    // A failure does not end the loop: the other folders still get their flush. The last error is
    // kept aside, because a later successful call may change errno.
    for (const std::string& folder : folders)
        if (!file_replace::flushFolder(folder)) {
            error = errno;
            flushed = false;
        }
    errno = error;
    return flushed;
}

// Writes the list of moves into the stage, whole or not at all.
storage::Result writeManifest(const std::string& stage, const std::vector<Move>& moves, const std::string& reported)
{
    file_replace::Target target;
    target.file = joined(stage, manifestName);
    storage::Result result;
    result.action = storage::Action::Write;
    // Errors name the path the user asked for, not a file inside the stage.
    result.path = reported;
    // Written under a temporary name and renamed, so a file called by the list's name is complete
    // whenever it exists.
    const std::string temporary = file_replace::writeTemporary(target, manifestText(moves), true, {}, result);
    if (temporary.empty())
        return result;
    if (file_replace::renameFile(temporary.c_str(), target.file.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        return storage::systemFailure(storage::Action::Write, reported, error);
    }
    // The list must be on the disk before any file is renamed over an old one.
    if (!file_replace::flushFolder(stage))
        return storage::systemFailure(storage::Action::Write, reported, errno);
    return {};
}

void discardStaged(const std::vector<Move>& moves, const std::string& stage)
{
    for (const Move& move : moves)
        ::unlink(move.staged.c_str());
    removeStage(stage);
}

Outcome writeSingle(const std::string& path, const file_replace::Producer& produce)
{
    Outcome outcome;
    file_replace::Options options;
    options.action = storage::Action::Write;
    const file_replace::Outcome replaced = file_replace::replaceStreamed(path, produce, options);
    outcome.result = replaced.result;
    // Links are reported only for a file that was really replaced.
    if (outcome.result.ok() && replaced.target.throughLink)
        outcome.throughLinks.push_back(path);
    return outcome;
}

Outcome writeSingle(const File& file)
{
    const std::string_view text = file.text;
    return writeSingle(file.path, [text](const file_replace::Sink& put) { return put(text); });
}

}  // namespace

// True means that a stage folder was found and dealt with, not that files were moved: a stage
// without a usable list is only removed.
bool finishUnfinished(const std::string& folder, const std::vector<std::string>& ownNames, std::string* discarded)
{
    const std::string stage = joined(folder, stageName);
    if (!isFolder(stage))
        return false;
    std::vector<Move> moves;
    const std::string base = absoluteFolder(folder);
    if (!base.empty() && readManifest(joined(stage, manifestName), moves)) {
        std::string foreign;
        // The whole list is checked before the first rename, so a single foreign entry stops all
        // of it.
        for (size_t i = 0; i < moves.size() && foreign.empty(); ++i)
            foreign = foreignMove(moves[i], base, ownNames);
        if (!foreign.empty()) {
            // Not an export's list: nothing of it is carried out.
            if (discarded)
                *discarded = "removed the " + std::string(stageName) + " in " + folder + " without moving any file: "
                    + foreign;
            moves.clear();
        }
        for (const Move& move : moves) {
            // A rename takes the staged name away, so a missing one marks a move done before the
            // stop. That makes it harmless to go through the same list again after another stop.
            struct stat info;
            if (::lstat(move.staged.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
                continue;  // already moved
            // A target that has since become a link, a folder or a device is left as it is, and
            // the staged file is dropped.
            if (!isRegularOrMissing(move.target) || file_replace::renameFile(move.staged.c_str(), move.target.c_str()) != 0)
                ::unlink(move.staged.c_str());
        }
        flushFolders(moves);
    }
    // Without a complete list no old file was touched; files staged beside
    // link targets are removed by the next replacement of those files.
    removeStage(stage);
    file_replace::flushFolder(folder);
    return true;
}

Outcome writeStreamed(const std::string& path, const file_replace::Producer& produce)
{
    // The same lock as in write, so this waits while a set whose first file lies in this folder is
    // being written.
    const FolderLock lock(file_replace::folderOf(path));
    return writeSingle(path, produce);
}

Outcome write(const std::vector<File>& files, const std::vector<std::string>& ownNames)
{
    Outcome outcome;
    if (files.empty())
        return outcome;
    const std::string folder = file_replace::folderOf(files[0].path);
    const FolderLock lock(folder);
    std::set<std::string> folders;
    for (const File& file : files)
        folders.insert(file_replace::folderOf(file.path));
    // Done before the targets are examined, because finishing an earlier set can change which
    // files exist. The call stands left of the || so that it runs for each folder even after one
    // has returned true. Without own names no move could be accepted, and the step is skipped.
    if (!ownNames.empty())
        for (const std::string& each : folders)
            outcome.finishedEarlierSet =
                finishUnfinished(each, ownNames, &outcome.discardedStage) || outcome.finishedEarlierSet;

    // Every target is checked before anything is staged, so one refused file fails the set while
    // all its old files are still in place.
    std::vector<file_replace::Target> targets(files.size());
    for (size_t i = 0; i < files.size(); ++i) {
        outcome.result = file_replace::findTarget(files[i].path, file_replace::Links::Follow, targets[i],
                                                  storage::Action::Write);
        if (!outcome.result.ok())
            return outcome;
    }
    // One rename is already all or nothing, so a single file needs neither stage nor list. The
    // findings about an earlier set are carried over to the new outcome.
    if (files.size() == 1) {
        Outcome single = writeSingle(files[0]);
        single.finishedEarlierSet = outcome.finishedEarlierSet;
        single.discardedStage = outcome.discardedStage;
        return single;
    }

    // Absolute and free of links, since the list takes only absolute paths and foreignMove
    // compares them with this same form.
    const std::string base = absoluteFolder(folder);
    if (base.empty()) {
        outcome.result = storage::systemFailure(storage::Action::Write, files[0].path, errno);
        return outcome;
    }
    const std::string stage = joined(base, stageName);
    // mkdir both makes the stage and tests that none is there. With own names given, EEXIST means
    // that finishUnfinished could not clear it, for example because it holds a subfolder or is not
    // a folder at all.
    if (::mkdir(stage.c_str(), 0700) != 0) {
        const int error = errno;
        outcome.result = storage::systemFailure(storage::Action::Write, files[0].path, error);
        if (error == EEXIST)
            outcome.result = storage::failure(storage::Action::Write, storage::Fault::Interrupted, files[0].path,
                                              std::string("its folder holds a ") + stageName
                                                  + " that is not an unfinished export; remove it to export here");
        return outcome;
    }

    // The stage's moves, in the list, and the moves beside link targets.
    std::vector<Move> moves, linkMoves;
    std::vector<std::string> movedPaths, linkPaths;  // the paths as given, for messages
    auto discardAll = [&] {
        for (const Move& move : linkMoves)
            ::unlink(move.staged.c_str());
        discardStaged(moves, stage);
    };
    for (size_t i = 0; i < files.size(); ++i) {
        const file_replace::Target& target = targets[i];
        // Only files lying directly in the first file's folder go through the stage. The folders
        // are compared as written, so files in other folders join those behind links in
        // `linkMoves`; they are staged beside their targets, because a rename cannot cross file
        // systems.
        const bool inFolder = !target.throughLink && file_replace::folderOf(files[i].path) == folder;
        file_replace::removeLeftoverTemporaries(target.file);
        storage::Result& result = outcome.result;
        result.action = storage::Action::Write;
        result.path = files[i].path;
        const std::string staged =
            file_replace::writeTemporary(target, files[i].text, true, {}, result, inFolder ? stage : std::string());
        if (staged.empty()) {
            discardAll();
            return outcome;
        }
        const std::string finalPath = inFolder ? joined(base, file_replace::nameOf(files[i].path)) : target.file;
        // Paths in the stage are absolute already. One beside a target may be relative, such as
        // "sub/.b.asm.korvane-tmp-12-x", and gets the working folder put before it.
        const std::string stagedPath = staged[0] == '/' ? staged : joined(absoluteFolder("."), staged);
        (inFolder ? moves : linkMoves).push_back({stagedPath, finalPath});
        (inFolder ? movedPaths : linkPaths).push_back(files[i].path);
        if (target.throughLink)
            outcome.throughLinks.push_back(files[i].path);
    }
    // Only the stage's moves are listed, as foreignMove would refuse the others. Each staged file
    // has been flushed by now, so a complete list stands for complete contents.
    outcome.result = writeManifest(stage, moves, files[0].path);
    if (!outcome.result.ok()) {
        discardAll();
        outcome.throughLinks.clear();
        return outcome;
    }

    // Files through links first: while they are renamed the stage's files
    // are all still staged, and a stop leaves the folder's old files whole.
    const size_t total = moves.size() + linkMoves.size();
    for (size_t i = 0; i < linkMoves.size(); ++i) {
        if (file_replace::renameFile(linkMoves[i].staged.c_str(), linkMoves[i].target.c_str()) == 0)
            continue;
        // Saved first, as the cleanup below makes calls that may change errno.
        const int error = errno;
        outcome.throughLinks.clear();
        // The first i moves are done and their staged names gone. With three moves and a failure
        // at i = 2, one is left for discardAll to remove. `linkPaths` is not shortened, so index i
        // still names the file that failed.
        linkMoves.erase(linkMoves.begin(), linkMoves.begin() + long(i));
        discardAll();
        if (i == 0) {
            outcome.result = storage::systemFailure(storage::Action::Write, linkPaths[i], error);
        } else {
            outcome.result = storage::failure(storage::Action::Write, storage::Fault::Interrupted, linkPaths[i],
                                              "the export stopped after " + std::to_string(i) + " of "
                                                  + std::to_string(total)
                                                  + " files; export again to write the whole set");
            outcome.result.error = error;
        }
        return outcome;
    }
    for (size_t i = 0; i < moves.size(); ++i) {
        if (file_replace::renameFile(moves[i].staged.c_str(), moves[i].target.c_str()) == 0)
            continue;
        const int error = errno;
        outcome.throughLinks.clear();
        // Counts the files already replaced: with two link moves done and a failure at i = 1 of
        // three stage moves, 3 of 5. Only at 0 is every old file still in place, so that the stage
        // can simply be discarded.
        const size_t done = linkMoves.size() + i;
        if (done == 0) {
            discardStaged(moves, stage);
            outcome.result = storage::systemFailure(storage::Action::Write, files[0].path, error);
        } else {
            // Old files are replaced already: the stage stays as the mark of
            // an unfinished set, and the next write into the folder completes it.
            outcome.result = storage::failure(storage::Action::Write, storage::Fault::Interrupted, movedPaths[i],
                                              "the export stopped after " + std::to_string(done) + " of "
                                                  + std::to_string(total)
                                                  + " files; the next export into this folder completes the set");
            outcome.result.error = error;
        }
        return outcome;
    }
    std::vector<Move> all = linkMoves;
    all.insert(all.end(), moves.begin(), moves.end());
    // Flushed while the list still exists: were it removed first, a crash could lose both the new
    // names and the means to redo the renames.
    const bool flushed = flushFolders(all);
    // Read at once, before the calls below can overwrite it.
    const int flushError = errno;
    ::unlink(joined(stage, manifestName).c_str());
    ::rmdir(stage.c_str());
    // Puts the removal of the stage on the disk too. Its result is not checked, as the files
    // themselves are in place by then.
    file_replace::flushFolder(base);
    if (!flushed) {
        // Every file is in place, but the disk may not keep the new names.
        outcome.result = storage::systemFailure(storage::Action::Write, files[0].path, flushError);
        outcome.throughLinks.clear();
    }
    return outcome;
}

}  // namespace file_set
