// Entry routine: the window, the GL context, the GUI backends and the frame loop.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <SDL2/SDL.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include "app/app.h"
#include "app/core/app_icon.h"
#include "app/core/command_line.h"
#include "app/core/settings_folder.h"
#include "app/core/version.h"
#include "app/core/window_geometry.h"
#include "app/display_context.h"
#include "app/keys.h"
#include "platform/gl_loader.h"
#include "platform/key_event_pacing.h"
#include "program/program.h"
#include "tools/sprite_editor/texture_loader.h"

// A keys constant that differs from SDL's scancode number stops the build here, where it would
// otherwise match another key at run time.
static_assert(keys::F1 == SDL_SCANCODE_F1 && keys::O == SDL_SCANCODE_O && keys::S == SDL_SCANCODE_S);
static_assert(keys::Return == SDL_SCANCODE_RETURN && keys::LeftCtrl == SDL_SCANCODE_LCTRL);
static_assert(keys::Left == SDL_SCANCODE_LEFT && keys::KeypadEnter == SDL_SCANCODE_KP_ENTER);
static_assert(keys::Z == SDL_SCANCODE_Z && keys::Y == SDL_SCANCODE_Y && keys::LeftShift == SDL_SCANCODE_LSHIFT);

// SDL_GetError holds the message of the latest failed call, so run this before any further SDL
// call. The 1 it returns becomes main's exit code.
static int reportSdlError()
{
    std::printf("Error: %s\n", SDL_GetError());
    std::fflush(stdout);
    return 1;
}

// SDL reads these attributes when it creates the window and context, so setting them after
// SDL_CreateWindow would be too late.
static void setGlAttributes()
{
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
}

// SDL_QUIT counts whichever window is meant, a window's close event only when it names ours. SDL
// sends both when the last window is closed, so one click can match twice in a frame.
static bool isCloseRequest(const SDL_Event& event, SDL_Window* window)
{
    if (event.type == SDL_QUIT)
        return true;
    return event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE
        && event.window.windowID == SDL_GetWindowID(window);
}

// Only sets flags and never clears them. The modifiers come from the event itself, so a tap counts
// by what was held when the key went down, even if Ctrl is up again by the time the frame runs.
static void recordShortcutTap(const SDL_KeyboardEvent& key, ShortcutTaps& taps)
{
    const SDL_Scancode code = key.keysym.scancode;
    const bool ctrl = (key.keysym.mod & KMOD_CTRL) != 0;
    const bool alt = (key.keysym.mod & KMOD_ALT) != 0;
    const bool shift = (key.keysym.mod & KMOD_SHIFT) != 0;
    // Bit 0 stands for F1: F3 gives a shift of 2 and sets the value 4. Alt is left out so that
    // Alt+F4 does not also count as F4.
    if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F11 && !alt)
        taps.functionKeys |= 1u << (code - SDL_SCANCODE_F1);
    if (ctrl && code == SDL_SCANCODE_O)
        taps.ctrlO = true;
    if (ctrl && code == SDL_SCANCODE_S)
        taps.ctrlS = true;
    // Shift chooses between two flags here, while Ctrl+S and Ctrl+O are taken with or without it.
    if (ctrl && code == SDL_SCANCODE_Z)
        (shift ? taps.ctrlShiftZ : taps.ctrlZ) = true;
    if (ctrl && code == SDL_SCANCODE_Y)
        taps.ctrlY = true;
}

static void runFrame(App& app, DisplayContext& display, KeyEventPacing& pacing, std::vector<SDL_Event>& polled)
{
    // The vector is the caller's and keeps its capacity between frames; without the clear, old
    // events would be played again.
    polled.clear();
    SDL_Event event;
    while (SDL_PollEvent(&event))
        polled.push_back(event);
    bool sawCloseRequest = false;
    // The GUI and the shortcut taps both read the paced list, not `polled`, so a key-down that was
    // held back counts for both in the same later frame.
    for (const SDL_Event& paced : pacing.frameEvents(polled)) {
        ImGui_ImplSDL2_ProcessEvent(&paced);
        // Repeats sent while a key stays down are skipped, so holding Ctrl+Z records one tap.
        if (paced.type == SDL_KEYDOWN && paced.key.repeat == 0)
            recordShortcutTap(paced.key, app.taps);
        if (isCloseRequest(paced, display.window)) {
            app.closeRequest();
            sawCloseRequest = true;
        }
    }
    // Runs once per frame, after every paced event and before the GUI frame opens.
    app.beforeGuiFrame(sawCloseRequest);

    // Both backends go before ImGui::NewFrame, which reads the display size and elapsed time that
    // the SDL backend sets.
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    app.drawTools();

    // Ends the GUI frame and builds the draw data fetched below, so no widget may be drawn after
    // it.
    ImGui::Render();
    const ImGuiIO& io = ImGui::GetIO();
    gl::Viewport(0, 0, int(io.DisplaySize.x), int(io.DisplaySize.y));
    gl::ClearColor(0.45f, 0.55f, 0.60f, 1.00f);
    gl::Clear(GL_COLOR_BUFFER_BIT);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    SDL_GL_SwapWindow(display.window);
}

