// The preview's "V9938 Exact" mode, its sprite-line warnings and "Run on MSX2".
#include <algorithm>
#include <filesystem>

#include "app/core/ui_scale.h"
#include "gui/sprite_gfx_fixture.h"
#include "msx/rom_builder.h"
#include "unit/export/export_fixture.h"
#include "unit/emulator/stand_in_openmsx.h"
#include "unit/emulator/test_scoped_env.h"
#include "unit/emulator/test_stand_in_emulator.h"

namespace fs = std::filesystem;

namespace {

class PreviewExactTest : public SpriteGfxTest {
protected:
    ImU32 colour(int code) { return paletteEntryToRgba(palette().entries[size_t(code)]); }

    // Whether the canvas underlay fills cell (x, y) with `code`'s colour.
    bool underlay(int x, int y, int code)
    {
        const ImVec2 p(editor().canvas.origin.x + 15.0f * x, editor().canvas.origin.y + 15.0f * y);
        return filledRect(windowNamed("/Sprite Constructor_"), p, ImVec2(p.x + 14, p.y + 14), colour(code));
    }

    // Whether the preview at zoom 1 marks sprite-space line `line` on its left edge in `mark`.
    bool marked(int line, ImU32 mark)
    {
        const ImVec2 o = previewOrigin();
        return filledRect(preview(), ImVec2(o.x, o.y + float(line)), ImVec2(o.x + 4, o.y + float(line) + 1), mark);
    }

    void fillPattern(int index, int code, bool orBit)
    {
        for (int x = 0; x < 16; ++x)
            for (int y = 0; y < 16; ++y)
                setPixel(index, x, y, code, orBit);
    }
};

const ImU32 red = IM_COL32(255, 0, 0, 255);
const ImU32 orange = IM_COL32(255, 160, 0, 255);

}  // namespace

TEST_F(PreviewExactTest, CheckboxSwitchesPreviewAndUnderlay)
{
    project().palettes[1].entries[0] = 0x7707;  // code 0 shows white where it is drawn
    setPixel(2, 0, 0, 4, true);   // layer 0, in front: an OR line over layer 1's plain line
    setPixel(2, 5, 3, 0, false);  // and a plain pixel of colour 0
    setPixel(1, 0, 0, 2, false);
    setPixel(3, 2, 2, 6, true);   // layer 2: an OR layer alone
    addGfx(2);
    editor().state.currentPattern = 1;
    clickItem("Add Pattern");
    editor().state.currentPattern = 3;
    clickItem("Add Pattern");
    currentGfx().layers[2].x = 40;  // in view at x4
    currentGfx().layers[2].y = 40;
    clickItem("Layer/Number#0");
    editor().state.currentPattern = 0;  // blank: the canvas draws no pixel of its own over the underlay
    markSaved();
    frames(2);
    ASSERT_FALSE(editor().preview.exact);
    ASSERT_TRUE(editor().preview.orDraw);
    EXPECT_TRUE(previewShows(0, 0, colour(4)));  // the editor's mixing: the OR layer in front wins
    EXPECT_TRUE(previewShows(5, 3, colour(0)));
    EXPECT_TRUE(previewShows(42, 42, colour(6)));
    EXPECT_TRUE(underlay(0, 0, 4));
    EXPECT_TRUE(underlay(5, 3, 0));

    clickItem("V9938 Exact");
    frame();
    ASSERT_TRUE(editor().preview.exact);
    EXPECT_TRUE(previewShows(0, 0, colour(2)));  // the OR plane before the plain one is not drawn
    EXPECT_FALSE(previewShows(0, 0, colour(4)));
    EXPECT_FALSE(previewShows(5, 3, colour(0)));  // colour 0 is transparent: the background shows
    EXPECT_EQ(editor().preview.underlayCode(currentGfx().layers[0], 5, 3), -1);
    EXPECT_FALSE(previewShows(42, 42, colour(6)));
    EXPECT_TRUE(underlay(0, 0, 2));
    EXPECT_FALSE(underlay(0, 0, 4));
    EXPECT_FALSE(underlay(5, 3, 0));

    // "OR Draw" has no say while the exact mode is on.
    clickItem("OR Draw");
    EXPECT_TRUE(editor().preview.orDraw) << "the check box is disabled";
    editor().preview.orDraw = false;
    frame();
    EXPECT_TRUE(previewShows(0, 0, colour(2)));
    EXPECT_FALSE(previewShows(5, 3, colour(0)));
    editor().preview.orDraw = true;

    clickItem("V9938 Exact");
    frame();
    EXPECT_FALSE(editor().preview.exact);
    EXPECT_TRUE(previewShows(0, 0, colour(4)));
    EXPECT_TRUE(underlay(5, 3, 0));
    EXPECT_FALSE(project().unsaved) << "the mode is the view's, not the project's";
}

