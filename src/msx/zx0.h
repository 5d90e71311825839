// ZX0 compression (Einar Saukas' format, version 2): the stream MSX games
// decompress with a small Z80 routine. Blocks of literals, copies from the
// last offset and copies from a new offset, their lengths in interlaced Elias
// gamma codes; a new offset is its high part as an inverted gamma code and
// its low 7 bits in a byte whose bit 0 is the first bit of the length; an
// offset high part of 256 ends the stream.
//
// compress() finds the parse of least size over every parse whose offsets
// lie within the window (dynamic programming over the cost in bits); for an
// input no longer than the window, that is the least size the format allows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace zx0 {

// The longest offset the format encodes.
inline constexpr size_t maxOffset = 32640;
// The offsets compress() considers by default: every data block Korvane
// writes is shorter, and 64 KB compress in well under a second.
inline constexpr size_t defaultWindow = 4096;

// The ZX0 stream of `input`; an empty input gives an empty stream (the
// format has no stream for no bytes: a block of size 0 has no data).
std::vector<uint8_t> compress(std::span<const uint8_t> input, size_t window = defaultWindow);

// The size in bits of the stream compress() gives (before rounding up to
// bytes), for tests that check the parse's own cost against the bytes.
size_t compressedBits(std::span<const uint8_t> input, size_t window = defaultWindow);

}  // namespace zx0
