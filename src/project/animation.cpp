/*
 * Brings rates and ticks into the range an animation may hold, keeps frame indices in step when a
 * Sprite GFX is deleted, and counts the patterns an animation needs.
 */
#include "project/animation.h"

#include <algorithm>
#include <bitset>

#include "project/project.h"

int32_t safeAnimationRate(int64_t rate) { return rate == 50 ? 50 : 60; }

int32_t safeAnimationTicks(int64_t ticks)
{
    // Clamped while still 64 bits wide, so narrowing cannot wrap: 300 gives 255, -5 gives 1.
    return int32_t(std::clamp<int64_t>(ticks, minAnimationTicks, maxAnimationTicks));
}

void removeGfxFromAnimations(std::vector<Animation>& animations, int removed)
{
    for (Animation& animation : animations) {
        // Erasing comes before shifting: with 2 removed, frames 1, 2, 3 become 1, 2; shifted
        // first, the 3 would turn into 2 and be erased too.
        std::erase_if(animation.frames, [&](const AnimationFrame& frame) { return frame.gfx == removed; });
        for (AnimationFrame& frame : animation.frames)
            if (frame.gfx > removed)
                --frame.gfx;
    }
}

int patternsUsed(const Animation& animation, const std::vector<SpriteGfx>& gfx)
{
    // One bit per pattern, so a pattern shared by layers or repeated frames counts once.
    std::bitset<spriteGeometry.patternsPerBank()> used;
    for (const AnimationFrame& frame : animation.frames) {
        if (!frameIsShown(frame, gfx.size()))
            continue;
        for (const SpriteLayer& layer : gfx[size_t(frame.gfx)].layers)
            if (layer.pattern >= 0 && layer.pattern < spriteGeometry.patternsPerBank())
                used.set(size_t(layer.pattern));
    }
    return int(used.count());
}

std::string defaultAnimationName(size_t count) { return "Animation " + std::to_string(count + 1); }
