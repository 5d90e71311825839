// The user's settings folder, $XDG_CONFIG_HOME/korvane/ (~/.config/korvane/
// by default): the editor's settings file and the GUI's window layout
// (imgui.ini). The folder is made when something is first written. When it
// cannot be made or written, or a file in it cannot be read, the program goes
// on without keeping settings; the first such problem is reported once
// through the reporter, later ones silently.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "app/core/settings_file.h"

// The settings folder for these environment values (nullptr when unset): an
// absolute XDG_CONFIG_HOME, else HOME/.config; empty when neither gives one.
std::filesystem::path settingsFolderFor(const char* xdgConfigHome, const char* home);
std::filesystem::path settingsFolderFromEnvironment();

class SettingsFolder {
public:
    using Reporter = std::function<void(const std::string& message)>;

    SettingsFolder(std::filesystem::path folder, Reporter reporter);

    const std::filesystem::path& folder() const { return folderPath; }
    std::filesystem::path settingsFile() const { return folderPath / "settings.conf"; }
    std::filesystem::path layoutFile() const { return folderPath / "imgui.ini"; }

    // The settings file's contents; empty settings when there is none yet.
    Settings readSettings();
    // Reads the settings file again, lets `change` set its keys, and writes
    // it back, so that keys other code (or another version) wrote are kept.
    // Nothing is written when the file exists but cannot be read.
    bool updateSettings(const std::function<void(Settings&)>& change);

    // The window layout to start with: the folder's imgui.ini, or else an
    // imgui.ini in `workingFolder` (from the time the layout was kept there),
    // which is then copied into the folder and left where it is.
    std::optional<std::string> readLayout(const std::filesystem::path& workingFolder);
    // Keeps the layout; does nothing when it equals what was last read or written.
    bool writeLayout(const std::string& text);

    // True once a problem has been reported; nothing more is reported then.
    bool problemReported() const { return reported; }

private:
    enum class ReadResult { Read, Missing, Failed };
    ReadResult readFile(const std::filesystem::path& path, std::string& text);
    bool writeFile(const std::filesystem::path& path, const std::string& text);
    bool makeFolder();
    void report(const std::string& message);

    std::filesystem::path folderPath;
    Reporter reporter;
    bool reported = false;
    bool writingFailed = false;      // the folder or a file in it cannot be written: stop trying
    bool settingsUnreadable = false; // never replace a file that could not be read
    bool layoutUnreadable = false;
    std::optional<std::string> lastLayout;
};
