// The user's settings folder: where it is, made on first write, kept keys,
// the imgui.ini moved from the working folder, and folders that cannot be used.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "app/core/settings_folder.h"
#include "unit/export/export_fixture.h"

namespace fs = std::filesystem;
using export_fixture::readFile;
using export_fixture::TempDir;
using export_fixture::writeFile;

namespace {

// Members are built in the order they stand: folder takes its path from temp, and its callback
// writes to messages, so both must come before it. Neither "config" nor "korvane" exists when a
// test starts, so a test that needs a file there makes the folders first.
struct FolderFixture : ::testing::Test {
    TempDir temp;
    std::vector<std::string> messages;
    SettingsFolder folder{temp.path / "config" / "korvane", [this](const std::string& m) { messages.push_back(m); }};

    // The change handed to updateSettings. It touches one key, so whatever else stands in the file
    // afterwards was kept or added by the update itself.
    static void setWidth(Settings& settings) { settings.setInteger(settings_keys::windowWidth, 1280); }
};

}  // namespace

// The first argument wins only when it is an absolute path. Null, empty or relative, it gives way
// to ".config" under the home folder.
TEST(SettingsFolderPlace, FromTheEnvironment)
{
    EXPECT_EQ(settingsFolderFor("/x/cfg", "/home/u"), fs::path("/x/cfg/korvane"));
    EXPECT_EQ(settingsFolderFor(nullptr, "/home/u"), fs::path("/home/u/.config/korvane"));
    EXPECT_EQ(settingsFolderFor("", "/home/u"), fs::path("/home/u/.config/korvane"));
    EXPECT_EQ(settingsFolderFor("relative/cfg", "/home/u"), fs::path("/home/u/.config/korvane")) << "ignored";
    // Without a usable home there is no folder at all. The result is an empty path, the same value
    // the "nowhere" object below is built with.
    EXPECT_EQ(settingsFolderFor(nullptr, nullptr), fs::path());
    EXPECT_EQ(settingsFolderFor(nullptr, "relative"), fs::path());
}

TEST_F(FolderFixture, MadeOnlyWhenSomethingIsWritten)
{
    EXPECT_EQ(folder.readSettings().text(), "");
    EXPECT_EQ(folder.readLayout(temp.path), std::nullopt);
    EXPECT_FALSE(fs::exists(folder.folder())) << "reading makes nothing";
    // The first write has to make two levels, "config" and "korvane", as the path check above has
    // just shown that they are missing.
    ASSERT_TRUE(folder.updateSettings(setWidth));
    const std::string text = readFile(folder.settingsFile());
    EXPECT_EQ(text.substr(0, 2), "# ") << "a new file explains itself";
    // Parsing and writing back gives the same bytes, so the explaining lines at the top survive
    // later updates.
    EXPECT_EQ(Settings::parse(text).text(), text);
    // The expected ending is 19 characters long: 17 for the key and value and one for each
    // newline. The leading newline proves that the key starts its own line and is not part of a
    // comment.
    EXPECT_EQ(text.substr(text.size() - 19), "\nwindow.width=1280\n");
    EXPECT_TRUE(messages.empty());
}

TEST_F(FolderFixture, UpdateKeepsWhatOthersWrote)
{
    fs::create_directories(folder.folder());
    writeFile(folder.settingsFile(), "# mine\nui.scale=1.5\nwindow.width=640\nlater.version=x\n");
    Settings read = folder.readSettings();
    EXPECT_EQ(read.getNumber("ui.scale", 0.5, 4), 1.5);
    // Another writer changes the file after it was read: its key survives.
    writeFile(folder.settingsFile(), "# mine\nui.scale=2\nwindow.width=640\nlater.version=x\n");
    // updateSettings must read the file again just before it writes. Had it worked from the
    // earlier read, ui.scale would go back to 1.5.
    ASSERT_TRUE(folder.updateSettings(setWidth));
    // The width changes from 640 to 1280 on the line where it stood. The comment, the order of the
    // lines and the key this program does not know stay as they were.
    EXPECT_EQ(readFile(folder.settingsFile()), "# mine\nui.scale=2\nwindow.width=1280\nlater.version=x\n");
}

// The write has to land in the file the link leads to. Renaming a new file over the link's own
// path would turn it into a regular file and leave the linked one at width 1.
TEST_F(FolderFixture, ALinkedSettingsFileStaysALink)
{
    fs::create_directories(folder.folder());
    writeFile(temp.path / "dotfiles.conf", "window.width=1\n");
    fs::create_symlink(temp.path / "dotfiles.conf", folder.settingsFile());
    ASSERT_TRUE(folder.updateSettings(setWidth));
    EXPECT_TRUE(fs::is_symlink(folder.settingsFile()));
    EXPECT_EQ(readFile(temp.path / "dotfiles.conf"), "window.width=1280\n");
}

