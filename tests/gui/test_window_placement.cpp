// Where the tool windows first appear when no settings file places them.
#include <string>
#include <vector>

#include "gui/headless.h"

namespace {

struct Placed {
    std::string name;
    ImRect rect;
};

bool overlap(const ImRect& a, const ImRect& b)
{
    return a.Min.x < b.Max.x && b.Min.x < a.Max.x && a.Min.y < b.Max.y && b.Min.y < a.Max.y;
}

}  // namespace

class WindowPlacement : public AppTest {
protected:
    // Every tool window and the "OR Colors Table" open, the editor at its largest
    // (a Sprite GFX with layers).
    void openEverything()
    {
        clickItem("ADD SPRITE GFX");
        clickItem("Add Pattern");
        clickItem("Show OR\nColors Table");
        for (int key = keys::F1; key < keys::F1 + 4; ++key)
            pressKey(key);
        frames(3);
    }

    std::vector<Placed> shown()
    {
        std::vector<Placed> placed;
        for (const char* name : {"Palettes", "Sprite Editor", "Export to ASM", "Project Properties", "OR Colors Table"}) {
            ImGuiWindow* w = window(name);
            if (w != nullptr && w->Active)
                placed.push_back({name, w->Rect()});
        }
        EXPECT_EQ(placed.size(), 5u) << "every window is shown";
        return placed;
    }

    void expectSideBySide(const char* when)
    {
        const std::vector<Placed> placed = shown();
        const float menuBottom = ImGui::GetFrameHeight();
        for (size_t i = 0; i < placed.size(); ++i) {
            const ImRect& r = placed[i].rect;
            EXPECT_GE(r.Min.x, 0.0f) << placed[i].name << when;
            EXPECT_GE(r.Min.y, menuBottom) << placed[i].name << " under the main menu bar" << when;
            EXPECT_LE(r.Max.x, 1920.0f) << placed[i].name << when;
            EXPECT_LE(r.Max.y, 1080.0f) << placed[i].name << when;
            for (size_t j = i + 1; j < placed.size(); ++j)
                EXPECT_FALSE(overlap(r, placed[j].rect)) << placed[i].name << " covers " << placed[j].name << when;
        }
    }
};

TEST_F(WindowPlacement, ToolWindowsFirstOpenSideBySideInsideTheMainWindow)
{
    openEverything();
    expectSideBySide("");
    clickItem("OR Colors Table/2 Colors");
    frames(3);
    expectSideBySide(" (2 Colors tab)");
}

// "Show OR Colors Table" must show the window, not open it out of sight behind the editor.
TEST_F(WindowPlacement, OrColoursTableOpensBesideTheSpriteEditor)
{
    clickItem("Show OR\nColors Table");
    frames(2);
    clickItem("Clear");  // the editor is in front again
    frames(2);
    ImGuiWindow* table = window("OR Colors Table");
    ImGuiWindow* editor = window("Sprite Editor");
    ASSERT_NE(table, nullptr);
    ASSERT_NE(editor, nullptr);
    EXPECT_FALSE(overlap(table->Rect(), editor->Rect()));
}
