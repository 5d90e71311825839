// PNG encoding of 8-bit RGB pictures, fast enough for a 4096 x 4096 preview.
//
// A picture of at most 256 colours (a sprite preview has at most 17) becomes an
// indexed PNG, 1, 2, 4 or 8 bits per pixel; any other an RGB one. Rows are
// filtered "none" or "up" (a row that repeats the one above becomes zeros, as
// every row of a magnified pixel does after its first) and compressed at
// zlib's fastest level.
#pragma once

#include <cstdint>
#include <string>

namespace png_writer {

// The largest width or height written: PNG allows more, the previews need 4096.
inline constexpr int maxSide = 1 << 16;

// Appends to `out` the PNG of `width` x `height` pixels, rows from the top,
// `width * 3` bytes each (red, green, blue). False when a side is not within
// 1 to maxSide or the encoder fails; `out` then holds what it held before.
bool encodeRgb(const uint8_t* pixels, int width, int height, std::string& out);

}  // namespace png_writer