TEST_F(PreviewExactTest, WarningsListAndMarkTheRightLines)
{
    fillPattern(7, 2, false);
    fillPattern(8, 4, true);
    addGfx(7);
    for (int i = 1; i < 9; ++i)
        clickItem("Add Pattern");
    for (int i = 0; i < 9; ++i) {
        currentGfx().layers[size_t(i)].x = i * 20;
        currentGfx().layers[size_t(i)].y = 37;
    }
    editor().state.currentPattern = 8;
    clickItem("Add Pattern");  // layer 9: OR on every line, alone on its lines
    currentGfx().layers[9].x = 200;
    currentGfx().layers[9].y = 100;
    clickItem("x1");
    frames(2);
    const std::vector<std::string> expected = {
        "Lines 37-52: 9 layers, layers 8 and later hidden",
        "Lines 100-115: layer 9 (OR) has no plain layer in front, not shown",
    };
    for (const bool exact : {false, true}) {
        SCOPED_TRACE(exact ? "exact" : "editor's mixing");
        editor().preview.exact = exact;
        ui_probe::clear();
        frame();
        EXPECT_EQ(editor().preview.warnings.texts(), expected);
        for (const std::string& text : expected)
            EXPECT_TRUE(ui_probe::find(text).has_value()) << text;
        EXPECT_TRUE(marked(37, red));
        EXPECT_TRUE(marked(52, red));
        EXPECT_FALSE(marked(36, red));
        EXPECT_FALSE(marked(53, red));
        EXPECT_TRUE(marked(100, orange));
        EXPECT_TRUE(marked(115, orange));
        EXPECT_FALSE(marked(116, orange));
    }
    // Hiding the ninth layer ends the overfull lines; the OR layer stays alone.
    currentGfx().layers[8].visible = false;
    frame();
    EXPECT_EQ(editor().preview.warnings.texts(), std::vector<std::string>{expected[1]});
    EXPECT_FALSE(marked(40, red));
}

// Magnified, the warnings name screen lines; the marks still cover the sprite
// lines the preview shows (two screen lines each), and no more.
TEST_F(PreviewExactTest, MagnifiedWarningsNameScreenLinesAndMarkTheirSpriteLines)
{
    fillPattern(7, 2, false);
    addGfx(7);
    for (int i = 1; i < 9; ++i)
        clickItem("Add Pattern");
    for (int i = 0; i < 9; ++i) {
        currentGfx().layers[size_t(i)].x = i * 20;
        currentGfx().layers[size_t(i)].y = 37;
    }
    project().spriteKind.magnified = true;
    clickItem("x1");
    frames(2);
    EXPECT_EQ(editor().preview.warnings.texts(),
              std::vector<std::string>{"Lines 74-105: 9 layers, layers 8 and later hidden"});
    // At zoom 1 a screen line is half a preview pixel high.
    const auto markedScreenLine = [&](int line) {
        const ImVec2 o = previewOrigin();
        const float top = o.y + 0.5f * float(line);
        return filledRect(preview(), ImVec2(o.x, top), ImVec2(o.x + 4, top + 0.5f), red);
    };
    for (const int line : {74, 75, 90, 104, 105})
        EXPECT_TRUE(markedScreenLine(line)) << line;
    for (const int line : {73, 106, 37, 52})
        EXPECT_FALSE(markedScreenLine(line)) << line;
    EXPECT_FALSE(marked(37, red)) << "no mark a whole sprite line high";
}

