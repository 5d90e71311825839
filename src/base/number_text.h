// Whole numbers as the fields and labels show them, the text "%d" or "%02d"
// would print (cut to fit the same way), without printf's cost: a frame of the
// heaviest view prints a few hundred of them.
#pragma once

#include <cstddef>

// `value` in decimal with at least `width` characters (zeros after the sign),
// written into `out` of `size` bytes, the terminating zero included; returns
// the length written.
size_t numberText(int value, char* out, size_t size, int width = 1);
