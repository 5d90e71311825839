// The floor of the start-up benchmark: an SDL2 + OpenGL3 + Dear ImGui window
// that draws one window, set up as the editor sets up its own. With
// KORVANE_FRAME_FD it writes one byte per frame to that descriptor.
#include <cstdlib>

#include <SDL2/SDL.h>
#include <SDL2/SDL_opengl.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>
#include <unistd.h>

int main(int, char**)
{
    if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0)
        return 1;
    // GL attributes affect only windows and contexts created later, so they must be set before
    // SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_Window* window = SDL_CreateWindow("Bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1920, 1080,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window == nullptr)
        return 1;
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (context == nullptr)
        return 1;
    SDL_GL_MakeCurrent(window, context);
    SDL_GL_SetSwapInterval(1);
    ImGui::CreateContext();
    // A null name stops ImGui reading or writing its settings file, so no saved layout carries
    // over between runs.
    ImGui::GetIO().IniFilename = nullptr;
    ImGui::StyleColorsDark();
    ImGui_ImplSDL2_InitForOpenGL(window, context);
    ImGui_ImplOpenGL3_Init("#version 130");

    using ClearColorFn = void (*)(GLfloat, GLfloat, GLfloat, GLfloat);
    using ClearFn = void (*)(GLbitfield);
    // Looked up at run time, once the context is current, so these two calls need no direct link
    // to the GL library.
    const auto clearColor = reinterpret_cast<ClearColorFn>(SDL_GL_GetProcAddress("glClearColor"));
    const auto clear = reinterpret_cast<ClearFn>(SDL_GL_GetProcAddress("glClear"));

    const char* fdText = std::getenv("KORVANE_FRAME_FD");
    // Unset gives -1 and text without a number gives 0; the test for more than 2 in the loop
    // ignores both, and keeps the byte off the standard streams.
    const int signalFd = fdText != nullptr ? std::atoi(fdText) : -1;
    bool running = true;
    while (running) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            ImGui_ImplSDL2_ProcessEvent(&event);
            running = running && event.type != SDL_QUIT;
        }
        // The backends go first because they supply the display size and input that
        // ImGui::NewFrame reads.
        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplSDL2_NewFrame();
        ImGui::NewFrame();
        ImGui::Begin("Bare window");
        ImGui::TextUnformatted("One window, one line of text.");
        ImGui::End();
        ImGui::Render();
        clearColor(0.45f, 0.55f, 0.60f, 1.00f);
        clear(GL_COLOR_BUFFER_BIT);
        ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
        SDL_GL_SwapWindow(window);
        // Written after the swap, so a reader sees the byte only once the frame has been handed
        // over. A failed write is ignored.
        if (signalFd > 2)
            (void)!::write(signalFd, "f", 1);
        SDL_Delay(5);
    }
    // Teardown runs backwards: the renderer frees its GL objects while the context still exists,
    // and both backends stop before the ImGui context goes.
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
