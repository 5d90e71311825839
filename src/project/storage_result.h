// What a read or write of a file came to, and the one text that tells the
// user why it failed: the "Error" popups and the command line show the same.
#pragma once

#include <string>
#include <vector>

namespace storage {

// What was being done with the file.
enum class Action {
    Open,    // a project or partial file read
    Save,    // a project or partial file written
    Backup,  // the backup a load writes beside the file it read
    Write,   // an exported or rendered file
};

// What the file held when it was loaded (for the wording of a backup failure).
enum class Loaded { Project, Patterns, Gfx };

enum class Fault {
    None,
    NoPath,              // no file name was given
    Missing,             // the file does not exist
    MissingFolder,       // the folder to write into does not exist
    NotAFolderOnPath,    // a part of the path is a file, not a folder
    PermissionDenied,    // the system refused access
    ReadOnlyFile,        // a file nobody may write is not replaced
    ReadOnlyFileSystem,  // the file system is mounted read-only
    DiskFull,            // no room left (disk, quota or file size limit)
    NotRegularFile,      // a folder, device, named pipe or socket; `detail` names it
    LinkLoop,            // a symbolic link that leads back to itself
    DanglingLink,        // a symbolic link to nothing; `detail` is where it leads
    TooLarge,            // larger than the reader takes; `detail` is the size
    TooLargeWritten,     // its text would be larger than the reader takes back
    Empty,               // nothing in the file
    NotJson,             // not well-formed JSON; `detail` is the parser's finding
    TooDeep,             // values nested deeper than the reader goes
    WrongKind,           // JSON of another kind (or an object that is no project); `detail` names what it holds
    Interrupted,         // an export set was left part written; `detail` says how far
    Locked,              // another program holds the file's lock; `detail` says how long was waited
    NeedsRepair,         // a project or partial file the editors would have to change to hold; `detail` names the first place
    System,              // any other failure the system reports
};

struct Result {
    Action action = Action::Open;
    Fault fault = Fault::None;
    std::string path;    // the file concerned
    int error = 0;       // the system's error number, when it gave one
    std::string detail;  // the particulars a fault's text names (see Fault)
    Loaded loaded = Loaded::Project;  // for Action::Backup: what the load took in
    // A load with a repair: what it changed, and where the file's own bytes were copied.
    std::vector<std::string> repairs;
    std::string repairBackup;

    bool ok() const { return fault == Fault::None; }
    // 0 when ok, 1 when not: the number the menus show after "ErrorNum: ".
    int code() const { return ok() ? 0 : 1; }
};

// Builders for the usual cases.
Result failure(Action action, Fault fault, const std::string& path, const std::string& detail = {});
// The fault the system's error number stands for.
Result systemFailure(Action action, const std::string& path, int error);

// Why it failed, in words, starting in lower case without a final stop:
// "its folder does not exist", "it is a named pipe, not a regular file".
std::string reason(const Result& result);

// The popup text: what failed with the file's path on the first line, why on
// the second ("Can't open file: /x/a.vedrak\nIt is not a JSON file.").
// A failed backup after a load starts "The project was loaded but its backup
// could not be written: ...". Empty for a result without a fault.
std::string message(const Result& result);

// The same on one line for the command line, in lower case:
// "can't open file /x/a.vedrak: it is not a JSON file".
std::string oneLine(const Result& result);

// A file's size against the 16 MB (16,777,216 bytes) Korvane reads, for
// the faults TooLarge and TooLargeWritten: "16,777,217 bytes, one more than
// the 16 MB", "20,000,000 bytes, 3,222,784 more than the 16 MB"; a size
// within the limit is "980 bytes".
std::string sizeText(unsigned long long bytes);

// "a folder", "a named pipe (FIFO)", ... for a file type from stat's st_mode.
std::string fileTypeName(unsigned mode);

}  // namespace storage
