// A line of a sprite pattern has one colour, so its set pixels can be drawn as
// runs: one rectangle for each stretch of neighbouring set pixels.
#pragma once

#include <array>
#include <cstdint>

#include "project/project.h"

struct PixelRun {
    int8_t x = 0;       // first pixel of the run
    int8_t length = 0;  // set pixels in a row from x
    bool operator==(const PixelRun&) const = default;
};

// At most every other pixel starts a run.
using LineRuns = std::array<PixelRun, spriteGeometry.patternSide / 2>;

// Fills `runs` with the runs of set pixels on line `y` of `pattern`,
// left to right, and returns how many there are.
int lineRuns(const SpritePattern& pattern, int y, LineRuns& runs);
