#pragma once

#include <cstdint>
#include <vector>

#include "project/sprite_geometry.h"

// One layer pixel in a sprite-space cell: its line colour and OR bit.
struct PixelStackEntry {
    int32_t colourIndex = 0;
    bool orBit = false;
};

using PixelStack = std::vector<PixelStackEntry>;

// One stack per sprite-space cell.
inline constexpr int pixelStackCount = spriteGeometry.spaceCells();
