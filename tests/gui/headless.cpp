/*
 * Runs the program frame by frame with no window and no renderer, feeding it input by hand. The
 * ImGui context is made before the program and destroyed after it, because the program's frames
 * draw into that context. The input helpers write to ImGuiIO and most then draw frames, since
 * ImGui evaluates its input when a frame begins. Clicks on named widgets go through ui_probe,
 * which gives the rectangle recorded for a key.
 */
#include "gui/headless.h"

#include <unistd.h>

#include "app/file_chooser.h"
#include "app/core/ui_scale.h"
#include "app/ui_fonts.h"
#include "tools/sprite_editor/texture_loader.h"

namespace {
uint32_t fakeTexture(const unsigned char*, int, int, int)
{
    // Ids run 1, 2, 3 and go on counting across the tests of one process, so textures stay
    // distinct.
    static uint32_t next = 1;
    return next++;
}
}  // namespace

HeadlessGui::HeadlessGui()
{
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // No imgui.ini is read or written, so window places cannot pass from one run to another.
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(1920, 1080);
    io.DeltaTime = 1.0f / 60.0f;
    io.ConfigWindowsMoveFromTitleBarOnly = true;
    ui_scale::takeRequest();  // none left from an earlier test
    ui_fonts::apply(100);
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    // Called for its side effect: it builds the atlas, which NewFrame needs. The pixels go unused.
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    // Maps ImGui's keys to indices of KeysDown, the array setKey writes with the same codes.
    io.KeyMap[ImGuiKey_Tab] = keys::Tab;
    io.KeyMap[ImGuiKey_LeftArrow] = keys::Left;
    io.KeyMap[ImGuiKey_RightArrow] = keys::Right;
    io.KeyMap[ImGuiKey_UpArrow] = keys::Up;
    io.KeyMap[ImGuiKey_DownArrow] = keys::Down;
    io.KeyMap[ImGuiKey_PageUp] = keys::PageUp;
    io.KeyMap[ImGuiKey_PageDown] = keys::PageDown;
    io.KeyMap[ImGuiKey_Home] = keys::Home;
    io.KeyMap[ImGuiKey_End] = keys::End;
    io.KeyMap[ImGuiKey_Delete] = keys::Delete;
    io.KeyMap[ImGuiKey_Backspace] = keys::Backspace;
    io.KeyMap[ImGuiKey_Space] = keys::Space;
    io.KeyMap[ImGuiKey_Enter] = keys::Return;
    io.KeyMap[ImGuiKey_Escape] = keys::Escape;
    io.KeyMap[ImGuiKey_KeyPadEnter] = keys::KeypadEnter;
    io.KeyMap[ImGuiKey_A] = keys::A;
    io.KeyMap[ImGuiKey_C] = keys::C;
    io.KeyMap[ImGuiKey_V] = keys::V;
    io.KeyMap[ImGuiKey_X] = keys::X;
    io.KeyMap[ImGuiKey_Y] = keys::Y;
    io.KeyMap[ImGuiKey_Z] = keys::Z;
    ImGui::StyleColorsDark();
    setTextureUploader(fakeTexture);
    ui_probe::setEnabled(true);
    ui_probe::clear();
}

HeadlessGui::~HeadlessGui()
{
    ui_probe::setEnabled(false);
    ui_probe::clear();
    ImGui::DestroyContext();
}

void AppTest::startProgram()
{
    app = nullptr;
    program = nullptr;
    // The old program goes before the new one is built; assigning alone would have both alive for
    // a moment.
    owned.reset();
    owned = std::make_unique<OwnedProgram>();
    program = &owned->program;
    app = &program->frameLoop;
    app->start();
}

void AppTest::SetUp()
{
    gui = std::make_unique<HeadlessGui>();
    startProgram();
    frames(3);  // windows are created and auto-sized over the first frames; clicks in them are lost
}

void AppTest::TearDown()
{
    file_chooser::close();  // a chooser left open would refuse the next test's
    app = nullptr;
    program = nullptr;
    owned.reset();
    gui.reset();
}

void TempDirAppTest::SetUp()
{
    previous = std::filesystem::current_path();
    std::string pattern = (std::filesystem::temp_directory_path() / "korvane-gui-XXXXXX").string();
    // mkdtemp writes the final name over the X's in place, so `dir` can only be taken from
    // `pattern` afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = std::filesystem::path(pattern);
    std::filesystem::current_path(dir);
    AppTest::SetUp();
}

void TempDirAppTest::TearDown()
{
    file_chooser::close();
    AppTest::TearDown();
    // Leave the directory before deleting it.
    std::filesystem::current_path(previous);
    std::error_code error;
    std::filesystem::remove_all(dir, error);
}

void AppTest::frame(int closeRequests)
{
    for (int i = 0; i < closeRequests; ++i)
        app->closeRequest();
    app->beforeGuiFrame(closeRequests > 0);
    // Must come before NewFrame, which locks the font atlas until the frame ends.
    ui_fonts::applyRequested();  // as the platform layer does before each frame
    ImGui::NewFrame();
    app->drawTools();
    ImGui::Render();
}

void AppTest::frames(int count)
{
    for (int i = 0; i < count; ++i)
        frame();
}

void AppTest::moveMouse(ImVec2 pos)
{
    ImGui::GetIO().MousePos = pos;
    frame();
}

void AppTest::click(ImVec2 pos, int button)
{
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = pos;
    frame();
    // Press and release need a frame each: ImGui compares button states between frames and would
    // miss both within one.
    io.MouseDown[button] = true;
    frame();
    io.MouseDown[button] = false;
    frame();
}

ui_probe::Rect AppTest::item(const std::string& probeKey)
{
    auto rect = ui_probe::find(probeKey);
    EXPECT_TRUE(rect.has_value()) << "no widget recorded as " << probeKey;
    // A missing widget fails the test but lets it run on with an empty rectangle.
    return rect.value_or(ui_probe::Rect{});
}

// Widgets, windows and popups settle their place over two frames after they appear.
void AppTest::clickItem(const std::string& probeKey, int button)
{
    frames(2);
    click(item(probeKey).centre(), button);
}

void AppTest::setKey(int scancode, bool down)
{
    ImGuiIO& io = ImGui::GetIO();
    // Draws no frame; the key stays down until set false, so Ctrl can be held around a pressKey.
    io.KeysDown[scancode] = down;
    if (scancode == keys::LeftCtrl || scancode == keys::RightCtrl)
        io.KeyCtrl = down;
    if (scancode == keys::LeftAlt)
        io.KeyAlt = down;
    if (scancode == keys::LeftShift)
        io.KeyShift = down;
}

void AppTest::typeText(const char* text)
{
    // The queued characters last for one frame, so a text field must already be active.
    ImGui::GetIO().AddInputCharactersUTF8(text);
    frame();
}

void AppTest::pressKey(int scancode)
{
    setKey(scancode, true);
    frame();
    setKey(scancode, false);
    frame();
}

bool AppTest::popupOpen(const char* name)
{
    ImGuiContext& g = *ImGui::GetCurrentContext();
    // A popup has no window until it is first drawn. Only the start of the name is compared, so an
    // "##id" suffix does not matter.
    for (const ImGuiPopupData& popup : g.OpenPopupStack)
        if (popup.Window != nullptr && std::string(popup.Window->Name).rfind(name, 0) == 0)
            return true;
    return false;
}
