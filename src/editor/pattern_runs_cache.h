// The runs of set pixels on each line of the bank's patterns, kept between
// frames: a pattern's runs are found again only when its pixels changed.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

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
    // A slot for each pattern of a bank of `geometry`.
    explicit PatternRunsCache(const SpriteGeometry& geometry = spriteGeometry);

    // As many slots as a bank of `geometry` holds; the slots' runs are kept
    // while the count stays (a steady caller does not allocate).
    void fit(const SpriteGeometry& geometry);
    size_t slotCount() const { return entries.size(); }

    // The runs of `pattern`, shown in bank slot `slot`; a slot past the last
    // has its runs found afresh each time.
    const PatternRuns& runs(size_t slot, const SpritePattern& pattern);

private:
    struct Entry {
        decltype(SpritePattern::pixels) pixels{};
        PatternRuns runs;
        bool found = false;
    };
    std::vector<Entry> entries;
    PatternRuns uncached;
};
