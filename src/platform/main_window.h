// The main window: opened at a size that fits the display, and its placement
// read back to be remembered.
#pragma once

#include <SDL2/SDL.h>

#include "app/core/window_fit.h"

// The part of display `display` that panels and task bars leave free (empty when unknown).
window_fit::Rect usableArea(int display);

// The dots per inch of the display the window opens on (0 when unknown).
float primaryDisplayDpi();

// Opens the "Korvane" window for a GL context, placed as window_fit
// decides for the first display's usable area; null on failure.
SDL_Window* createMainWindow(const window_fit::Placement* remembered, float scale);

// Where the window is now (its restored size when maximised).
window_fit::Placement windowPlacement(SDL_Window* window);
