/*
 * Finds the square by growing a rectangle over the visible layers of the frames that can be shown,
 * then widening its shorter side.
 */
#include "msx/animation_bounds.h"

#include <algorithm>

#include "msx/pixel_stack.h"

SpriteSpaceSquare animationSquare(const Animation& animation, const std::vector<SpriteGfx>& gfx)
{
    // Starts inside out, so the first layer sets all four edges and no layer at all leaves right
    // below left.
    int left = spriteGeometry.spaceSide, top = spriteGeometry.spaceSide, right = 0, bottom = 0;
    for (const AnimationFrame& frame : animation.frames) {
        if (!frameIsShown(frame, gfx.size()))
            continue;
        for (const SpriteLayer& layer : gfx[size_t(frame.gfx)].layers) {
            if (!layer.visible)
                continue;
            const int x = std::clamp(layer.x, 0, spriteGeometry.spaceSide - 1);
            const int y = std::clamp(layer.y, 0, spriteGeometry.spaceSide - 1);
            left = std::min(left, x);
            top = std::min(top, y);
            // The part of a pattern past the edge of sprite space is not counted.
            right = std::max(right, std::min(x + spriteGeometry.patternSide, spriteGeometry.spaceSide));
            bottom = std::max(bottom, std::min(y + spriteGeometry.patternSide, spriteGeometry.spaceSide));
        }
    }
    if (right <= left || bottom <= top)
        return {};
    const int side = std::max(right - left, bottom - top);
    const auto place = [side](int low, int high) {
        // Splits the spare length evenly: 10 to 26 in a side of 32 starts at 10 - 16 / 2 = 2.
        return std::clamp(low - (side - (high - low)) / 2, 0, spriteGeometry.spaceSide - side);
    };
    return {place(left, right), place(top, bottom), side};
}
