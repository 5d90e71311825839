// A colour that stands out on another, for marks drawn over any colour.
#pragma once

#include <cstdint>

// Packed colours as the GUI takes them: red in bits 0-7, green 8-15, blue
// 16-23, alpha 24-31.
inline constexpr uint32_t opaqueBlack = 0xFF000000u;
inline constexpr uint32_t opaqueWhite = 0xFFFFFFFFu;

// Black on a light colour, white on a dark one (by BT.601 luma).
uint32_t contrastingColour(uint32_t rgba);