// ---- Arguments --------------------------------------------------------------

// The exit code when the arguments ask for no window: --help, --version, a wrong argument.
static std::optional<int> answerWithoutWindow(const StartRequest& request)
{
    // There is no default case: an action without its own case would return nullopt and open the
    // window.
    switch (request.action) {
    case StartRequest::Action::ShowHelp:
        std::fputs(startUsageText().c_str(), stdout);
        return 0;
    case StartRequest::Action::ShowVersion:
        std::printf("korvane %s\n", korvaneVersion());
        return 0;
    case StartRequest::Action::UsageError:
        std::fprintf(stderr, "korvane: %s\n", request.error.c_str());
        return startUsageExitCode;
    case StartRequest::Action::Run:
        break;
    }
    return std::nullopt;
}

// `korvane PROJECT`: opened as the "Load Project" chooser would open it, once
// a first frame has made the tool windows (the GUI library asserts when a
// window first appears while the error popup is open). Called after every frame.
static void openStartProject(App& app, std::optional<std::string>& project)
{
    if (!project)
        return;
    // The project is forgotten whether or not it could be opened, so a bad path is reported once
    // and not after every frame.
    app.mainMenuBar.openProjectFile(*project);
    project.reset();
}

// ---- Settings (settings.conf and imgui.ini in the user's settings folder) ----

static SettingsFolder& settingsFolder()
{
    // Built on the first call, which comes from restoredWindowGeometry; --help and --version
    // return before the environment is read for it.
    static SettingsFolder folder(settingsFolderFromEnvironment(), [](const std::string& message) {
        std::fprintf(stderr, "korvane: %s\n", message.c_str());
    });
    return folder;
}

// Needs SDL's video part running. A display whose bounds cannot be read is left out, and a
// negative count gives an empty list.
static std::vector<ScreenRect> displayBounds()
{
    std::vector<ScreenRect> displays;
    const int count = SDL_GetNumVideoDisplays();
    for (int i = 0; i < count; ++i) {
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(i, &bounds) == 0)
            displays.push_back({bounds.x, bounds.y, bounds.w, bounds.h});
    }
    return displays;
}

// The size and place the window had when the program last ended.
static WindowGeometry restoredWindowGeometry(int defaultWidth, int defaultHeight)
{
    // The fallback has no position, which main turns into a centred window.
    const WindowGeometry fallback{defaultWidth, defaultHeight, std::nullopt, std::nullopt, false};
    return placeOnDisplays(savedWindowGeometry(settingsFolder().readSettings(), fallback), displayBounds());
}

// A maximized window keeps the size and place it had before, to return to.
static void saveWindowGeometry(SDL_Window* window)
{
    const bool maximized = (SDL_GetWindowFlags(window) & SDL_WINDOW_MAXIMIZED) != 0;
    WindowGeometry geometry;
    SDL_GetWindowSize(window, &geometry.width, &geometry.height);
    int x = 0, y = 0;
    SDL_GetWindowPosition(window, &x, &y);
    geometry.x = x;
    geometry.y = y;
    // While the window is maximized, the size and position read above are those of the maximized
    // window, so only the flag is written and the stored ones stay.
    settingsFolder().updateSettings([&](Settings& settings) {
        if (maximized)
            settings.setFlag(settings_keys::windowMaximized, true);
        else
            storeWindowGeometry(settings, geometry);
    });
}

// The GUI keeps no imgui.ini of its own: the layout comes from and goes to the settings folder.
static void loadWindowLayout(ImGuiIO& io)
{
    // With no file name ImGui neither reads nor writes a file, and raises WantSaveIniSettings
    // instead, which keepWindowLayout looks for. This must come before the first NewFrame.
    io.IniFilename = nullptr;
    std::error_code error;
    // The error_code form does not throw when the working folder was deleted; an empty path is
    // passed on then.
    const std::filesystem::path working = std::filesystem::current_path(error);
    if (const std::optional<std::string> layout = settingsFolder().readLayout(error ? "" : working))
        ImGui::LoadIniSettingsFromMemory(layout->c_str(), layout->size());
}

