// Every tool window stays reachable in a main window smaller than the layout's
// 1920x1080: its title bar on the screen, its contents scrolling when larger.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/core/ui_scale.h"
#include "app/ui_fonts.h"
#include "gui/headless.h"
#include "msx/animation_edits.h"
#include "msx/layer_edits.h"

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

namespace {

struct Screen {
    float width, height;
};
constexpr Screen screens[] = {{1280, 720}, {1366, 768}, {1920, 1080}};
constexpr int scales[] = {100, 150, 200, 300};

// The shift along one axis that brings [lo, hi] into [viewLo, viewHi] (or, for
// an item larger than the view, fills the view with it), within the scrolling
// there is: true when one exists.
bool scrollsIntoView(float lo, float hi, float viewLo, float viewHi, float scroll, float scrollMax)
{
    const float a = hi - viewHi;
    const float b = lo - viewLo;
    const float need = std::min(a, b);
    const float upTo = std::max(a, b);
    const float slack = 1.0f;
    return upTo >= -scroll - slack && need <= scrollMax - scroll + slack;
}

bool partlyOverlap(const ui_probe::Rect& a, const ui_probe::Rect& b)
{
    const float slack = 1.0f;
    const bool cross = a.min.x + slack < b.max.x && b.min.x + slack < a.max.x && a.min.y + slack < b.max.y
        && b.min.y + slack < a.max.y;
    auto inside = [](const ui_probe::Rect& in, const ui_probe::Rect& out) {
        return in.min.x >= out.min.x - 0.5f && in.min.y >= out.min.y - 0.5f && in.max.x <= out.max.x + 0.5f
            && in.max.y <= out.max.y + 0.5f;
    };
    return cross && !inside(a, b) && !inside(b, a);
}

bool hasArea(const ui_probe::Rect& r) { return r.max.x - r.min.x >= 1.0f && r.max.y - r.min.y >= 1.0f; }

bool isToolWindow(const std::string& root)
{
    for (const char* name : toolWindows)
        if (root == name)
            return true;
    return false;
}

class EveryScreenAndScale : public SmallScreens {
protected:
    // A program started on `screen` at `percent`, with every tool window open
    // in its first layout, the editor at its largest (a Sprite GFX with a
    // layer) and the Animations window showing an animation with a frame.
    // Made without clicks, which would miss what the small screen hides.
    void startOn(Screen screen, int percent)
    {
        app = nullptr;
        program = nullptr;
        owned.reset();
        gui.reset();
        gui = std::make_unique<HeadlessGui>();  // nothing kept from the last start
        ui_fonts::apply(percent);
        ImGui::GetIO().DisplaySize = ImVec2(screen.width, screen.height);
        startProgram();
        Document& document = program->document;
        ASSERT_TRUE(document.editGfxList("Add", 0, [](std::vector<SpriteGfx>& all) { addSpriteGfx(all, 1); }));
        ASSERT_TRUE(document.editGfx("Add", 0, 0, [](SpriteGfx& gfx) { addLayer(gfx, 1); }));
        ASSERT_TRUE(document.editGfx("Add", 0, 1, [](SpriteGfx& gfx) { addLayer(gfx, 2); }));
        ASSERT_TRUE(document.editAnimations("Add", 0, [](std::vector<Animation>& all) {
            return addAnimation(all) && addFrame(all[0], 0);
        }));
        for (ToolBase* tool : app->tools)
            tool->setOpen(true);
        program->spriteEditor.orColours.open = true;
        frames(6);
        ui_probe::clear();
        frame();
    }

    // The first layout keeps every window whole under the main menu bar.
    void expectInsideTheWorkArea(const std::string& when)
    {
        const ImVec2 display = ImGui::GetIO().DisplaySize;
        const float menuBottom = ImGui::GetFrameHeight();
        for (const char* name : toolWindows) {
            const ImGuiWindow* w = window(name);
            ASSERT_NE(w, nullptr) << name << when;
            EXPECT_GE(w->Pos.x, 0.0f) << name << when;
            EXPECT_GE(w->Pos.y, menuBottom) << name << when;
            EXPECT_LE(w->Pos.x + w->Size.x, display.x + 0.5f) << name << when;
            EXPECT_LE(w->Pos.y + w->Size.y, display.y + 0.5f) << name << when;
        }
    }

    void expectEveryItemReachable(const std::string& when)
    {
        for (const ui_probe::Entry& e : ui_probe::all()) {
            if (!isToolWindow(e.holder.root) || !hasArea(e.rect))
                continue;
            const ui_probe::Holder& h = e.holder;
            EXPECT_TRUE(scrollsIntoView(e.rect.min.y, e.rect.max.y, h.inner.min.y, h.inner.max.y, h.scroll.y,
                                        h.scrollMax.y))
                << e.key << " in " << h.window << when << ": y " << e.rect.min.y << ".." << e.rect.max.y << " view "
                << h.inner.min.y << ".." << h.inner.max.y << " scroll " << h.scroll.y << "/" << h.scrollMax.y;
            EXPECT_TRUE(scrollsIntoView(e.rect.min.x, e.rect.max.x, h.inner.min.x, h.inner.max.x, h.scroll.x,
                                        h.scrollMax.x))
                << e.key << " in " << h.window << when << ": x " << e.rect.min.x << ".." << e.rect.max.x << " view "
                << h.inner.min.x << ".." << h.inner.max.x << " scroll " << h.scroll.x << "/" << h.scrollMax.x;
        }
    }

