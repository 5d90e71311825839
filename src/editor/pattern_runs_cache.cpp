/*
 * Finds the runs of a pattern line by line and keeps them per slot, comparing a stored copy of the
 * pixels to tell when they are stale.
 */
#include "editor/pattern_runs_cache.h"

PatternRuns patternRuns(const SpritePattern& pattern)
{
    PatternRuns runs;
    for (int y = 0; y < spriteGeometry.patternSide; ++y) {
        runs.counts[size_t(y)] = lineRuns(pattern, y, runs.lines[size_t(y)]);
        runs.total += runs.counts[size_t(y)];
    }
    return runs;
}

PatternRunsCache::PatternRunsCache(const SpriteGeometry& geometry) { fit(geometry); }

void PatternRunsCache::fit(const SpriteGeometry& geometry)
{
    const size_t slots = size_t(geometry.patternsPerBank());
    // Another count drops every entry and ends references handed out earlier.
    if (entries.size() != slots)
        entries.assign(slots, Entry{});
}

const PatternRuns& PatternRunsCache::runs(size_t slot, const SpritePattern& pattern)
{
    if (slot >= entries.size()) {
        // All slots past the last share this one result, so the next such call overwrites it.
        uncached = patternRuns(pattern);
        return uncached;
    }
    Entry& entry = entries[slot];
    if (!entry.found || entry.pixels != pattern.pixels) {
        entry.pixels = pattern.pixels;
        entry.runs = patternRuns(pattern);
        entry.found = true;
    }
    return entry.runs;
}
