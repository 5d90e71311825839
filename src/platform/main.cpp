// Entry routine: the window, the GL context, the GUI backends and the frame loop.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include <SDL2/SDL.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include "app/app.h"
#include "app/core/app_icon.h"
#include "app/core/command_line.h"
#include "app/core/frame_pacer.h"
#include "app/core/settings_folder.h"
#include "app/core/ui_scale.h"
#include "base/version.h"
#include "app/core/window_geometry.h"
#include "app/display_context.h"
#include "app/core/keys.h"
#include "app/ui_fonts.h"
#include "platform/gl_loader.h"
#include "platform/key_event_pacing.h"
#include "platform/pointer_tracking.h"
#include "platform/main_window.h"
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

// A context older than the renderer needs (OpenGL 3.0).
static int reportGlLoaderFailure()
{
    std::printf("Failed to initialize OpenGL loader!\n");
    std::fflush(stdout);
    return 2;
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

static void recordShortcutTap(const SDL_KeyboardEvent& key, KeyTaps& taps)
{
    const Uint16 mod = key.keysym.mod;
    taps.record(key.keysym.scancode, {(mod & KMOD_CTRL) != 0, (mod & KMOD_SHIFT) != 0, (mod & KMOD_ALT) != 0});
}

// Returns whether any event reached the GUI.
static bool runFrame(App& app, DisplayContext& display, KeyEventPacing& pacing, const std::vector<SDL_Event>& polled)
{
    static PointerTracking pointer;
    bool sawCloseRequest = false;
    const std::vector<SDL_Event>& events = pacing.frameEvents(polled);
    for (const SDL_Event& paced : events) {
        ImGui_ImplSDL2_ProcessEvent(&paced);
        pointer.see(paced, SDL_GetWindowID(display.window));
        if (paced.type == SDL_KEYDOWN && paced.key.repeat == 0)
            recordShortcutTap(paced.key, app.taps);
        if (isCloseRequest(paced, display.window)) {
            app.closeRequest();
            sawCloseRequest = true;
        }
    }
    app.beforeGuiFrame(sawCloseRequest);
    if (ui_fonts::applyRequested()) {
        ImGui_ImplOpenGL3_DestroyFontsTexture();
        ImGui_ImplOpenGL3_CreateFontsTexture();
    }
    SDL_GetWindowSize(display.window, &display.width, &display.height);

    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    if (pointer.known())
        ImGui::GetIO().MousePos = ImVec2(pointer.x(), pointer.y());
    ImGui::NewFrame();
    app.drawTools();

    ImGui::Render();
    const ImGuiIO& io = ImGui::GetIO();
    gl::Viewport(0, 0, int(io.DisplaySize.x), int(io.DisplaySize.y));
    gl::ClearColor(0.45f, 0.55f, 0.60f, 1.00f);
    gl::Clear(GL_COLOR_BUFFER_BIT);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    SDL_GL_SwapWindow(display.window);
    return !events.empty();
}

// ---- Frame pacing: the loop rests while nothing changes (see frame_pacer.h).

static double secondsNow()
{
    return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency());
}

static int wholeMilliseconds(double seconds) { return int(std::ceil(seconds * 1000.0)); }

// Waits as the pacer says, then gathers every event queued for the next frame.
static void waitForNextFrame(const frame_pacing::FramePacer& pacer, std::vector<SDL_Event>& polled)
{
    polled.clear();
    const frame_pacing::Wait wait = pacer.nextWait(secondsNow());
    SDL_Event event;
    if (wait.kind == frame_pacing::WaitKind::Input && SDL_WaitEvent(&event) == 1)
        polled.push_back(event);
    if (wait.kind == frame_pacing::WaitKind::InputOrTimeout
        && SDL_WaitEventTimeout(&event, wholeMilliseconds(wait.seconds)) == 1)
        polled.push_back(event);
    const double delay = pacer.capDelay(secondsNow());
    if (delay > 0.0)
        SDL_Delay(Uint32(wholeMilliseconds(delay)));
    while (SDL_PollEvent(&event))
        polled.push_back(event);
}

static frame_pacing::FrameActivity frameActivity(const App& app, const KeyEventPacing& pacing, bool hadInput)
{
    frame_pacing::FrameActivity activity;
    activity.hadInput = hadInput;
    app.noteChanges(activity);
    activity.inputPending = pacing.holdsEvents();
    activity.textCursor = ImGui::GetIO().WantTextInput;
    return activity;
}

// ---- Frame signal: with KORVANE_FRAME_FD set to an open descriptor, one byte
// is written to it after every frame, so tests and benchmarks can see frames.

