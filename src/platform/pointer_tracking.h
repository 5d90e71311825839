// Where the pointer is, taken from the window's mouse events. Dear ImGui
// 1.86's SDL backend reads SDL's global mouse state, which under X11 follows
// only XInput2 motion: a pointer moved by a warp (remote desktops, test
// drivers) is never seen there, while the window's motion events carry every
// position. The frame loop sets the GUI's pointer from here after the
// backend's own frame start.
#pragma once

#include <SDL2/SDL_events.h>

class PointerTracking {
public:
    void see(const SDL_Event& event, Uint32 windowId);
    // False before the first motion and after the pointer left the window.
    bool known() const { return inside; }
    float x() const { return px; }
    float y() const { return py; }

private:
    bool inside = false;
    float px = 0.0f;
    float py = 0.0f;
};
