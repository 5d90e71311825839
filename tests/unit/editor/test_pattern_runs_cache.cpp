#include <gtest/gtest.h>

#include "editor/pattern_runs_cache.h"

namespace {

SpritePattern patternOf(int seed)
{
    SpritePattern pattern = SpritePattern::blank();
    for (int x = 0; x < 16; ++x)
        for (int y = 0; y < 16; ++y)
            pattern.setPixel(x, y, (x * 3 + y * 5 + seed) % 4 == 0 ? 1 : 0);
    return pattern;
}

// What the runs of every line are, found afresh.
void expectRunsOf(const PatternRuns& runs, const SpritePattern& pattern, const char* when)
{
    int total = 0;
    for (int y = 0; y < 16; ++y) {
        LineRuns line;
        const int count = lineRuns(pattern, y, line);
        total += count;
        ASSERT_EQ(runs.counts[size_t(y)], count) << when << ", line " << y;
        for (int r = 0; r < count; ++r)
            EXPECT_EQ(runs.lines[size_t(y)][size_t(r)], line[size_t(r)]) << when << ", line " << y << " run " << r;
    }
    EXPECT_EQ(runs.total, total) << when;
}

}  // namespace

TEST(PatternRunsCache, FollowsEachChangeOfASlotsPixels)
{
    PatternRunsCache cache;
    SpritePattern pattern = patternOf(1);
    expectRunsOf(cache.runs(3, pattern), pattern, "first look");
    const struct {
        const char* change;
        void (*make)(SpritePattern&);
    } changes[] = {
        {"a pixel set", [](SpritePattern& p) { p.setPixel(0, 0, 1); }},
        {"a pixel cleared", [](SpritePattern& p) { p.setPixel(0, 0, 0); }},
        {"a run joined", [](SpritePattern& p) { for (int x = 0; x < 16; ++x) p.setPixel(x, 7, 1); }},
        {"a value other than 1", [](SpritePattern& p) { p.setPixel(4, 7, 2); }},
        {"cleared", [](SpritePattern& p) { p = SpritePattern::blank(); }},
    };
    for (const auto& c : changes) {
        c.make(pattern);
        expectRunsOf(cache.runs(3, pattern), pattern, c.change);
    }
}

TEST(PatternRunsCache, EachSlotKeepsItsOwnPattern)
{
    PatternRunsCache cache;
    const SpritePattern a = patternOf(0), b = patternOf(2);
    cache.runs(0, a);
    cache.runs(1, b);
    expectRunsOf(cache.runs(0, a), a, "slot 0");
    expectRunsOf(cache.runs(1, b), b, "slot 1");
    expectRunsOf(cache.runs(0, b), b, "slot 0 given another pattern");
    expectRunsOf(cache.runs(PatternRunsCache::slots + 5, a), a, "a slot past the last");
}
