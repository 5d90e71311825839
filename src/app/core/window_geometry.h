// The main window's size and place as the settings file keeps them, and the
// check that a saved place is still on one of the displays.
#pragma once

#include <optional>
#include <vector>

#include "app/core/settings_file.h"

struct ScreenRect {
    int x = 0, y = 0, width = 0, height = 0;
};

struct WindowGeometry {
    int width = 0, height = 0;
    std::optional<int> x, y;  // nothing: centred
    bool maximized = false;
};

inline constexpr int minWindowWidth = 320;
inline constexpr int minWindowHeight = 200;
inline constexpr int maxWindowSide = 16384;

// The saved geometry, or `fallback` for each value that is missing or out of range.
WindowGeometry savedWindowGeometry(const Settings& settings, const WindowGeometry& fallback);
void storeWindowGeometry(Settings& settings, const WindowGeometry& geometry);

// The geometry to open with: the saved place is kept only when the middle of
// the window's title strip (its top 20 pixels, left 100) lies on one of
// `displays`; otherwise the window is centred. No known display keeps the place.
WindowGeometry placeOnDisplays(WindowGeometry geometry, const std::vector<ScreenRect>& displays);
