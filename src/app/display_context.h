// The single record of the main window, the GUI IO record and the GL context.
#pragma once

#include <cstdint>

struct SDL_Window;
struct ImGuiIO;

struct DisplayContext {
    static DisplayContext* instance();

    SDL_Window* window = nullptr;
    ImGuiIO* io = nullptr;
    void* glContext = nullptr;  // SDL_GLContext
    int32_t width = 1920;       // the window's size, updated every frame
    int32_t height = 1080;
};
