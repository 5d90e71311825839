// Random input over the whole interface: clicks, drags, wheel turns, keys and
// typed text over every window, with the model's invariants checked after
// every frame. Assertions of the GUI abort, and the sanitizer build reports
// any fault, so a clean run also says neither happened.
//
// KORVANE_RANDOM_STEPS (default 1500) and KORVANE_RANDOM_SEED set the length
// and the sequence; a failure names the seed and the step to replay it.
#include <cstdlib>
#include <map>
#include <random>
#include <set>
#include <sstream>

#include "app/core/ui_scale.h"
#include "app/file_chooser.h"
#include "app/ui_fonts.h"
#include "gui/headless.h"

namespace fs = std::filesystem;

namespace {

long environmentNumber(const char* name, long fallback)
{
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0')
        return fallback;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    return (end != nullptr && *end == '\0' && value > 0) ? value : fallback;
}

bool inside(const fs::path& path, const fs::path& folder)
{
    const fs::path relative = path.lexically_normal().lexically_relative(folder.lexically_normal());
    return !relative.empty() && *relative.begin() != "..";
}

// What must hold of the project whatever was done to it.
std::string brokenInvariant(const Project& project)
{
    std::ostringstream why;
    if (!project.document || !project.document->is_object())
        why << "the document is not a JSON object; ";
    if (project.sprites.size() != size_t(patternCount))
        why << "the bank holds " << project.sprites.size() << " patterns; ";
    for (size_t p = 0; p < project.sprites.size(); ++p) {
        const SpritePattern& pattern = project.sprites[p];
        for (int32_t pixel : pattern.pixels)
            if (pixel < 0 || pixel > 15) {
                why << "pattern " << p << " holds the pixel value " << pixel << "; ";
                break;
            }
        for (int32_t colour : pattern.lineColour)
            if (colour < 0 || colour > 15) {
                why << "pattern " << p << " has a line of colour " << colour << "; ";
                break;
            }
    }
    if (project.palettes.empty())
        why << "no palette slot 0; ";
    // Slot 0 stands for "no palette" and holds no colours.
    for (size_t k = 1; k < project.palettes.size(); ++k) {
        const Palette& palette = project.palettes[k];
        if (palette.entries.size() != 16)
            why << "palette " << k << " has " << palette.entries.size() << " colours; ";
        for (PaletteEntry word : palette.entries)
            if (paletteRed(word) > 7 || paletteGreen(word) > 7 || paletteBlue(word) > 7 || (word & ~0x7707) != 0) {
                why << "palette " << k << " holds the word " << word << "; ";
                break;
            }
    }
    if (project.spritesGFX.size() > size_t(maxSpriteGfx))
        why << project.spritesGFX.size() << " Sprite GFX; ";
    for (size_t g = 0; g < project.spritesGFX.size(); ++g) {
        const SpriteGfx& gfx = project.spritesGFX[g];
        if (gfx.layers.empty() || gfx.layers.size() > size_t(maxLayers))
            why << "Sprite GFX " << g << " has " << gfx.layers.size() << " layers; ";
        for (const SpriteLayer& layer : gfx.layers)
            if (layer.pattern < 0 || layer.pattern >= patternCount || layer.x < 0 || layer.x > maxLayerOffset
                || layer.y < 0 || layer.y > maxLayerOffset) {
                why << "Sprite GFX " << g << " has a layer at " << layer.x << "," << layer.y << " of pattern "
                    << layer.pattern << "; ";
                break;
            }
    }
    return why.str();
}

class RandomInput : public TempDirAppTest {
protected:
    void TearDown() override
    {
        releaseEverything();
        ui_fonts::apply(100);
        TempDirAppTest::TearDown();
    }

    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); }
    float between(float a, float b) { return std::uniform_real_distribution<float>(a, b)(random); }
    bool chance(double p) { return std::bernoulli_distribution(p)(random); }

    // A point on a recorded widget, in an open window, or anywhere.
    ImVec2 target()
    {
        const ImVec2 display = ImGui::GetIO().DisplaySize;
        const int kind = below(10);
        if (kind < 5) {
            // A kind of widget first ("OR Full", "ADD SPRITE GFX"...), then one
            // of its kind, so that a button is as likely as a grid of 256 cells.
            std::map<std::string, std::vector<ui_probe::Rect>> byKind;
            for (const auto& [key, rect] : ui_probe::recorded())
                byKind[key.substr(0, key.rfind('#'))].push_back(rect);
            if (!byKind.empty()) {
                auto group = byKind.begin();
                std::advance(group, below(int(byKind.size())));
                const ui_probe::Rect& r = group->second[size_t(below(int(group->second.size())))];
                return ImVec2(between(r.min.x, r.max.x + 1), between(r.min.y, r.max.y + 1));
            }
        }
        if (kind < 8) {
            std::vector<ImRect> windows;
            for (ImGuiWindow* w : ImGui::GetCurrentContext()->Windows)
                if (w->Active && !w->Hidden)
                    windows.push_back(w->Rect());
            if (!windows.empty()) {
                const ImRect& r = windows[size_t(below(int(windows.size())))];
                return ImVec2(between(r.Min.x, r.Max.x + 1), between(r.Min.y, r.Max.y + 1));
            }
        }
        return ImVec2(between(-5, display.x + 5), between(-5, display.y + 5));
    }

    // One frame, then every check. False once something failed.
    bool checkedFrame()
    {
        ui_probe::clear();
        if (ui_fonts::applyRequested())
            ++scaleChanges;
        frame();
        ++frameCount;
        if (project().quitRequested) {  // a quit was asked and allowed: the run goes on
            project().quitRequested = false;
            ++quits;
        }
        // The choosers may walk anywhere; nothing is ever chosen outside the
        // test's folder (typed text holds no "/" or "~", so leaving it takes a
        // frame of its own, after which the chooser is cancelled).
        if (file_chooser::isShowing() && !inside(file_chooser::currentPath(), dir)) {
            file_chooser::cancel();
            ++chooserEscapes;
        }
        for (ImGuiWindow* w : ImGui::GetCurrentContext()->Windows)
            if (w->Active && (w->Flags & ImGuiWindowFlags_ChildWindow) == 0)
                windowsSeen.insert(std::string(w->Name).substr(0, std::string(w->Name).find("##")));
        const std::string broken = brokenInvariant(project());
        if (!broken.empty()) {
            ADD_FAILURE() << "after step " << stepNumber << " (seed " << seed << "): " << broken;
            return false;
        }
        return !HasFailure();
    }
    bool checkedFrames(int n)
    {
        for (int i = 0; i < n; ++i)
            if (!checkedFrame())
                return false;
        return true;
    }

    void releaseEverything()
    {
        ImGuiIO& io = ImGui::GetIO();
        for (bool& down : io.MouseDown)
            down = false;
        for (bool& down : io.KeysDown)
            down = false;
        io.KeyCtrl = io.KeyShift = io.KeyAlt = false;
    }

    bool clickAt(ImVec2 pos, int button, bool twice)
    {
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = pos;
        for (int n = 0; n < (twice ? 2 : 1); ++n) {
            io.MouseDown[button] = true;
            if (!checkedFrame())
                return false;
            io.MouseDown[button] = false;
            if (!checkedFrame())
                return false;
        }
        return true;
    }

    bool drag()
    {
        ImGuiIO& io = ImGui::GetIO();
        const ImVec2 from = target(), to = target();
        const int button = chance(0.8) ? 0 : 1;
        io.MousePos = from;
        io.MouseDown[button] = true;
        const int steps = 2 + below(8);
        for (int i = 1; i <= steps; ++i) {
            const float t = float(i) / float(steps);
            io.MousePos = ImVec2(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t);
            if (!checkedFrame())
                return false;
        }
        io.MouseDown[button] = false;
        return checkedFrame();
    }

    bool pressKeys()
    {
        static const int keyChoices[] = {
            keys::F1,     keys::F1 + 1,   keys::F1 + 2, keys::F1 + 3, keys::O,     keys::S,      keys::Return,
            keys::Escape, keys::Escape,   keys::Return, keys::Tab,      keys::Left,   keys::Right,  keys::Up,    keys::Down,   keys::Delete,
            keys::Backspace, keys::Home,  keys::End,    keys::Space,  keys::A,     keys::C,      keys::V,
            keys::X,      keys::Y,        keys::Z,      keys::PageUp, keys::PageDown, keys::KeypadEnter,
        };
        ImGuiIO& io = ImGui::GetIO();
        const int key = keyChoices[below(int(std::size(keyChoices)))];
        io.KeyCtrl = chance(0.3);
        io.KeyShift = chance(0.2);
        io.KeyAlt = chance(0.05);
        io.KeysDown[key] = true;
        const int held = 1 + (chance(0.1) ? below(20) : 0);  // now and then held long enough to repeat
        if (!checkedFrames(held))
            return false;
        io.KeysDown[key] = false;
        io.KeyCtrl = io.KeyShift = io.KeyAlt = false;
        return checkedFrame();
    }

    bool typeRandomText()
    {
        static const char* const pieces[] = {
            "a", "Z", "7", "0", "42", "-3", "999999", " ", ".", "..", "_", "#", "##", "%s", "%d", "level", "x.vedrak",
            "\xc3\xa9", "\xe6\xbc\xa2", "\xf0\x9f\x98\x80", "\t", "'", "\"", "*", "?", "240", "241", "63", "64", "-",
        };
        std::string text;
        const int count = 1 + below(6);
        for (int i = 0; i < count; ++i)
            text += pieces[below(int(std::size(pieces)))];
        ImGui::GetIO().AddInputCharactersUTF8(text.c_str());
        return checkedFrame();
    }

    bool wheel()
    {
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = target();
        io.MouseWheel = between(-3, 3);
        io.KeyShift = chance(0.2);
        const bool ok = checkedFrame();
        io.KeyShift = false;
        return ok;
    }

    bool changeDisplay()
    {
        static const ImVec2 sizes[] = {{1920, 1080}, {1280, 720}, {1366, 768}, {1024, 600}, {2560, 1440}};
        if (chance(0.5))
            ImGui::GetIO().DisplaySize = sizes[below(int(std::size(sizes)))];
        else
            ui_scale::request(ui_scale::choices[size_t(below(int(ui_scale::choices.size())))]);
        return checkedFrames(2);
    }

    bool randomStep()
    {
        const int kind = below(100);
        if (kind < 40)
            return clickAt(target(), chance(0.85) ? 0 : 1, chance(0.1));
        if (kind < 55)
            return drag();
        if (kind < 72)
            return pressKeys();
        if (kind < 88)
            return typeRandomText();
        if (kind < 95)
            return wheel();
        if (kind < 97)
            return changeDisplay();
        ImGui::GetIO().MousePos = target();
        return checkedFrames(1 + below(3));
    }

    std::mt19937 random;
    unsigned seed = 0;
    long stepNumber = 0;
    long frameCount = 0, quits = 0, chooserEscapes = 0, scaleChanges = 0;
    std::set<std::string> windowsSeen;  // top-level windows and popups that showed
};

}  // namespace