    void expectNoOverlaps(const std::string& when)
    {
        const std::vector<ui_probe::Entry> entries = ui_probe::all();
        for (size_t i = 0; i < entries.size(); ++i) {
            const ui_probe::Entry& a = entries[i];
            if (!isToolWindow(a.holder.root) || !hasArea(a.rect))
                continue;
            for (size_t j = i + 1; j < entries.size(); ++j) {
                const ui_probe::Entry& b = entries[j];
                if (b.holder.window != a.holder.window || !hasArea(b.rect))
                    continue;
                EXPECT_FALSE(partlyOverlap(a.rect, b.rect))
                    << a.key << " and " << b.key << " in " << a.holder.window << when << ": " << a.rect.min.x << ","
                    << a.rect.min.y << ".." << a.rect.max.x << "," << a.rect.max.y << " and " << b.rect.min.x << ","
                    << b.rect.min.y << ".." << b.rect.max.x << "," << b.rect.max.y;
            }
        }
    }

    // A button's label must fit inside it. Square buttons (arrows, colours,
    // the canvas's cells) show no label of their id.
    void expectLabelsFit(const std::string& when)
    {
        for (const ui_probe::Entry& e : ui_probe::all()) {
            const std::string& label = e.holder.label;
            const float w = e.rect.max.x - e.rect.min.x;
            const float h = e.rect.max.y - e.rect.min.y;
            if (!isToolWindow(e.holder.root) || label.empty() || std::abs(w - h) < 0.5f)
                continue;
            const float width = ImGui::CalcTextSize(label.c_str()).x;
            EXPECT_LE(width, e.rect.max.x - e.rect.min.x + 0.5f) << e.key << " in " << e.holder.window << when;
        }
    }
};

}  // namespace

TEST_F(EveryScreenAndScale, EveryItemScrollsIntoViewAndNothingOverlaps)
{
    for (Screen screen : screens) {
        for (int percent : scales) {
            const std::string when = " at " + std::to_string(int(screen.width)) + "x"
                + std::to_string(int(screen.height)) + " and " + std::to_string(percent) + "%";
            startOn(screen, percent);
            // What was hard to reach: the bank's last rows, the player's buttons.
            for (const char* key : {"Bank#32", "Bank#63", "Animations/Play", "Animations/Step Forward",
                                    "Save Project", "Layer/DEL#1", "OR Colors Table/Order"})
                EXPECT_TRUE(ui_probe::find(key).has_value()) << key << when;
            EXPECT_GT(ui_probe::all().size(), 200u) << when;
            expectReachable(when.c_str());
            expectInsideTheWorkArea(when);
            expectEveryItemReachable(when);
            expectNoOverlaps(when);
            expectLabelsFit(when);
        }
    }
}

// A scale chosen while the program runs fits every window into the work area
// again, once their new sizes are known.
TEST_F(EveryScreenAndScale, AScaleChosenAtRunTimeFitsEveryWindowAgain)
{
    for (const auto [from, to] : {std::pair{100, 300}, std::pair{100, 200}, std::pair{300, 100}}) {
        const std::string when = " after " + std::to_string(from) + "% to " + std::to_string(to) + "% at 1280x720";
        startOn({1280, 720}, from);
        expectInsideTheWorkArea(" first at " + std::to_string(from) + "%");
        ui_scale::request(to);
        frames(6);
        ASSERT_EQ(ui_scale::percent(), to);
        expectInsideTheWorkArea(when);
    }
}

// The wheel over the bank scrolls the editor a few lines at a time, down to
// the bank's last row on a laptop screen.
TEST_F(EveryScreenAndScale, TheWheelOverTheBankScrollsTheEditorToItsLastRow)
{
    startOn({1280, 720}, 100);
    ImGuiWindow* editor = window("Sprite Editor");
    ASSERT_NE(editor, nullptr);
    ASSERT_GT(editor->ScrollMax.y, 0.0f) << "taller than a 1280x720 screen";
    const float before = editor->Scroll.y;
    const ImVec2 overBank = item("Bank#0").centre();
    ASSERT_LT(overBank.y, editor->InnerRect.Max.y) << "the bank's first row shows";
    moveMouse(overBank);
    ImGui::GetIO().MouseWheel = -1.0f;
    frame();
    ImGui::GetIO().MouseWheel = 0.0f;
    frame();
    EXPECT_GE(editor->Scroll.y - before, 3 * ImGui::GetFontSize()) << "one notch scrolls several lines";
    for (int notch = 0; notch < 20; ++notch) {
        moveMouse(ImVec2(editor->InnerRect.Min.x + 5, editor->InnerRect.Min.y + 5));
        ImGui::GetIO().MouseWheel = -1.0f;
        frame();
    }
    ImGui::GetIO().MouseWheel = 0.0f;
    ui_probe::clear();
    frame();
    const ui_probe::Rect last = item("Bank#63");
    EXPECT_LE(last.max.y, editor->InnerRect.Max.y + 0.5f) << "the bank's last row shows";
    EXPECT_GE(last.min.y, editor->InnerRect.Min.y - 0.5f);
}