static int frameSignalDescriptor()
{
    const char* text = std::getenv("KORVANE_FRAME_FD");
    if (text == nullptr || *text == '\0')
        return -1;
    char* end = nullptr;
    const long fd = std::strtol(text, &end, 10);
    return (*end == '\0' && fd > 2 && fd < 1024) ? int(fd) : -1;
}

static void signalFrame(int fd)
{
    if (fd >= 0)
        (void)!::write(fd, "f", 1);
}

// `afterFrame` runs after every frame; true when it changed what the next frame shows.
static void runFrameLoop(App& app, DisplayContext& display, const std::function<bool()>& afterFrame)
{
    KeyEventPacing pacing;
    frame_pacing::FramePacer pacer;
    std::vector<SDL_Event> polled;
    const int signalFd = frameSignalDescriptor();
    double previousStart = -1.0;
    while (app.running()) {
        waitForNextFrame(pacer, polled);
        const double start = secondsNow();
        // The time since the last frame, as the tools' update (an animation's
        // clock) sees it before the GUI frame measures it again: a frame drawn
        // when the next animation frame is due shows that frame.
        if (previousStart >= 0.0 && start > previousStart)
            ImGui::GetIO().DeltaTime = float(start - previousStart);
        previousStart = start;
        bool changed = runFrame(app, display, pacing, polled);
        changed = afterFrame() || changed;
        pacer.frameDrawn(start, frameActivity(app, pacing, changed));
        signalFrame(signalFd);
    }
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
// True when it opened one.
static bool openStartProject(App& app, std::optional<std::string>& project)
{
    if (!project)
        return false;
    app.mainMenuBar.openProjectFile(*project);
    project.reset();
    return true;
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

// A maximized window keeps the size and place it had before, to return to.
// The interface scale in use is kept with it.
static void saveWindowGeometryAndScale(SDL_Window* window)
{
    const bool maximized = (SDL_GetWindowFlags(window) & SDL_WINDOW_MAXIMIZED) != 0;
    WindowGeometry geometry;
    SDL_GetWindowSize(window, &geometry.width, &geometry.height);
    int x = 0, y = 0;
    SDL_GetWindowPosition(window, &x, &y);
    geometry.x = x;
    geometry.y = y;
    settingsFolder().updateSettings([&](Settings& settings) {
        ui_scale::storePercent(settings, ui_scale::percent());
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
    const StartRequest request = parseStartArguments(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
    if (const std::optional<int> exitCode = answerWithoutWindow(request))
        return *exitCode;

    DisplayContext& display = *DisplayContext::instance();
    Project project;  // started as a new project by the program
    Document document(project);

    if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0)
        return reportSdlError();
    setGlAttributes();
    const Settings settings = settingsFolder().readSettings();
    const int scalePercent = ui_scale::startPercent(settings, primaryDisplayDpi());
    const std::optional<window_fit::Placement> remembered =
        rememberedPlacement(settings, displayBounds(), usableArea(0));
    display.window = createMainWindow(remembered ? &*remembered : nullptr, float(scalePercent) / 100.0f);
    if (display.window == nullptr)
        return reportSdlError();
    setWindowIcon(display.window);
    display.glContext = SDL_GL_CreateContext(display.window);
    if (display.glContext == nullptr)
        return reportSdlError();
    SDL_GL_MakeCurrent(display.window, display.glContext);
    SDL_GL_SetSwapInterval(1);

    if (!gl::load(SDL_GL_GetProcAddress))
        return reportGlLoaderFailure();
    setTextureUploader(gl::uploadTexture);

    ImGui::CreateContext();
    display.io = &ImGui::GetIO();
    loadWindowLayout(*display.io);
    ImGui::StyleColorsDark();
    ui_fonts::apply(scalePercent);
    ImGui_ImplSDL2_InitForOpenGL(display.window, display.glContext);
    if (!ImGui_ImplOpenGL3_Init("#version 130"))  // the renderer's own loader refused the context
        return reportGlLoaderFailure();
    SDL_GetWindowSize(display.window, &display.width, &display.height);
    display.io->ConfigWindowsMoveFromTitleBarOnly = true;

    {
        Program program(document);
        App& app = program.frameLoop;
        app.start();
        std::optional<std::string> startProject = request.project;
        runFrameLoop(app, display, [&] {
            keepWindowLayout();
            return openStartProject(app, startProject);
        });

        keepWindowLayout(true);
        saveWindowGeometryAndScale(display.window);
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
        SDL_GL_DeleteContext(display.glContext);
        SDL_DestroyWindow(display.window);
        SDL_Quit();
    }  // the tools are destroyed here, in reverse order of creation
    return 0;
}
