// `korvane PROJECT`: the project named on the command line is opened at start
// as the "Load Project" chooser opens a file.
#include <fstream>

#include "gui/headless.h"

namespace {

// Opens a project through the menu bar's openProjectFile and looks at what the app holds and draws
// a few frames later. One test first writes a project with a changed title, so a title read from
// the file can be told from the default one; the other names an absent file and expects the error
// popup beside an untouched new project.
class StartProjectTest : public TempDirAppTest {
protected:
    void writeProject(const std::string& name)
    {
        std::ifstream in(std::string(KORVANE_SOURCE_DIR) + "/tests/data/new_project.vedrak", std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::string from = "\"title\" : \"NewSprites\"";
        // The match is exact, spaces around the colon included. Without it, replace would be given
        // npos as its position and throw.
        ASSERT_NE(text.find(from), std::string::npos);
        text.replace(text.find(from), from.size(), "\"title\" : \"Knight\"");
        // The stream is a temporary, so the file is flushed and closed when this statement ends,
        // before the test opens it.
        std::ofstream(name, std::ios::binary) << text;
    }
};

}  // namespace

TEST_F(StartProjectTest, OpensTheProjectShowsItsTitleAndWritesItsBackup)
{
    writeProject("knight.vedrak");
    app->mainMenuBar.openProjectFile("knight.vedrak");
    frames(3);
    EXPECT_EQ(project().fileName, "knight.vedrak");
    EXPECT_EQ(project().docStringView("title"), "Knight");
    EXPECT_FALSE(project().unsaved);
    EXPECT_TRUE(std::filesystem::exists("knight.vedrak.bak"));
    EXPECT_FALSE(app->mainMenuBar.errorShown());
    const ui_probe::Rect line = item("Project line");
    EXPECT_FLOAT_EQ(line.max.x - line.min.x, ImGui::CalcTextSize("Project [Knight] (knight.vedrak)").x);
}

TEST_F(StartProjectTest, AMissingProjectShowsTheErrorAndKeepsANewProject)
{
    app->mainMenuBar.openProjectFile("missing.vedrak");
    frames(3);
    EXPECT_TRUE(popupOpen("Error"));
    EXPECT_EQ(app->mainMenuBar.errorText(), "Can't open file: missing.vedrak\nThe file does not exist.\nErrorNum: 1");
    EXPECT_EQ(project().fileName, "");
    EXPECT_EQ(project().docStringView("title"), "NewSprites");
    EXPECT_FALSE(project().unsaved);
    EXPECT_TRUE(std::filesystem::is_empty(dir)) << "nothing written";
    frame(1);
    EXPECT_TRUE(app->mainMenuBar.quitRequested) << "a close request still ends the program";
}
