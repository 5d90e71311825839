// Project loads through the main menu whose backup cannot be written.
#include <fstream>

#include "app/file_chooser.h"
#include "gui/headless.h"

namespace fs = std::filesystem;

namespace {

class ReviewMainMenu : public TempDirAppTest {
public:
    void openThroughTheMenu(const char* name)
    {
        clickItem("Project");
        frame();
        clickItem("Project/Open");
        frame();
        ASSERT_TRUE(popupOpen("Load Project"));
        clickItem("Load Project/File name");
        typeText(name);
        clickItem("Load Project/OK");
    }

};

}  // namespace

// The file is read and the project replaced; only its backup is refused (here
// a folder stands where the backup goes). The error is shown, and the tools
// follow the project now in memory: the export goes to the loaded project's
// folder, not to the one of the project it replaced.
TEST_F(ReviewMainMenu, ALoadWhoseBackupFailsStillSetsTheToolsToTheLoadedProject)
{
    std::ofstream(dir / "p.vedrak") << R"({"exportDirectory" : "loaded/", "palettes" : [], "sprites" : [],
        "spritesGFX" : [["A", [[0, 0, 3]]], ["B", [[8, 8, 9]]]], "title" : "Loaded", "version" : "0.9"})"
                                    << "\n";
    fs::create_directory(dir / "p.vedrak.bak");
    program->spriteEditor.setOpen(false);
    program->spriteEditor.state.currentGfx = 0;
    program->spriteEditor.state.currentPattern = 17;

    openThroughTheMenu("p.vedrak");

    EXPECT_TRUE(app->mainMenuBar.errorShown());
    EXPECT_EQ(app->mainMenuBar.errorText(),
              "The project was loaded but its backup could not be written: it is a folder, not a regular file; only "
              "regular files are replaced.\nBackup: "
                  + (dir / "p.vedrak.bak").generic_string() + "\nErrorNum: 1");
    EXPECT_EQ(project().getDocString("title"), "Loaded");
    EXPECT_EQ(program->exportAsm.exportDirectory, "loaded/");
    EXPECT_TRUE(program->spriteEditor.isOpen());
    EXPECT_EQ(program->spriteEditor.state.currentPattern, 3);  // layer 0 of the first Sprite GFX
    EXPECT_FALSE(project().unsaved);
}

// A file that cannot be read leaves the project and the tools as they were.
TEST_F(ReviewMainMenu, AnUnreadableFileStillLeavesTheToolsAlone)
{
    std::ofstream(dir / "broken.vedrak") << "{\"title\" : ";
    program->spriteEditor.setOpen(false);
    program->exportAsm.exportDirectory = "kept/";
    openThroughTheMenu("broken.vedrak");
    EXPECT_TRUE(app->mainMenuBar.errorShown());
    EXPECT_FALSE(program->spriteEditor.isOpen());
    EXPECT_EQ(program->exportAsm.exportDirectory, "kept/");
}