TEST_F(RandomInput, EveryWindowSurvivesRandomClicksKeysAndText)
{
    const long steps = environmentNumber("KORVANE_RANDOM_STEPS", 1500);
    seed = unsigned(environmentNumber("KORVANE_RANDOM_SEED", 20261222));
    random.seed(seed);
    // Every tool window open from the start, the OR table too.
    for (ToolBase* tool : app->tools)
        tool->open = true;
    program->spriteEditor.orColours.open = true;
    ASSERT_TRUE(checkedFrames(3));
    for (stepNumber = 1; stepNumber <= steps; ++stepNumber)
        if (!randomStep())
            break;
    releaseEverything();
    EXPECT_TRUE(checkedFrames(2));
    std::printf("random input: %ld steps, %ld frames, %ld quits, %ld chooser escapes, %ld scale changes (seed %u)\n",
                stepNumber - 1, frameCount, quits, chooserEscapes, scaleChanges, seed);
    EXPECT_EQ(stepNumber - 1, steps) << "stopped early";
    std::string seen;
    for (const std::string& name : windowsSeen)
        seen += " [" + name + "]";
    std::printf("windows shown:%s\n", seen.c_str());
    std::printf("Sprite GFX: %zu, files made: %ld\n", project().spritesGFX.size(),
                long(std::distance(fs::directory_iterator(dir), fs::directory_iterator())));
    // Nothing was written beside the test's folder.
    EXPECT_TRUE(inside(fs::current_path(), dir) || fs::current_path() == dir);
}
