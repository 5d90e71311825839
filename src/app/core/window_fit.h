// Where the main window opens and where a tool window may stand, without any
// GUI: rectangles in screen pixels.
#pragma once

namespace window_fit {

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const Rect&) const = default;
};

// The size the editor is laid out for.
inline constexpr int preferredWidth = 1920;
inline constexpr int preferredHeight = 1080;
// Smaller than this, a remembered window is not worth restoring.
inline constexpr int minimumWidth = 640;
inline constexpr int minimumHeight = 400;

struct Placement {
    Rect rect;
    bool maximised = false;
    bool operator==(const Placement&) const = default;
};

// The main window's first placement on a display whose usable area (without
// panels and task bars) is `usable`: the preferred size (times the interface
// scale `scale`) centred when it fits, otherwise the whole usable area,
// maximised. `remembered`, when given (the last run's window), is used
// instead, made to fit inside the usable area.
Placement initialPlacement(const Rect& usable, const Placement* remembered = nullptr, float scale = 1.0f);

// The top-left corner that keeps a `size` window's title bar (`titleHeight`
// tall) whole inside `area`, moved as little as possible from `pos`; a window
// wider than the area keeps its left edge at the area's left.
struct Point {
    float x = 0, y = 0;
    bool operator==(const Point&) const = default;
};
Point reachablePosition(Point pos, Point size, Point areaMin, Point areaMax, float titleHeight);

// The top-left corner that keeps all of a `size` window inside `area`, moved as
// little as possible from `pos`; a window larger than the area keeps its
// top-left corner at the area's.
Point insidePosition(Point pos, Point size, Point areaMin, Point areaMax);

}  // namespace window_fit
