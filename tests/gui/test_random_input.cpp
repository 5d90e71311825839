// Random input over the whole interface, headless: clicks, double clicks,
// drags, wheel turns, keys with and without modifiers and typed text, aimed
// at the windows that show, with every tool window opened again now and then,
// the preview's three modes taken in turn, the display's size and the
// interface scale changed now and then, and Import Image opened on a random
// picture (a PNG in the folder is there for the chooser too). "Run on MSX2"
// starts a stand-in that only counts its starts, never openMSX.
// After every frame the project keeps the editors' rules; at the end, undoing
// every step and redoing them again gives the same project, and every
// emulator started has been reaped with its ROM removed. Asserts and
// sanitizer reports end the run by themselves.
// KORVANE_RANDOM_STEPS sets the number of inputs (default 3000) and
// KORVANE_RANDOM_SEED the seed (default 1); both are printed.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "app/core/ui_scale.h"
#include "app/file_chooser.h"
#include "app/ui_fonts.h"
#include "emulator/msx_launcher.h"
#include "gui/headless.h"
#include "project/project_rules.h"
#include "unit/msx/picture_png.h"
#include "unit/emulator/test_scoped_env.h"
#include "unit/emulator/test_stand_in_emulator.h"
#include "project/project_storage.h"

namespace {

unsigned long setting(const char* name, unsigned long otherwise)
{
    const char* text = std::getenv(name);
    const unsigned long value = text ? std::strtoul(text, nullptr, 10) : 0;
    return value > 0 ? value : otherwise;
}

// Keys the windows and shortcuts act on.
const int plainKeys[] = {keys::Left,      keys::Right,  keys::Up,     keys::Down, keys::Home,   keys::End,
                         keys::PageUp,    keys::PageDown, keys::Delete, keys::Backspace, keys::Return,
                         keys::KeypadEnter, keys::Escape, keys::Tab,  keys::Space, keys::F1,     keys::F1 + 1,
                         keys::F1 + 2,    keys::F1 + 3, keys::F1 + 4, keys::F1 + 5};
const int ctrlKeys[] = {keys::Z, keys::Y, keys::C, keys::V, keys::X, keys::A, keys::S, keys::O};
// Typed text: no path separators or dots, so a typed name stays a name in
// the test's folder.
const char* const typedPieces[] = {"a", "Z", "7", "0", "-", "_", " ", "x9", "\xC3\xA9", "\xE5\xAD\x97", "12", "Hero"};

// Stands in for openMSX: counts its starts in "starts" beside itself and ends.
constexpr const char* countingEmulator = "#!/bin/sh\necho started >> \"$(dirname \"$0\")/starts\"\n";

int linesIn(const std::filesystem::path& path)
{
    std::ifstream in(path);
    int lines = 0;
    for (std::string line; std::getline(in, line);)
        ++lines;
    return lines;
}

class RandomInputTest : public TempDirAppTest {
protected:
    std::mt19937 random;
    int quits = 0, choosersLeftTheFolder = 0, historyMoves = 0;
    uint64_t lastPosition = 0;
    int popupFrames = 0;  // frames the popup or modal window on top has shown
    int undrawnPopupFrames = 0;
    int popupsAnswered = 0;
    int importsOpened = 0, importsMade = 0;
    int scaleChanges = 0;
    size_t gfxBeforeImport = 0;

    int below(int n) { return int(random() % unsigned(n)); }

    // One frame and the checks after it.
    void step()
    {
        const bool importShowing = importWindow().showing();
        if (ui_fonts::applyRequested())  // as the platform layer does before a frame
            ++scaleChanges;
        frame();
        countImport(importShowing);
        const uint64_t position = program->document.steps().position();
        historyMoves += position != lastPosition ? 1 : 0;
        lastPosition = position;
        popupFrames = ImGui::GetCurrentContext()->OpenPopupStack.empty() ? 0 : popupFrames + 1;
        ASSERT_LT(undrawnPopupFrames = topPopupUndrawn() ? undrawnPopupFrames + 1 : 0, 3)
            << "a window nobody draws holds the input";
        const std::string broken = brokenProjectRule(project());
        ASSERT_EQ(broken, "") << "after a frame the project breaks a rule; the last step: \""
                              << program->document.undoName() << "\"";
        // A quit is answered as if the program ended and started again with
        // this project: input goes on.
        if (app->mainMenuBar.quitRequested) {
            ++quits;
            app->mainMenuBar.quitRequested = false;
        }
        // A chooser may look at other folders, but never write outside this one.
        if (file_chooser::isShowing() && !insideTheFolder(file_chooser::currentPath())) {
            ++choosersLeftTheFolder;
            file_chooser::close();
        }
    }

