#pragma once

#include <cstdint>
#include <vector>

// One layer pixel in a sprite-space cell: its line colour and OR bit.
struct PixelStackEntry {
    int32_t colourIndex = 0;
    bool orBit = false;
};

using PixelStack = std::vector<PixelStackEntry>;

inline constexpr int spriteSpaceSize = 256;
inline constexpr int pixelStackCount = spriteSpaceSize * spriteSpaceSize;
