/*
 * Moves the window's geometry between the settings keys and a struct, and drops a position that no
 * display shows. The position counts as a pair throughout: with either coordinate absent, it is
 * treated as not set.
 */
#include "app/core/window_geometry.h"

#include <algorithm>

WindowGeometry savedWindowGeometry(const Settings& settings, const WindowGeometry& fallback)
{
    using namespace settings_keys;
    WindowGeometry geometry = fallback;
    geometry.width = int(settings.getInteger(windowWidth, minWindowWidth, maxWindowSide).value_or(fallback.width));
    geometry.height = int(settings.getInteger(windowHeight, minWindowHeight, maxWindowSide).value_or(fallback.height));
    const auto x = settings.getInteger(windowX, -maxWindowSide, maxWindowSide);
    const auto y = settings.getInteger(windowY, -maxWindowSide, maxWindowSide);
    // A lone saved coordinate is ignored and the fallback's position stays.
    if (x && y) {
        geometry.x = int(*x);
        geometry.y = int(*y);
    }
    geometry.maximized = settings.getFlag(windowMaximized).value_or(fallback.maximized);
    return geometry;
}

void storeWindowGeometry(Settings& settings, const WindowGeometry& geometry)
{
    using namespace settings_keys;
    settings.setInteger(windowWidth, geometry.width);
    settings.setInteger(windowHeight, geometry.height);
    if (geometry.x && geometry.y) {
        settings.setInteger(windowX, *geometry.x);
        settings.setInteger(windowY, *geometry.y);
    } else {
        // Without erasing, a position stored earlier would come back at the next read.
        settings.erase(windowX);
        settings.erase(windowY);
    }
    settings.setFlag(windowMaximized, geometry.maximized);
}

WindowGeometry placeOnDisplays(WindowGeometry geometry, const std::vector<ScreenRect>& displays)
{
    if (!geometry.x || !geometry.y || displays.empty())
        return geometry;
    // The middle of the strip where a title bar is must be on a display,
    // so the window can still be grabbed and moved.
    const int gripX = *geometry.x + std::min(geometry.width, 100) / 2;
    const int gripY = *geometry.y + 10;
    for (const ScreenRect& display : displays) {
        // Right and bottom edges are exclusive, so displays side by side do not overlap. A window
        // 800 wide at x = 1900 has gripX 1950: outside a display covering 0 to 1919, but within
        // the width of one starting at 1920.
        const bool inside = gripX >= display.x && gripX < display.x + display.width && gripY >= display.y
            && gripY < display.y + display.height;
        if (inside)
            return geometry;
    }
    // Size and maximized survive; just the place is given up.
    geometry.x.reset();
    geometry.y.reset();
    return geometry;
}