    // The popup on top is open but was not drawn in the last frame.
    static bool topPopupUndrawn()
    {
        const ImGuiContext& g = *ImGui::GetCurrentContext();
        if (g.OpenPopupStack.empty())
            return false;
        const ImGuiWindow* window = g.OpenPopupStack.back().Window;
        return window != nullptr && !window->Active;
    }

    bool insideTheFolder(const std::string& path) const
    {
        std::error_code error;
        const std::filesystem::path folder = std::filesystem::weakly_canonical(dir, error);
        const std::filesystem::path shown = std::filesystem::weakly_canonical(path, error);
        const std::string relative = shown.lexically_relative(folder).string();
        return !relative.empty() && relative.rfind("..", 0) != 0;
    }

    // A point on a widget drawn lately, or inside one of the windows that
    // show (menus and popups included).
    ImVec2 somewhere()
    {
        // A popup or modal window takes the input: aim at it mostly.
        ImGuiContext& g = *ImGui::GetCurrentContext();
        if (!g.OpenPopupStack.empty() && below(5) != 0) {
            const ImGuiWindow* popup = g.OpenPopupStack.back().Window;
            if (popup != nullptr && popup->Size.x > 1 && popup->Size.y > 1)
                return ImVec2(popup->Pos.x + float(below(int(popup->Size.x))),
                              popup->Pos.y + float(below(int(popup->Size.y))));
        }
        if (below(2) == 0) {
            const std::vector<ui_probe::Entry> widgets = ui_probe::all();
            if (!widgets.empty()) {
                const ui_probe::Rect& widget = widgets[size_t(below(int(widgets.size())))].rect;
                const float width = widget.max.x - widget.min.x, height = widget.max.y - widget.min.y;
                return ImVec2(widget.min.x + width * float(below(100)) / 100.0f,
                              widget.min.y + height * float(below(100)) / 100.0f);
            }
        }
        std::vector<ImGuiWindow*> shown;
        for (ImGuiWindow* window : g.Windows)
            if (window->WasActive && !window->Hidden && window->Size.x > 1 && window->Size.y > 1)
                shown.push_back(window);
        if (shown.empty() || below(10) == 0)
            return ImVec2(float(below(1920)), float(below(1080)));
        // Popups and menus are drawn last: aim at them more often.
        ImGuiWindow* window = below(3) == 0 ? shown.back() : shown[size_t(below(int(shown.size())))];
        return ImVec2(window->Pos.x + float(below(int(window->Size.x))), window->Pos.y + float(below(int(window->Size.y))));
    }

    void press(int button, bool down)
    {
        ImGui::GetIO().MouseDown[button] = down;
        step();
    }

    void randomClick(int times)
    {
        ImGui::GetIO().MousePos = somewhere();
        step();
        const int button = below(5) == 0 ? 1 : 0;
        for (int i = 0; i < times; ++i) {
            press(button, true);
            press(button, false);
        }
    }

    void randomDrag()
    {
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = somewhere();
        step();
        press(0, true);
        for (int moves = 2 + below(8); moves > 0; --moves) {
            io.MousePos.x += float(below(81) - 40);
            io.MousePos.y += float(below(81) - 40);
            step();
        }
        press(0, false);
    }

    void randomWheel()
    {
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = somewhere();
        io.MouseWheel = float(below(5) - 2);
        step();
        io.MouseWheel = 0.0f;
    }

    void randomKey()
    {
        const bool ctrl = below(4) == 0;
        const bool shift = below(5) == 0;
        const int key = ctrl ? ctrlKeys[below(int(std::size(ctrlKeys)))] : plainKeys[below(int(std::size(plainKeys)))];
        if (ctrl)
            setKey(keys::LeftCtrl, true);
        if (shift)
            setKey(keys::LeftShift, true);
        setKey(key, true);
        step();
        setKey(key, false);
        setKey(keys::LeftCtrl, false);
        setKey(keys::LeftShift, false);
        step();
    }

    void randomText()
    {
        std::string text;
        for (int pieces = 1 + below(4); pieces > 0; --pieces)
            text += typedPieces[below(int(std::size(typedPieces)))];
        ImGui::GetIO().AddInputCharactersUTF8(text.c_str());
        step();
    }