TEST_F(FolderFixture, UnusableFoldersStopNothingAndAreReportedOnce)
{
    // A file where a folder should be: the folder cannot be made, even by root.
    writeFile(temp.path / "config", "not a folder");
    EXPECT_EQ(folder.readSettings().text(), "");
    EXPECT_FALSE(folder.updateSettings(setWidth));
    EXPECT_FALSE(folder.writeLayout("[Window][A]\n"));
    // A repeat of an update that has failed already: it must fail again, yet add no second message
    // to the one counted below.
    EXPECT_FALSE(folder.updateSettings(setWidth));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find((temp.path / "config" / "korvane").string()), std::string::npos) << messages[0];
    EXPECT_EQ(readFile(temp.path / "config"), "not a folder");

    // A separate list, because messages already holds the report about the first folder and would
    // blur the count.
    std::vector<std::string> noHomeMessages;
    // An empty path stands for no known home. Reading gives empty settings and both kinds of write
    // fail, with one message for all three calls.
    SettingsFolder nowhere({}, [&](const std::string& m) { noHomeMessages.push_back(m); });
    EXPECT_EQ(nowhere.readSettings().text(), "");
    EXPECT_FALSE(nowhere.updateSettings(setWidth));
    EXPECT_FALSE(nowhere.writeLayout("x"));
    EXPECT_EQ(noHomeMessages.size(), 1u);
}

TEST_F(FolderFixture, ASettingsFileThatCannotBeReadIsNeverReplaced)
{
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas below capture nothing. Each one
        // puts something unreadable at the path where the settings file belongs.
        void (*make)(const fs::path& file);
    };
    const Case cases[] = {
        {"a folder", [](const fs::path& file) { fs::create_directories(file); }},
        {"a named pipe", [](const fs::path& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }},
        {"over 1 MB", [](const fs::path& file) { writeFile(file, std::string(1024 * 1024 + 1, 'x')); }},
    };
    for (const Case& c : cases) {
        // Each case gets its own folder and its own SettingsFolder, since a problem is reported
        // once per object and the count must start from zero.
        TempDir dir;
        std::vector<std::string> said;
        SettingsFolder place(dir.path, [&](const std::string& m) { said.push_back(m); });
        c.make(place.settingsFile());
        const auto before = fs::status(place.settingsFile()).type();
        // The size is asked only of a regular file, as file_size reports an error for a pipe. Zero
        // therefore means "no size to compare", while the large file gives 1048577, one byte over
        // the limit.
        const auto size = fs::is_regular_file(place.settingsFile()) ? fs::file_size(place.settingsFile()) : 0;
        EXPECT_EQ(place.readSettings().text(), "") << c.what;
        EXPECT_FALSE(place.updateSettings(setWidth)) << c.what;
        EXPECT_EQ(fs::status(place.settingsFile()).type(), before) << c.what;
        if (size != 0) {
            EXPECT_EQ(fs::file_size(place.settingsFile()), size) << c.what;
        }
        // The failed read and the refused update share one message.
        EXPECT_EQ(said.size(), 1u) << c.what;
        EXPECT_TRUE(place.writeLayout("[Window][A]\n")) << c.what << ": the layout is still kept";
    }
}

TEST_F(FolderFixture, LayoutInTheWorkingFolderIsUsedOnceAndCopied)
{
    const fs::path working = temp.path / "work";
    fs::create_directories(working);
    writeFile(working / "imgui.ini", "[Window][Sprite Editor]\nPos=10,20\n");
    // One read does two things: it returns the text from the working folder and writes a copy into
    // the settings folder, which the next line looks for.
    EXPECT_EQ(folder.readLayout(working), "[Window][Sprite Editor]\nPos=10,20\n");
    EXPECT_EQ(readFile(folder.layoutFile()), "[Window][Sprite Editor]\nPos=10,20\n");
    EXPECT_EQ(readFile(working / "imgui.ini"), "[Window][Sprite Editor]\nPos=10,20\n") << "left as it was";

    // From now on the folder's copy is the one used.
    writeFile(working / "imgui.ini", "[Window][Old]\n");
    ASSERT_TRUE(folder.writeLayout("[Window][Sprite Editor]\nPos=30,40\n"));
    // A second object on the same folder plays the next run. It has no text in memory, so what it
    // returns must come from the folder's file and not from the changed one in the working folder.
    SettingsFolder next(folder.folder(), nullptr);
    EXPECT_EQ(next.readLayout(working), "[Window][Sprite Editor]\nPos=30,40\n");
    EXPECT_EQ(readFile(working / "imgui.ini"), "[Window][Old]\n");
    EXPECT_TRUE(messages.empty());
}

TEST_F(FolderFixture, UnchangedLayoutIsNotWrittenAgain)
{
    ASSERT_TRUE(folder.writeLayout("[Window][A]\n"));
    // Removing the file makes a skipped write visible. The second call compares with the text the
    // object remembers, not with the disk, so it returns true while the file stays away.
    fs::remove(folder.layoutFile());
    EXPECT_TRUE(folder.writeLayout("[Window][A]\n"));
    EXPECT_FALSE(fs::exists(folder.layoutFile())) << "the same text again writes nothing";
    EXPECT_TRUE(folder.writeLayout("[Window][B]\n"));
    EXPECT_EQ(readFile(folder.layoutFile()), "[Window][B]\n");
}

TEST_F(FolderFixture, WorkingFolderLayoutIsStillUsedWhenTheFolderCannotBeMade)
{
    writeFile(temp.path / "config", "not a folder");
    const fs::path working = temp.path / "work";
    fs::create_directories(working);
    writeFile(working / "imgui.ini", "[Window][A]\n");
    // The copy into the settings folder fails here, but that costs only one message. The text is
    // still returned, so the user keeps the layout for this run.
    EXPECT_EQ(folder.readLayout(working), "[Window][A]\n");
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(fs::directory_iterator(working)->path().filename(), "imgui.ini");
}
