/*
 * Turns a failed file operation into a Result and a Result into the text shown to the user.
 * failure and systemFailure build the Result, the latter choosing the fault from an errno value.
 * reason words the fault alone, and message and oneLine wrap it with the action and the path. The
 * detail string is spliced into the middle of sentences, so whoever fills it must match the
 * wording that reason puts around it.
 */
#include "project/storage_result.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <sys/stat.h>

#include "project/text_file.h"

namespace storage {
namespace {

// strerror has a text even for 0, so 0 is turned into an empty string here; the copy into a string
// matters because a later strerror call may overwrite the buffer.
std::string systemText(int error) { return error != 0 ? std::string(std::strerror(error)) : std::string(); }

// " (No space left on device)" after a text that already says it in words.
std::string systemNote(const Result& result)
{
    return result.error != 0 ? " (" + systemText(result.error) + ")" : std::string();
}

const char* headline(Action action)
{
    switch (action) {
    case Action::Open: return "Can't open file";
    case Action::Save: return "Can't save file";
    case Action::Backup: return "Can't write the backup";
    case Action::Write: return "Can't write file";
    }
    // The switch has no default, so a compiler can warn about an enumerator without a case; this
    // line serves values outside the enum.
    return "Can't use file";
}

std::string loadedText(Loaded loaded)
{
    switch (loaded) {
    case Loaded::Project: return "The project was loaded but its backup";
    case Loaded::Patterns: return "The patterns were loaded but their backup";
    case Loaded::Gfx: return "The Sprite GFX were loaded but their backup";
    }
    return "The file was loaded but its backup";
}

std::string capitalised(std::string text)
{
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z')
        text[0] = char(text[0] - 'a' + 'A');
    return text;
}

std::string lowered(std::string text)
{
    // Only a first letter from A to Z changes, whatever the locale: "No space left" becomes "no
    // space left", and the rest, such as a path, stays as it is.
    if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z')
        text[0] = char(text[0] - 'A' + 'a');
    return text;
}

}  // namespace

Result failure(Action action, Fault fault, const std::string& path, const std::string& detail)
{
    // The other fields keep their defaults: error is 0 and loaded is Project. For a backup failure
    // after loading patterns or Sprite GFX, the caller sets loaded itself, or the text speaks of
    // the project.
    Result result;
    result.action = action;
    result.fault = fault;
    result.path = path;
    result.detail = detail;
    return result;
}

Result systemFailure(Action action, const std::string& path, int error)
{
    Fault fault = Fault::System;
    std::string detail;
    switch (error) {
    // Opening for reading fails this way when the file is absent. A write can create the file, so
    // for the other actions the folder is what is absent.
    case ENOENT: fault = action == Action::Open ? Fault::Missing : Fault::MissingFolder; break;
    case ENOTDIR: fault = Fault::NotAFolderOnPath; break;
    case EACCES:
    case EPERM: fault = Fault::PermissionDenied; break;
    case EROFS: fault = Fault::ReadOnlyFileSystem; break;
    // Disk, quota and file size limit share one fault; the number kept in error lets reason add
    // the system's own words for which it was.
    case ENOSPC:
    case EDQUOT:
    case EFBIG: fault = Fault::DiskFull; break;
    case EISDIR:
        fault = Fault::NotRegularFile;
        detail = "a folder";
        break;
    case ELOOP: fault = Fault::LinkLoop; break;
    case ENXIO: {
        // Opening a socket (or a device without its hardware) says "no such
        // device or address": say what the file is instead.
        struct stat info;
        // stat may overwrite errno, but the number to report was passed in by value. If stat fails
        // or finds a regular file, the fault stays System with that number.
        if (!path.empty() && ::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
            fault = Fault::NotRegularFile;
            detail = fileTypeName(info.st_mode);
        }
        break;
    }
    default: break;
    }
    Result result = failure(action, fault, path, detail);
    result.error = error;
    return result;
}

std::string sizeText(unsigned long long bytes)
{
    // A number with its thousands apart: 16,777,217.
    auto grouped = [](unsigned long long number) {
        std::string digits = std::to_string(number);
        // Commas go in from the right, so the positions still to come do not shift: "16777217"
        // becomes "16777,217" at 5, then "16,777,217" at 2, and the loop ends as 2 is not above 3.
        for (size_t at = digits.size(); at > 3; at -= 3)
            digits.insert(at - 3, ",");
        return digits;
    };
    const std::string size = grouped(bytes) + (bytes == 1 ? " byte" : " bytes");
    if (bytes <= text_file::maxFileSize)
        return size;
    // The return above ensures bytes is larger than the limit, so this unsigned subtraction cannot
    // wrap.
    const unsigned long long over = bytes - text_file::maxFileSize;
    return size + ", " + (over == 1 ? std::string("one") : grouped(over)) + " more than the 16 MB";
}

std::string fileTypeName(unsigned mode)
{
    // The mask strips the permission bits, leaving a type to compare whole: mode 0100644 becomes
    // S_IFREG.
    switch (mode & S_IFMT) {
    case S_IFDIR: return "a folder";
    case S_IFCHR: return "a character device";
    case S_IFBLK: return "a block device";
    case S_IFIFO: return "a named pipe (FIFO)";
    case S_IFSOCK: return "a socket";
    case S_IFLNK: return "a symbolic link";
    case S_IFREG: return "a regular file";
    }
    return "not a regular file";
}

std::string reason(const Result& result)
{
    const std::string& detail = result.detail;
    switch (result.fault) {
    case Fault::None: return {};
    case Fault::NoPath: return "no file name was given";
    case Fault::Missing: return "the file does not exist";
    case Fault::MissingFolder: return "its folder does not exist";
    case Fault::NotAFolderOnPath: return "a part of its path is a file, not a folder";
    case Fault::PermissionDenied:
        return result.action == Action::Open ? "permission denied: you may not read it"
                                              : "permission denied: you may not write it or its folder";
    case Fault::ReadOnlyFile: return "the file is read-only";
    case Fault::ReadOnlyFileSystem: return "the file system is read-only";
    case Fault::DiskFull: return "there is no room left to write it" + systemNote(result);
    case Fault::NotRegularFile:
        return "it is " + (detail.empty() ? std::string("not a regular file") : detail + ", not a regular file")
            + (result.action == Action::Open ? "" : "; only regular files are replaced");
    case Fault::LinkLoop: return "it is a symbolic link that leads round in a loop";
    case Fault::DanglingLink: return "it is a symbolic link to " + detail + ", which does not exist";
    // The detail comes from sizeText and ends in "more than the 16 MB", which this text completes
    // with "Korvane reads".
    case Fault::TooLarge: return "it is " + detail + " Korvane reads";
    case Fault::TooLargeWritten: return "once written, its text would be " + detail + " Korvane reads back";
    case Fault::Empty: return "the file is empty";
    case Fault::NotJson: return "it is not a JSON file" + (detail.empty() ? std::string() : " (" + detail + ")");
    case Fault::TooDeep: return "its values nest deeper than Korvane reads (256 levels)";
    case Fault::WrongKind: return "it is " + detail;
    case Fault::Interrupted: return detail + systemNote(result);
    case Fault::Locked:
        return "another program is changing it (it holds the file's lock" + (detail.empty() ? "" : ", " + detail)
            + "); try again when it is done";
    case Fault::NeedsRepair: return detail + " (Korvane would have to change it to load it)";
    // An error of 0 has no system text, so a plain phrase keeps the sentence from ending in
    // nothing.
    case Fault::System: return result.error != 0 ? lowered(systemText(result.error)) : "it failed";
    }
    return {};
}

std::string message(const Result& result)
{
    if (result.ok())
        return {};
    const std::string why = reason(result);
    // For a backup, result.path is the backup's own path, and the headline says first that the
    // load itself took effect.
    if (result.action == Action::Backup)
        return loadedText(result.loaded) + " could not be written: " + why + ".\nBackup: " + result.path;
    // reason gives lower case without a stop, so both are added here; oneLine uses the same words
    // unchanged.
    return std::string(headline(result.action)) + ": " + result.path + "\n" + capitalised(why) + ".";
}

std::string oneLine(const Result& result)
{
    if (result.ok())
        return {};
    const std::string why = reason(result);
    if (result.action == Action::Backup)
        return lowered(loadedText(result.loaded)) + " " + result.path + " could not be written: " + why;
    return lowered(headline(result.action)) + " " + result.path + ": " + why;
}

}  // namespace storage