TEST_F(PreviewExactTest, WarningsComingAndGoingMoveNothingBelow)
{
    fillPattern(7, 2, false);
    addGfx(7);
    for (int i = 1; i < 9; ++i)
        clickItem("Add Pattern");
    for (int i = 0; i < 9; ++i) {  // two rows of at most five
        currentGfx().layers[size_t(i)].x = i * 20;
        currentGfx().layers[size_t(i)].y = 10 + (i % 2) * 40;
    }
    ui_probe::clear();
    frames(2);
    ASSERT_TRUE(editor().preview.warnings.texts().empty());
    const auto before = ui_probe::find("Save Project");
    ASSERT_TRUE(before.has_value());
    for (int i = 0; i < 9; ++i)
        currentGfx().layers[size_t(i)].y = 37;  // nine on the same lines: a warning
    ui_probe::clear();
    frames(2);
    ASSERT_FALSE(editor().preview.warnings.texts().empty());
    const auto after = ui_probe::find("Save Project");
    ASSERT_TRUE(after.has_value());
    EXPECT_FLOAT_EQ(after->min.y, before->min.y) << "the warning list keeps its height";
}

// The list keeps its lines' wrapped sizes between frames and measures only
// the lines in view; every line still takes the place ImGui's layout gives it,
// whatever is scrolled into view, after the warnings change and at another scale.
TEST_F(PreviewExactTest, WarningLinesTakeTheirWrappedRoomInAndOutOfView)
{
    fillPattern(7, 2, false);
    addGfx(7);
    for (int i = 1; i < 32; ++i)
        clickItem("Add Pattern");
    // Nine layers on each of three bands of lines, and OR layers alone: long
    // lines that wrap, short ones, and more than the list names.
    for (int i = 0; i < 27; ++i) {
        currentGfx().layers[size_t(i)].x = (i % 9) * 20;
        currentGfx().layers[size_t(i)].y = 10 + (i / 9) * 40;
    }
    for (int i = 27; i < 32; ++i) {
        currentGfx().layers[size_t(i)].x = 0;
        currentGfx().layers[size_t(i)].y = 140 + (i - 27) * 20;
    }
    for (int i = 27; i < 32; ++i)
        project().patterns[size_t(8 + i - 27)] = project().patterns[7];
    for (int i = 27; i < 32; ++i) {
        currentGfx().layers[size_t(i)].pattern = 8 + i - 27;
        for (int y = 0; y < 16; ++y)
            project().patterns[size_t(8 + i - 27)].lineOr[size_t(y)] = true;
    }
    const auto checkLayout = [&](const char* when) {
        SCOPED_TRACE(when);
        const std::vector<std::string> texts = editor().preview.warnings.texts();
        ASSERT_GT(texts.size(), 3u);
        ImGuiWindow* list = windowNamed("##LineWarnings");
        ASSERT_NE(list, nullptr);
        for (const float scroll : {0.0f, 0.5f, 1.0f}) {
            ImGui::SetScrollY(list, scroll * list->ScrollMax.y);
            ui_probe::clear();
            frames(2);
            list = windowNamed("##LineWarnings");
            const float wrap = list->WorkRect.Max.x - list->DC.CursorStartPos.x;
            float top = list->DC.CursorStartPos.y;
            for (size_t i = 0; i < std::min<size_t>(texts.size(), 8); ++i) {
                const auto line = ui_probe::find(texts[i]);
                ASSERT_TRUE(line.has_value()) << texts[i];
                const ImVec2 size = ImGui::CalcTextSize(texts[i].c_str(), nullptr, false, wrap);
                EXPECT_FLOAT_EQ(line->min.y, top) << scroll << " " << texts[i];
                EXPECT_FLOAT_EQ(line->max.y - line->min.y, size.y) << scroll << " " << texts[i];
                EXPECT_FLOAT_EQ(line->max.x - line->min.x, size.x) << scroll << " " << texts[i];
                top += size.y + ImGui::GetStyle().ItemSpacing.y;
            }
        }
    };
    frames(2);
    checkLayout("first warnings");
    // The OR layers first: as many warnings, their texts of other lengths.
    std::rotate(currentGfx().layers.begin(), currentGfx().layers.begin() + 27, currentGfx().layers.end());
    frames(2);
    checkLayout("other warnings");
    ui_scale::request(200);
    frames(3);
    checkLayout("at 200%");
    ui_scale::request(100);
    frames(2);
}

