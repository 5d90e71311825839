/*
 * Finds the reason for a failed load or save by looking at the file again afterwards. loadFailure
 * goes through whyNotLoadable, which first opens the file, then parses it and judges its kind by
 * its top level. saveFailure and backupFailure go through whyNotWritten, which looks at the folder
 * and the target before it turns to the errno of the write. Both sides word an errno through
 * errorReason. The file may have changed since the failure, so each side ends in a general text
 * when nothing wrong is found.
 */
#include "project/file_problem.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "project/project.h"
#include "project/text_file.h"

namespace file_problem {
namespace {

namespace fs = std::filesystem;

// The folder a path names its file in ("." for a bare name).
fs::path folderOf(const std::string& path)
{
    // "a.json" has no parent path and gives ".", while "x/a.json" gives "x".
    const fs::path parent = fs::path(path).parent_path();
    return parent.empty() ? fs::path(".") : parent;
}

// The system reports a missing file and a missing folder alike, so the folder is looked at first
// to tell them apart.
std::string missingReason(const std::string& path)
{
    std::error_code error;
    const fs::path folder = folderOf(path);
    if (!fs::exists(folder, error))
        return "The folder " + folder.string() + " does not exist";
    if (!fs::is_directory(folder, error))
        return folder.string() + " is not a folder";
    return "The file does not exist";
}

std::string errorReason(const std::string& path, int error)
{
    switch (error) {
    case ENOENT:
    // ENOTDIR means that a part of the path is a file: for "a.txt/b.json" the answer is "a.txt is
    // not a folder".
    case ENOTDIR: return missingReason(path);
    case EACCES:
    case EPERM: return "Permission denied";
    case EISDIR: return "It is a folder, not a file";
    case ENOSPC:
    case EDQUOT: return "The disk is full";
    case EROFS: return "The disk is read-only";
    // Shifting by 20 bits turns bytes into MiB.
    case EFBIG: return "It is too large (at most " + std::to_string(text_file::maxFileSize >> 20) + " MiB)";
    case ENAMETOOLONG: return "The name is too long";
    case ELOOP: return "Its links lead round in a circle";
    default: return std::strerror(error);
    }
}

// Why the file cannot be opened and read as a whole; empty when it can.
std::string whyNotReadable(const std::string& path)
{
    // O_NONBLOCK: a named pipe is looked at without waiting for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errorReason(path, errno);
    struct stat info {};
    const bool known = ::fstat(fd, &info) == 0;
    // Kept here because close may change errno.
    const int statError = errno;
    ::close(fd);
    if (!known)
        return errorReason(path, statError);
    // A folder opens for reading without an error, so it only shows here.
    if (S_ISDIR(info.st_mode))
        return errorReason(path, EISDIR);
    if (!S_ISREG(info.st_mode))
        return "It is not a regular file (a device, a pipe or a socket)";
    if (uint64_t(info.st_size) > text_file::maxFileSize)
        return "It is too large: " + std::to_string(info.st_size) + " bytes, more than the "
            + std::to_string(text_file::maxFileSize >> 20) + " MiB a Korvane file can have";
    return {};
}

// An element of a patterns file starts with its pixel list, one of a Sprite GFX file with its name.
FileKind kindOfElement(const nlohmann::json& element)
{
    // [[0, 1], ...] counts as a pattern and ["Hero", ...] as a Sprite GFX; only the first item is
    // looked at.
    if (!element.is_array() || element.empty())
        return FileKind::Unknown;
    if (element.front().is_array())
        return FileKind::Patterns;
    if (element.front().is_string())
        return FileKind::Gfx;
    return FileKind::Unknown;
}

}  // namespace

const char* kindName(FileKind kind)
{
    switch (kind) {
    case FileKind::Project: return "project";
    case FileKind::Patterns: return "Sprite Patterns file";
    case FileKind::Gfx: return "Sprite GFX file";
    case FileKind::Unknown: break;
    }
    return "Korvane file";
}

FileKind kindOfValue(const nlohmann::json& value)
{
    if (value.is_object())
        return FileKind::Project;
    if (!value.is_array())
        return FileKind::Unknown;
    bool patterns = false, gfx = false;
    for (const nlohmann::json& element : value) {
        const FileKind kind = kindOfElement(element);
        patterns = patterns || kind == FileKind::Patterns;
        gfx = gfx || kind == FileKind::Gfx;
    }
    // Equal flags mean that no element showed a kind or that both kinds appear, and neither case
    // decides.
    if (patterns == gfx)
        return FileKind::Unknown;
    return patterns ? FileKind::Patterns : FileKind::Gfx;
}

std::string whyNotLoadable(const std::string& path, FileKind wanted)
{
    if (std::string unreadable = whyNotReadable(path); !unreadable.empty())
        return unreadable;
    const std::optional<nlohmann::json> value = readJsonFile(path);
    if (!value)
        return "It is not a JSON file";
    const FileKind found = kindOfValue(*value);
    // An Unknown list fits both list kinds, so an empty list is no error. The is_array test keeps
    // out a bare number or string, which is Unknown too.
    const bool fits = wanted == FileKind::Project ? value->is_object()
                                                  : value->is_array() && (found == wanted || found == FileKind::Unknown);
    if (fits)
        return {};
    if (found == FileKind::Unknown)
        return std::string("It is a JSON file, but not a ") + kindName(wanted);
    return std::string("It is a ") + kindName(found) + ", not a " + kindName(wanted);
}

// The state of the folder and target is checked before `error`, since it names the cause more
// exactly than an errno does.
std::string whyNotWritten(const std::string& path, int error)
{
    std::error_code ignored;
    const fs::path folder = folderOf(path);
    if (!fs::exists(folder, ignored))
        return "The folder " + folder.string() + " does not exist";
    if (!fs::is_directory(folder, ignored))
        return folder.string() + " is not a folder";
    // Follows links, so a link is judged by the file it leads to; a path that does not exist yet
    // passes both checks below.
    const fs::file_status status = fs::status(path, ignored);
    if (fs::is_directory(status))
        return errorReason(path, EISDIR);
    if (fs::exists(status) && !fs::is_regular_file(status))
        return "It is not a regular file (a device, a pipe or a socket)";
    if (error != 0)
        return errorReason(path, error);
    // With no errno to go by, tests whether the folder takes new files; access leaves its own
    // errno for the text.
    if (::access(folder.c_str(), W_OK) != 0)
        return errorReason(path, errno);
    return "The system refused the write";
}

std::string loadFailure(const std::string& path, FileKind kind, int result)
{
    std::string why = whyNotLoadable(path, kind);
    if (why.empty())  // changed since the load looked at it
        why = "It could not be read";
    return "Can't open file: " + path + "\n" + why + "\nErrorNum: " + std::to_string(result);
}

std::string saveFailure(const std::string& path, int error, int result)
{
    return "Can't save file: " + path + "\n" + whyNotWritten(path, error) + "\nErrorNum: " + std::to_string(result);
}

// `error` belongs to the write of the backup, so the reason is looked for at the ".bak" path and
// not at `path`.
std::string backupFailure(const std::string& path, FileKind kind, int error, int result)
{
    const std::string backup = path + ".bak";
    const char* what = kind == FileKind::Project ? "The project was loaded" : "The file was loaded";
    return std::string(what) + ", but its backup could not be written: " + whyNotWritten(backup, error) + "\n"
        + backup + "\nErrorNum: " + std::to_string(result);
}

}  // namespace file_problem