    // A popup that stays a while is answered as its user would: with Escape,
    // a click beside it when it is not modal, else one of its buttons.
    void answerThePopup()
    {
        ++popupsAnswered;
        popupFrames = 0;
        pressAndRelease(keys::Escape);
        ImGuiContext& g = *ImGui::GetCurrentContext();
        if (g.OpenPopupStack.empty() || g.OpenPopupStack.back().Window == nullptr)
            return;
        const ImGuiWindow* popup = g.OpenPopupStack.back().Window;
        const ImRect area = popup->Rect();
        if ((popup->Flags & ImGuiWindowFlags_Modal) == 0) {
            ImGui::GetIO().MousePos = ImVec2(area.Max.x + 20, area.Max.y + 20);
            step();
            press(0, true);
            press(0, false);
            return;
        }
        // Only what this frame draws: no place a closed window left.
        ui_probe::clear();
        step();
        std::vector<ImVec2> buttons, answers;
        for (const ui_probe::Entry& widget : ui_probe::all()) {
            if (!area.Contains(ImRect(widget.rect.min, widget.rect.max)))
                continue;
            buttons.push_back(widget.rect.centre());
            if (isAnswer(widget.key))
                answers.push_back(widget.rect.centre());
        }
        if (buttons.empty())
            return;
        // The buttons that close a window take half the answers, so that no
        // modal window holds the run.
        const std::vector<ImVec2>& from = !answers.empty() && below(2) == 0 ? answers : buttons;
        const size_t pick = size_t(below(int(from.size())));
        ImGui::GetIO().MousePos = from[pick];
        step();
        press(0, true);
        press(0, false);
    }

    static bool isAnswer(const std::string& key)
    {
        for (const char* answer : {"/OK", "/Cancel", "/Understood", "/Import"}) {
            const size_t length = std::strlen(answer);
            if (key.size() >= length && key.compare(key.size() - length, length, answer) == 0)
                return true;
        }
        return false;
    }

    void pressAndRelease(int key)
    {
        setKey(key, true);
        step();
        setKey(key, false);
        step();
    }

    // A laptop's or a large display's size, or another interface scale.
    void changeDisplay()
    {
        static const ImVec2 sizes[] = {{1920, 1080}, {1280, 720}, {1366, 768}, {1024, 600}, {2560, 1440}};
        if (below(2) == 0)
            ImGui::GetIO().DisplaySize = sizes[below(int(std::size(sizes)))];
        else
            ui_scale::request(ui_scale::choices[size_t(below(int(ui_scale::choices.size())))]);
        step();
    }

    void randomAction()
    {
        if (popupFrames > 15) {
            answerThePopup();
            return;
        }
        const int pick = below(100);
        if (pick < 35)
            randomClick(1);
        else if (pick < 40)
            randomClick(2);
        else if (pick < 55)
            randomDrag();
        else if (pick < 63)
            randomWheel();
        else if (pick < 83)
            randomKey();
        else if (pick < 93)
            randomText();
        else {
            ImGui::GetIO().MousePos = somewhere();
            step();
        }
    }

    // A picture of random size whose pixels are mostly colours of the
    // current palette, some transparent and some of no palette at all.
    Picture randomPicture()
    {
        const bool sheet = below(3) == 0;
        Picture picture = Picture::blank(1 + below(sheet ? 64 : 24), 1 + below(24));
        const int paletteIndex = program->spriteEditor.state.currentPalette;
        const Palette& palette =
            project().palettes[size_t(std::clamp(paletteIndex, 0, int(project().palettes.size()) - 1))];
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x) {
                const int kind = below(10);
                if (kind == 0)
                    continue;  // transparent
                if (kind == 1 || palette.entries.empty()) {
                    picture.setPixel(x, y, uint8_t(below(256)), uint8_t(below(256)), uint8_t(below(256)));
                    continue;
                }
                const PaletteEntry word = palette.entries[size_t(below(int(palette.entries.size())))];
                picture.setPixel(x, y, channelLevel(paletteRed(word)), channelLevel(paletteGreen(word)),
                                 channelLevel(paletteBlue(word)));
            }
        return picture;
    }

    ImportImageWindow& importWindow() { return program->spriteEditor.importWindow; }

    void openImport()
    {
        if (importWindow().showing())
            return;
        ++importsOpened;
        importWindow().begin(randomPicture(), "random");
    }

    // Imports made are counted by what they add: a step that adds Sprite GFX
    // while the window shows.
    void countImport(bool wasShowing)
    {
        if (wasShowing && !importWindow().showing() && project().spritesGFX.size() > gfxBeforeImport)
            ++importsMade;
        if (!wasShowing && importWindow().showing())
            gfxBeforeImport = project().spritesGFX.size();
    }

    // Plain, OR Draw and V9938 Exact in turn.
    void takePreviewMode(unsigned long turn)
    {
        PreviewPanel& preview = program->spriteEditor.preview;
        preview.orDraw = turn % 3 == 1;
        preview.exact = turn % 3 == 2;
    }

    void openEveryWindow()
    {
        for (ToolBase* tool : app->tools)
            tool->setOpen(true);
    }