TEST_F(PreviewExactTest, RunOnMsx2WithoutAnEmulatorShowsTheError)
{
    export_fixture::TempDir dir;
    ScopedEnv noOverride("KORVANE_OPENMSX", std::nullopt);
    ScopedEnv emptyPath("PATH", (dir.path / "nothing").string());
    addGfx(1);
    frame();
    clickItem("Run on MSX2");
    frames(2);
    EXPECT_TRUE(popupOpen("Error"));
    EXPECT_NE(editor().errorText().find("install the Debian packages openmsx and cbios"), std::string::npos)
        << editor().errorText();
    EXPECT_FALSE(program->emulator.connected());
}

TEST_F(PreviewExactTest, RunOnMsx2StartsOneEmulatorThatLaterRunsAndTheMsxMenuReuse)
{
    export_fixture::TempDir dir;
    const fs::path program = dir.path / "openmsx-stand-in";
    writeStandInEmulator(program);
    ScopedEnv emulator("KORVANE_OPENMSX", program.string());
    ScopedEnv temporaries("TMPDIR", dir.path.string());
    std::vector<std::unique_ptr<stand_in::StartedStandIn>> started;
    openmsx_link::Link& link = this->program->emulator;
    link.starter = stand_in::standInStarter(started);
    fillPattern(5, 9, false);
    addGfx(5);
    currentGfx().layers[0].x = 30;
    frame();
    clickItem("Run on MSX2");
    frames(2);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_FALSE(popupOpen("Error")) << editor().errorText();
    const std::vector<std::string>& args = started[0]->arguments;
    ASSERT_EQ(args.size(), 5u);
    EXPECT_EQ(args[1], "-machine");
    EXPECT_EQ(args[2], "C-BIOS_MSX2");
    EXPECT_EQ(args[3], "-cart");
    EXPECT_EQ(export_fixture::readFile(args[4]),
              openmsx_link::runRomFor(currentGfx(), project().patterns, palette()).rom);
    EXPECT_NE(link.status().find("Connected"), std::string::npos) << "the MSX menu shows the same emulator";

    fillPattern(5, 3, false);
    frame();
    clickItem("Run on MSX2");
    frames(2);
    clickItem("MSX");
    frame();
    clickItem("MSX/Run on MSX2");
    frames(2);
    EXPECT_FALSE(popupOpen("Error")) << editor().errorText();
    ASSERT_EQ(started.size(), 1u) << "both buttons show the ROM on the emulator the first press started";
    const std::vector<std::string> cartridges = started[0]->cartridges();
    ASSERT_EQ(cartridges.size(), 2u);
    EXPECT_EQ(export_fixture::readFile(cartridges[1]),
              openmsx_link::runRomFor(currentGfx(), project().patterns, palette()).rom);

    // The emulator quits: told once, its ROM removed, and the next press starts another.
    started[0]->emulator.hangUp();
    ASSERT_TRUE(eventually([&] {
        frame();
        return !link.connected();
    }));
    frames(2);
    EXPECT_TRUE(popupOpen("Error"));
    EXPECT_FALSE(fs::exists(cartridges[1])) << "the ROM goes once the emulator has ended";
}
