// The one way the program replaces a file: project saves, partial saves,
// backups, the export and the command line's output all come here.
//
// Only a regular file, or a symbolic link to one where the caller allows it,
// is ever replaced; folders, devices, named pipes and sockets are refused.
// The new text is written to a temporary file in the same folder, flushed,
// and renamed over the old name, so the name holds the old file or all of
// the new one. The temporary has no name while it is written (O_TMPFILE)
// where the file system allows; elsewhere, and for the moment between naming
// it and the rename, its name is ".<name>.korvane-tmp-<pid>-<random>", which
// the next replacement of the same file removes once that process is gone.
// A replaced file keeps its permissions and owner (a backup takes those of
// the file it copies instead). The order is: write the temporary, flush it,
// rename it, flush the folder. A failing flush fails the replacement: before
// the rename the old file stays and the temporary goes; after it the new
// file stays but the replacement is reported failed, as the disk may not
// keep its name.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include <sys/stat.h>

#include "project/storage_result.h"

namespace file_replace {

enum class Links {
    Follow,   // a link to a regular file stays a link; the file it leads to is replaced
    Replace,  // a link is replaced by a regular file; what it leads to is left alone (backups)
};

struct Options {
    storage::Action action = storage::Action::Save;
    bool flushToDisk = true;
    Links links = Links::Follow;
    // The file gets this file's permissions (at most, the umask applies) and,
    // where the process may give them, its owner and group, instead of an
    // existing file's or 0666 less the umask: a backup is never more open
    // than the file it copies, whoever owned the backup it replaces.
    std::string permissionsOf;
};

// The file a replacement of a path writes, once the path has passed the checks.
struct Target {
    std::string file;          // the path itself, or the file its link leads to
    bool exists = false;       // a regular file is there (and keeps mode and owner)
    bool throughLink = false;  // `file` is the file a link leads to
    struct stat info {};       // of the existing file
};

// Checks `path` for a replacement and finds the file it writes. Refuses an
// empty path, anything but a regular file, links the rule does not follow,
// links that loop or lead nowhere, and files that are read-only.
storage::Result findTarget(const std::string& path, Links links, Target& target,
                           storage::Action action = storage::Action::Save);

struct Outcome {
    storage::Result result;  // fault None when replaced
    Target target;           // what was written
};

// Replaces the file at `path` with `contents` (see the top of this file).
// On failure `path` is untouched and no temporary file is left.
Outcome replace(const std::string& path, std::string_view contents, const Options& options = {});

// Takes the next piece of a file's contents; false, with errno set, when it
// could not be written.
using Sink = std::function<bool(std::string_view piece)>;
// Gives a file's contents through `put`, piece by piece, so that they are
// never held whole; false when it stopped (after a failing put, or for a
// reason of its own). It may be called again, from the start, and must then
// give the same bytes.
using Producer = std::function<bool(const Sink& put)>;

// The same as replace with the contents `produce` gives. A producer that
// stops leaves `path` untouched and no temporary file; a stop of its own
// (no put failed) is reported as Fault::Interrupted.
Outcome replaceStreamed(const std::string& path, const Producer& produce, const Options& options = {});

// A complete, flushed file with `contents` under a fresh temporary name
// beside `target` (in `folder` instead when it is given), ready to be renamed
// over it; it gets the mode and owner `target` should keep (those of
// `permissionsOf` when it is given, see Options). Returns its name,
// or empty with `result` set.
std::string writeTemporary(const Target& target, std::string_view contents, bool flushToDisk,
                           const std::string& permissionsOf, storage::Result& result,
                           const std::string& folder = {});
std::string writeTemporaryStreamed(const Target& target, const Producer& produce, bool flushToDisk,
                                   const std::string& permissionsOf, storage::Result& result,
                                   const std::string& folder = {});

// Removes temporary files that replacements of `target` left behind when
// their process was killed (the current process's own included).
void removeLeftoverTemporaries(const std::string& target);

// True when `name` is a temporary file name that replacements make.
bool isTemporaryName(const std::string& name);
// The name of the file a temporary of that name was made for ("" when
// `name` is not one): ".a.asm.korvane-tmp-12-x" was made for "a.asm".
std::string targetNameOfTemporary(const std::string& name);

// The rename every replacement ends with; tests put a failing one in its place.
int renameFile(const char* from, const char* to);
// Flushes a folder's entries (names made or changed in it) to the disk;
// false, with errno set, when that fails.
bool flushFolder(const std::string& folder);

// The folder part of a path ("." for a bare name) and its last part.
std::string folderOf(const std::string& path);
std::string nameOf(const std::string& path);

namespace testing {
using RenameStep = int (*)(const char* from, const char* to);
// Sets the rename step (nullptr: the system's rename); returns the previous one.
RenameStep setRenameStep(RenameStep step);
// The flush steps, given the open descriptor: of a written file before its
// rename (fsync), and of a folder after names in it changed (fsync of the
// folder). A step returns 0, or -1 with errno set. nullptr: the system's.
using FlushStep = int (*)(int fd);
FlushStep setFileFlushStep(FlushStep step);
FlushStep setFolderFlushStep(FlushStep step);
// With false, temporaries are always named files, as on file systems
// without O_TMPFILE. Returns the previous setting.
bool setUnnamedTemporaries(bool allowed);
}  // namespace testing

}  // namespace file_replace
