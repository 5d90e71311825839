// The runs of set pixels on each line of the bank's patterns, kept between
// frames: a pattern's runs are found again only when its pixels changed.
#pragma once

#include <array>
#include <cstddef>

#include "project/project.h"
#include "msx/pixel_runs.h"

struct PatternRuns {
    std::array<LineRuns, spriteGeometry.patternSide> lines{};
    std::array<int, spriteGeometry.patternSide> counts{};  // runs on each line
    int total = 0;
};

// The runs of every line of `pattern`.
PatternRuns patternRuns(const SpritePattern& pattern);

class PatternRunsCache {
public:
    static constexpr size_t slots = size_t(spriteGeometry.patternsPerBank());

    // The runs of `pattern`, shown in bank slot `slot`; a slot past the last
    // has its runs found afresh each time.
    const PatternRuns& runs(size_t slot, const SpritePattern& pattern);

private:
    struct Entry {
        decltype(SpritePattern::pixels) pixels{};
        PatternRuns runs;
        bool found = false;
    };
    std::array<Entry, slots> entries{};
    PatternRuns uncached;
};
