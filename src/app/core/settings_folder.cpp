/*
 * Works out where the settings folder is, reads its files up to a size limit and writes them back
 * whole through file_replace. readFile and writeFile carry both the settings and the layout, and
 * flags shared by the methods decide what may still happen after a failure. writingFailed stops
 * writing of both files, while settingsUnreadable and layoutUnreadable each protect one file from
 * being overwritten. None of these flags is cleared again, so a failure holds for the object's
 * lifetime.
 */
#include "app/core/settings_folder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "project/file_replace.h"

namespace fs = std::filesystem;

namespace {

// Larger files are not settings this program wrote.
constexpr off_t maxSettingsFileSize = 1024 * 1024;

constexpr const char* newSettingsFileHeader = "# Korvane's settings: one key=value per line. Keys Korvane does not\n"
                                              "# know are kept, so other versions can add their own.\n";

}  // namespace

fs::path settingsFolderFor(const char* xdgConfigHome, const char* home)
{
    // Relative values are to be ignored (XDG base directory rules).
    if (xdgConfigHome != nullptr && xdgConfigHome[0] == '/')
        return fs::path(xdgConfigHome) / "korvane";
    if (home != nullptr && home[0] == '/')
        return fs::path(home) / ".config" / "korvane";
    // The empty path stands for "no folder": reads are then skipped, and makeFolder reports the
    // problem at the first write.
    return {};
}

fs::path settingsFolderFromEnvironment()
{
    return settingsFolderFor(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
}

SettingsFolder::SettingsFolder(fs::path folder, Reporter reporter)
    : folderPath(std::move(folder)), reporter(std::move(reporter))
{
}

void SettingsFolder::report(const std::string& message)
{
    if (reported)
        return;
    // Set before the callback runs, and even without a reporter, so problemReported() is right in
    // both cases and a reporter that leads back here is not called twice.
    reported = true;
    if (reporter)
        reporter(message);
}

// Opened without blocking and checked to be a regular file before anything is
// read, so a FIFO or a device in place of the file cannot hang or flood us.
SettingsFolder::ReadResult SettingsFolder::readFile(const fs::path& path, std::string& text)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR)  // the file, or a folder on its way, is not there
            return ReadResult::Missing;
        report("settings are not kept: cannot read " + path.string() + ": " + std::strerror(errno));
        return ReadResult::Failed;
    }
    struct stat info {};
    std::string problem;
    if (::fstat(fd, &info) != 0)
        problem = std::strerror(errno);
    else if (!S_ISREG(info.st_mode))
        problem = "not a regular file";
    else if (info.st_size > maxSettingsFileSize)
        problem = "larger than 1 MB";
    // Callers must go by the result and not by the text: a read that fails further on can leave
    // part of the file here, and a failed open leaves the string as it was.
    text.clear();
    char buffer[8192];
    while (problem.empty()) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A signal interrupted the read before any data came, so it is tried again.
        if (n < 0 && errno == EINTR)
            continue;
        // The size is counted again while reading because the file can grow after fstat. Exactly
        // 1048576 bytes are accepted; one more is a failure.
        if (n < 0)
            problem = std::strerror(errno);
        else if (n == 0)
            break;
        else if (text.size() + size_t(n) > size_t(maxSettingsFileSize))
            problem = "larger than 1 MB";
        else
            text.append(buffer, size_t(n));
    }
    ::close(fd);
    if (!problem.empty()) {
        report("settings are not kept: cannot read " + path.string() + ": " + problem);
        return ReadResult::Failed;
    }
    return ReadResult::Read;
}

bool SettingsFolder::makeFolder()
{
    if (writingFailed)
        return false;
    if (folderPath.empty()) {
        writingFailed = true;
        report("settings are not kept: neither XDG_CONFIG_HOME nor HOME names a folder");
        return false;
    }
    std::error_code error;
    fs::create_directories(folderPath, error);
    // When the path turns out to be something else and no error was set, the reason below falls
    // back to "not a folder".
    if (!error && fs::is_directory(folderPath, error))
        return true;
    writingFailed = true;
    const std::string reason = error ? error.message() : "not a folder";
    report("settings are not kept: cannot make the folder " + folderPath.string() + ": " + reason);
    return false;
}

bool SettingsFolder::writeFile(const fs::path& path, const std::string& text)
{
    if (!makeFolder())
        return false;
    const storage::Result result = file_replace::replace(path.string(), text).result;
    if (result.ok())
        return true;
    // One failed write, of either file, makes makeFolder refuse the later ones.
    writingFailed = true;
    report("settings are not kept: cannot write " + path.string() + ": " + storage::reason(result));
    return false;
}

Settings SettingsFolder::readSettings()
{
    std::string text;
    if (folderPath.empty())
        return {};
    switch (readFile(settingsFile(), text)) {
    case ReadResult::Read:
        return Settings::parse(text);
    case ReadResult::Missing:
        return {};
    case ReadResult::Failed:
        settingsUnreadable = true;
        return {};
    }
    return {};
}

bool SettingsFolder::updateSettings(const std::function<void(Settings&)>& change)
{
    if (settingsUnreadable || writingFailed)
        return false;
    std::string text;
    Settings settings;
    if (!folderPath.empty()) {
        const ReadResult result = readFile(settingsFile(), text);
        if (result == ReadResult::Failed) {
            settingsUnreadable = true;
            return false;
        }
        if (result == ReadResult::Read)
            settings = Settings::parse(text);
    }
    // An empty text means no folder, no file or an empty file; all three start from the header.
    if (text.empty())
        settings = Settings::parse(newSettingsFileHeader);
    change(settings);
    const std::string updated = settings.text();
    // An unchanged file is not rewritten. With an empty text the code goes on to writeFile, which
    // is also how a missing folder gets reported.
    if (updated == text && !text.empty())
        return true;
    return writeFile(settingsFile(), updated);
}

std::optional<std::string> SettingsFolder::readLayout(const fs::path& workingFolder)
{
    std::string text;
    if (!folderPath.empty()) {
        const ReadResult result = readFile(layoutFile(), text);
        if (result == ReadResult::Read) {
            lastLayout = text;
            return text;
        }
        if (result == ReadResult::Failed) {
            layoutUnreadable = true;
            return std::nullopt;
        }
    }
    // A failure on this older file leaves layoutUnreadable alone, since the file that writeLayout
    // replaces is a different one.
    if (workingFolder.empty() || readFile(workingFolder / "imgui.ini", text) != ReadResult::Read)
        return std::nullopt;
    // lastLayout stands for what the folder's file holds. If the copy fails it stays unset, so
    // writeLayout does not claim that this text is kept.
    if (writeFile(layoutFile(), text))
        lastLayout = text;
    return text;
}

bool SettingsFolder::writeLayout(const std::string& text)
{
    // An unset lastLayout differs from any string, even an empty one, so a first layout is not
    // skipped.
    if (lastLayout == text)
        return true;
    if (layoutUnreadable)
        return false;
    if (!writeFile(layoutFile(), text))
        return false;
    lastLayout = text;
    return true;
}