    // What a save of the project writes, without marking it saved.
    std::string savedBytes()
    {
        Project copy;
        copy.jsonMirror = std::make_unique<nlohmann::json>(*project().jsonMirror);
        copy.palettes = project().palettes;
        copy.patterns = project().patterns;
        copy.spritesGFX = project().spritesGFX;
        copy.animations = project().animations;
        const std::string path = (dir / "state.check").string();
        const storage::Result saved = storage::save(copy, path, false);
        EXPECT_EQ(saved.code(), 0) << storage::message(saved);
        std::error_code error;
        std::string bytes;
        if (FILE* file = std::fopen(path.c_str(), "rb")) {
            char buffer[65536];
            for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
                bytes.append(buffer, got);
            std::fclose(file);
        }
        std::filesystem::remove(path, error);
        return bytes;
    }
};

}  // namespace

TEST_F(RandomInputTest, ThousandsOfInputsKeepTheProjectSoundAndTheHistoryWhole)
{
    const unsigned long seed = setting("KORVANE_RANDOM_SEED", 1);
    const unsigned long steps = setting("KORVANE_RANDOM_STEPS", 3000);
    random.seed(unsigned(seed));
    const std::filesystem::path standIn = dir / "stand-in", romFolder = dir / "roms";
    std::filesystem::create_directories(standIn);
    std::filesystem::create_directories(romFolder);
    export_fixture::writeFile(standIn / "openmsx", countingEmulator);
    std::filesystem::permissions(standIn / "openmsx", std::filesystem::perms::owner_all);
    ScopedEnv emulatorVariable(msx_run::emulatorVariable, (standIn / "openmsx").string());
    ScopedEnv temporaries("TMPDIR", romFolder.string());
    // A project with something in every list, loaded as the user would (its
    // copy here, so that the backup lands here too).
    std::filesystem::copy_file(std::filesystem::path(KORVANE_SOURCE_DIR) / "tests/data/edited_project.vedrak",
                               dir / "edited.vedrak");
    app->mainMenuBar.openProjectFile((dir / "edited.vedrak").string());
    ASSERT_FALSE(project().spritesGFX.empty());
    export_fixture::writeFile(dir / "picture.png", picture_png::pngOf(randomPicture()));
    openEveryWindow();
    for (unsigned long i = 0; i < steps; ++i) {
        if (i % 150 == 0) {
            ui_probe::clear();  // places of windows since closed
            openEveryWindow();
            takePreviewMode(i / 150);
        }
        if (i % 400 == 200)
            openImport();
        if (i % 250 == 125)
            changeDisplay();
        randomAction();
        if (HasFatalFailure()) {
            ADD_FAILURE() << "seed " << seed << ", step " << i;
            return;
        }
    }
    // Every button and key up, every chooser shut, every gesture ended.
    ImGuiIO& io = ImGui::GetIO();
    std::fill(std::begin(io.MouseDown), std::end(io.MouseDown), false);
    std::fill(std::begin(io.KeysDown), std::end(io.KeysDown), false);
    io.KeyCtrl = io.KeyShift = io.KeyAlt = false;
    file_chooser::close();
    for (int i = 0; i < 4; ++i)
        step();

    Document& document = program->document;
    const std::string end = savedBytes();
    int undone = 0;
    while (document.undo())
        ++undone;
    ASSERT_EQ(brokenProjectRule(project()), "") << "after undoing every step";
    // Steps the input itself undid stay ahead to redo: only the undone ones are redone.
    int redone = 0;
    while (redone < undone && document.redo())
        ++redone;
    EXPECT_EQ(redone, undone);
    EXPECT_EQ(savedBytes(), end) << "undoing every step and redoing them again gives the same project";

    // Every emulator started has ended (the stand-in ends at once) and has
    // been reaped, its ROM and folder removed.
    openmsx_link::Link& emulator = program->emulator;
    EXPECT_TRUE(eventually([&] {
        frame();
        return !emulator.connected();
    })) << "an emulator never let go";
    EXPECT_TRUE(std::filesystem::is_empty(romFolder)) << "a ROM of Run on MSX2 was left behind";
    const int starts = std::filesystem::exists(standIn / "starts") ? linesIn(standIn / "starts") : 0;
    std::printf("[ figures  ] seed %lu: %lu random inputs, %d frames that moved the history, %d steps undone and "
                "redone at the end, %d popups answered, %d quits answered, %d choosers shut outside the folder, "
                "%d imports opened and %d made, %d emulator starts (stand-in), %d scale changes\n",
                seed, steps, historyMoves, undone, popupsAnswered, quits, choosersLeftTheFolder, importsOpened,
                importsMade, starts, scaleChanges);
}
