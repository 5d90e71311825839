// Every tool window stays reachable in a main window smaller than the layout's
// 1920x1080: its title bar on the screen, its contents scrolling when larger.
#include "app/core/ui_scale.h"
#include "app/ui_fonts.h"
#include "gui/headless.h"

namespace {

const char* const toolWindows[] = {"Palettes", "Sprite Editor", "Export to ASM", "Project Properties",
                                   "OR Colors Table", "Animations"};

class SmallScreens : public AppTest {
protected:
    void TearDown() override
    {
        ui_fonts::apply(100);
        AppTest::TearDown();
    }
    // Every tool window open, the editor at its largest (a Sprite GFX with a
    // layer), the Animations window showing an animation with a frame.
    void openEverything()
    {
        clickItem("ADD SPRITE GFX");
        clickItem("Add Pattern");
        clickItem("Show OR\nColors Table");
        for (int key = keys::F1; key < keys::F1 + 5; ++key)
            pressKey(key);
        frames(2);
        clickItem("Add Animation");
        clickItem("Animations/Add Frame");
        frames(3);
    }
    void resize(ImVec2 size)
    {
        ImGui::GetIO().DisplaySize = size;
        frames(4);
    }
    void expectReachable(const char* when)
    {
        const ImVec2 display = ImGui::GetIO().DisplaySize;
        const float menuBottom = ImGui::GetFrameHeight();
        for (const char* name : toolWindows) {
            SCOPED_TRACE(std::string(name) + when);
            ImGuiWindow* w = window(name);
            ASSERT_NE(w, nullptr);
            ASSERT_TRUE(w->Active);
            const ImRect title = w->TitleBarRect();
            EXPECT_GE(title.Min.x, 0.0f);
            EXPECT_GE(title.Min.y, menuBottom);
            EXPECT_LE(title.Max.x, display.x);
            EXPECT_LE(title.Max.y, display.y);
            EXPECT_LE(w->Size.y, display.y - menuBottom);
            // What does not fit scrolls: the last of the contents can be reached.
            if (w->ContentSize.y + w->WindowPadding.y * 2 + w->TitleBarHeight() > w->Size.y + 1) {
                EXPECT_GT(w->ScrollMax.y, 0.0f) << "taller than the window, yet no scrolling";
            }
            if (w->ContentSize.x + w->WindowPadding.x * 2 > w->Size.x + 1) {
                EXPECT_GT(w->ScrollMax.x, 0.0f) << "wider than the window, yet no scrolling";
            }
        }
    }
};

}  // namespace

TEST_F(SmallScreens, LaptopScreensReachEveryToolWindow)
{
    openEverything();
    for (ImVec2 size : {ImVec2(1280, 720), ImVec2(1366, 768), ImVec2(1024, 600)}) {
        resize(size);
        expectReachable((" at " + std::to_string(int(size.x)) + "x" + std::to_string(int(size.y))).c_str());
    }
    EXPECT_GT(window("Sprite Editor")->ScrollMax.y, 0.0f) << "the editor is taller than 600 pixels";
    resize(ImVec2(1920, 1080));
    expectReachable(" back at 1920x1080");
    EXPECT_EQ(window("Sprite Editor")->ScrollMax.y, 0.0f) << "all of it shows again";
}

TEST_F(SmallScreens, StartingOnASmallScreenPullsTheFirstLayoutIn)
{
    app = nullptr;
    program = nullptr;
    owned.reset();
    ImGui::GetIO().DisplaySize = ImVec2(1280, 720);
    startProgram();
    frames(3);
    openEverything();
    expectReachable(" at 1280x720 from the start");
}

TEST_F(SmallScreens, FullHdAtTwiceTheScaleFitsOrScrolls)
{
    openEverything();
    ui_fonts::apply(200);
    frames(4);
    EXPECT_EQ(ImGui::GetFontSize(), 26.0f);
    expectReachable(" at 200%");
}