// Once per frame, and with `atExit` at shutdown.
static void keepWindowLayout(bool atExit = false)
{
    ImGuiIO& io = ImGui::GetIO();
    // ImGui raises the flag some time after a change, so at exit the layout is written even
    // without it. The program must lower the flag itself, or it would write on every frame.
    if (!io.WantSaveIniSettings && !atExit)
        return;
    io.WantSaveIniSettings = false;
    size_t size = 0;
    const char* text = ImGui::SaveIniSettingsToMemory(&size);
    settingsFolder().writeLayout(std::string(text, size));
}

static void setWindowIcon(SDL_Window* window)
{
    // The surface borrows the icon's pixels, 64 * 4 = 256 bytes a row, so `icon` must outlive it.
    // SDL keeps its own copy for the window, and on failure the default icon stays.
    RgbaImage icon = drawAppIcon(64);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(icon.pixels.data(), icon.width, icon.height, 32,
                                                              icon.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr)
        return;
    SDL_SetWindowIcon(window, surface);
    SDL_FreeSurface(surface);
}

// ---- Entry -------------------------------------------------------------------

int main(int argc, char** argv)
{
    // Skips the program name; with an argc of 0 both ends are equal and the list is empty.
    const StartRequest request = parseStartArguments(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
    if (const std::optional<int> exitCode = answerWithoutWindow(request))
        return *exitCode;

    DisplayContext& display = *DisplayContext::instance();
    Project::instance()->newProject();

    if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0)
        return reportSdlError();
    setGlAttributes();
    // Must follow SDL_Init, since it asks for the displays' bounds.
    const WindowGeometry geometry = restoredWindowGeometry(1920, 1080);
    display.window = SDL_CreateWindow("Korvane", geometry.x.value_or(SDL_WINDOWPOS_CENTERED),
                                      geometry.y.value_or(SDL_WINDOWPOS_CENTERED), geometry.width, geometry.height,
                                      SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI
                                          | (geometry.maximized ? SDL_WINDOW_MAXIMIZED : 0));
    if (display.window == nullptr)
        return reportSdlError();
    setWindowIcon(display.window);
    display.glContext = SDL_GL_CreateContext(display.window);
    if (display.glContext == nullptr)
        return reportSdlError();
    SDL_GL_MakeCurrent(display.window, display.glContext);
    SDL_GL_SetSwapInterval(1);

    // Looks the GL functions up for the context made current above. The exit code 2 tells this
    // failure from SDL's 1.
    if (!gl::load(SDL_GL_GetProcAddress)) {
        std::printf("Failed to initialize OpenGL loader!\n");
        std::fflush(stdout);
        return 2;
    }
    setTextureUploader(gl::uploadTexture);

    ImGui::CreateContext();
    display.io = &ImGui::GetIO();
    loadWindowLayout(*display.io);
    ImGui::StyleColorsDark();
    ImGui_ImplSDL2_InitForOpenGL(display.window, display.glContext);
    // GLSL 1.30 belongs to OpenGL 3.0, the version asked for in setGlAttributes; change the two
    // together.
    ImGui_ImplOpenGL3_Init("#version 130");
    display.width = 1920;
    display.height = 1080;
    display.io->ConfigWindowsMoveFromTitleBarOnly = true;

    {
        // The block ends after SDL_Quit, so the tools' destructors run with the GUI and GL
        // contexts gone and must not call either.
        Program program(*Project::instance());
        App& app = program.frameLoop;
        app.start();
        std::optional<std::string> startProject = request.project;
        KeyEventPacing pacing;
        std::vector<SDL_Event> polled;
        while (app.running()) {
            runFrame(app, display, pacing, polled);
            keepWindowLayout();
            openStartProject(app, startProject);
        }

        // The layout needs the GUI context and the geometry needs the window, so both are saved
        // before the teardown, which undoes the setup from last to first.
        keepWindowLayout(true);
        saveWindowGeometry(display.window);
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
        SDL_GL_DeleteContext(display.glContext);
        SDL_DestroyWindow(display.window);
        SDL_Quit();
    }  // the tools are destroyed here, in reverse order of creation
    return 0;
}
