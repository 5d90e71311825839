// The tool window frame: the base begins and ends every window and draws a
// tool's content only while its window is shown; the frame loop is handed its
// tools and knows none of them by name.
#include <filesystem>
#include <fstream>
#include <string>

#include "gui/headless.h"

namespace {

class ToolBaseTest : public AppTest {
protected:
    bool drawnNow(const std::string& key)
    {
        ui_probe::clear();
        frame();
        return ui_probe::find(key).has_value();
    }
};

TEST_F(ToolBaseTest, ACollapsedWindowDrawsNoContentButKeepsItsPopups)
{
    openOrFocus(program->palettes);
    frames(3);
    ASSERT_TRUE(drawnNow("Add Palette"));
    ImGui::SetWindowCollapsed("Palettes", true);
    EXPECT_FALSE(drawnNow("Add Palette"));
    program->palettes.raiseError("collapsed but shown");
    frames(2);
    EXPECT_TRUE(popupOpen("Error"));
    ImGui::SetWindowCollapsed("Palettes", false);
    frames(2);
    EXPECT_TRUE(drawnNow("Add Palette"));
}

TEST_F(ToolBaseTest, TheSpriteEditorsSideWindowShowsWhileTheEditorIsCollapsed)
{
    program->spriteEditor.orColours.open = true;
    frames(3);
    ImGui::SetWindowCollapsed("Sprite Editor", true);
    EXPECT_FALSE(drawnNow("Sprite Constructor"));
    EXPECT_TRUE(drawnNow("OR Colors Table/Order"));
}

TEST(FrameLoopSources, TheFrameLoopIncludesNoTool)
{
    namespace fs = std::filesystem;
    int files = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(KORVANE_SOURCE_DIR) / "src/app")) {
        if (!entry.is_regular_file())
            continue;
        ++files;
        std::ifstream in(entry.path());
        std::string line;
        while (std::getline(in, line))
            EXPECT_EQ(line.find("#include \"tools/"), std::string::npos) << entry.path() << ": " << line;
    }
    EXPECT_GT(files, 10);
}

// The frame begins and ends every modal window: the chooser, its question
// and Import Image are ModalWindows and draw only their content.
TEST(FrameSources, OnlyTheFrameBeginsModalWindows)
{
    namespace fs = std::filesystem;
    int files = 0;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(fs::path(KORVANE_SOURCE_DIR) / "src")) {
        if (!entry.is_regular_file() || entry.path().filename() == "tool_base.cpp")
            continue;
        ++files;
        std::ifstream in(entry.path());
        std::string line;
        while (std::getline(in, line)) {
            if (line.find("//") != std::string::npos)
                line.erase(line.find("//"));
            EXPECT_EQ(line.find("BeginPopupModal("), std::string::npos) << entry.path() << ": " << line;
        }
    }
    EXPECT_GT(files, 100);
}

// Each tool gives its own first placement: the frame names none of them.
TEST(FrameSources, TheFrameNamesNoToolWindow)
{
    std::ifstream in(std::filesystem::path(KORVANE_SOURCE_DIR) / "src/app/tool_base.cpp");
    std::string line;
    int lines = 0;
    while (std::getline(in, line)) {
        ++lines;
        for (const char* name : {"Sprite Editor", "Palettes", "OR Colors Table", "Export to", "Project Properties",
                                 "Animations"})
            EXPECT_EQ(line.find(name), std::string::npos) << line;
    }
    EXPECT_GT(lines, 50);
}

}  // namespace
