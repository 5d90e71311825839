// Animations: named sequences of Sprite GFX, each shown for a number of
// display frames (ticks) at 50 or 60 Hz.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SpriteGfx;

inline constexpr int minAnimationTicks = 1;
inline constexpr int maxAnimationTicks = 255;

struct AnimationFrame {
    int32_t gfx = 0;    // index into the Sprite GFX list; may name one the project lacks
    int32_t ticks = 4;  // display frames the Sprite GFX is shown for, 1 to 255
    bool operator==(const AnimationFrame&) const = default;
};

struct Animation {
    std::string name;
    int32_t rate = 60;  // display frames per second: 50 or 60
    bool loop = true;
    std::vector<AnimationFrame> frames;
    bool operator==(const Animation&) const = default;
};

// 50 stays 50; every other rate reads as 60.
int32_t safeAnimationRate(int64_t rate);
int32_t safeAnimationTicks(int64_t ticks);

// True when `frame` names a Sprite GFX of a list of `gfxCount`.
inline bool frameIsShown(const AnimationFrame& frame, size_t gfxCount)
{
    return frame.gfx >= 0 && size_t(frame.gfx) < gfxCount;
}

// After Sprite GFX `removed` is deleted from the list: its frames leave every
// animation and the frames of the Sprite GFX behind it move down by one.
void removeGfxFromAnimations(std::vector<Animation>& animations, int removed);

// How many distinct patterns of the bank the shown frames of `animation` use
// (visible or not: the export writes every layer).
int patternsUsed(const Animation& animation, const std::vector<SpriteGfx>& gfx);

// "Animation N" for the next animation of a list of `count`.
std::string defaultAnimationName(size_t count);
