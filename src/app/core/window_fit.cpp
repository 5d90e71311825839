/*
 * Works out where windows go. initialPlacement picks the first rectangle from the usable display
 * area and a remembered placement, while the two position functions move a window's corner into an
 * area and leave its size alone.
 */
#include "app/core/window_fit.h"

#include <algorithm>

namespace window_fit {
namespace {

int clampInt(int value, int low, int high) { return std::max(low, std::min(value, high)); }

Rect fitted(const Rect& wanted, const Rect& usable)
{
    Rect r = wanted;
    // The size shrinks before the position is clamped, so the upper limits cannot fall below the
    // area's corner. With 1920 usable pixels from 0, a window 800 wide at 1500 moves to 1120.
    r.w = std::min(r.w, usable.w);
    r.h = std::min(r.h, usable.h);
    r.x = clampInt(r.x, usable.x, usable.x + usable.w - r.w);
    r.y = clampInt(r.y, usable.y, usable.y + usable.h - r.h);
    return r;
}

}  // namespace

Placement initialPlacement(const Rect& usable, const Placement* remembered, float scale)
{
    const int width = int(float(preferredWidth) * std::max(scale, 1.0f));
    const int height = int(float(preferredHeight) * std::max(scale, 1.0f));
    if (usable.w <= 0 || usable.h <= 0)  // nothing known of the display
        return {{0, 0, preferredWidth, preferredHeight}, false};
    // A remembered size below the minimum in either direction counts as nothing remembered.
    if (remembered != nullptr && remembered->rect.w >= minimumWidth && remembered->rect.h >= minimumHeight) {
        if (remembered->maximised)
            return {usable, true};
        return {fitted(remembered->rect, usable), false};
    }
    if (usable.w < width || usable.h < height)
        return {usable, true};
    const Rect centred{usable.x + (usable.w - width) / 2, usable.y + (usable.h - height) / 2, width, height};
    return {centred, false};
}

Point reachablePosition(Point pos, Point size, Point areaMin, Point areaMax, float titleHeight)
{
    Point result = pos;
    result.x = std::max(areaMin.x, std::min(result.x, areaMax.x - size.x));
    // Only the title bar has to fit above the bottom edge: in an area ending at 600, a 20-pixel
    // title may sit at 580.
    result.y = std::max(areaMin.y, std::min(result.y, areaMax.y - titleHeight));
    return result;
}

Point insidePosition(Point pos, Point size, Point areaMin, Point areaMax)
{
    Point result = pos;
    // The outer max wins when the window is wider than the area, so its left edge stays in view
    // and the right one sticks out.
    result.x = std::max(areaMin.x, std::min(result.x, areaMax.x - size.x));
    result.y = std::max(areaMin.y, std::min(result.y, areaMax.y - size.y));
    return result;
}

}  // namespace window_fit
