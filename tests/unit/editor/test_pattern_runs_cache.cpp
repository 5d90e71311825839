/*
 * Checks that a cache of pixel runs, looked up by slot number and pattern, agrees with runs worked
 * out afresh by lineRuns. The caller hands over the pattern at each look, and the cache must
 * notice by itself when the pixels differ from those it last saw in that slot. Results are
 * references, so some tests hold one while looking at another slot to prove that the slots do not
 * share storage. A slot number past the last must still give correct runs.
 */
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
        // The counts must match before the runs are compared one by one. A failure here leaves
        // this helper only, and the calling test goes on.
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
    // The changes build on each other in the same slot. Pixel (0, 0) is clear in the pattern of
    // seed 1, so setting it and clearing it again are both real changes.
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
    // Slot 0 last held the runs of the other pattern, so returning the stored ones unchecked would
    // fail here.
    expectRunsOf(cache.runs(0, b), b, "slot 0 given another pattern");
    expectRunsOf(cache.runs(cache.slotCount() + 5, a), a, "a slot past the last");
}

// An 8x8 bank holds 256 patterns: each keeps its runs in a slot of its own,
// so a look at one slot leaves the runs found for another as they were.
TEST(PatternRunsCache, HasASlotForEachPatternOfTheBanksGeometry)
{
    const struct {
        const char* kind;
        SpriteKind sprites;
        size_t slots;
    } kinds[] = {
        {"16x16", {2, 16, false}, 64},
        {"8x8", {2, 8, false}, 256},
        {"8x8 sprite mode 1", {1, 8, false}, 256},
    };
    const SpritePattern a = patternOf(0), b = patternOf(3);
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.kind);
        PatternRunsCache cache(geometryFor(kind.sprites));
        ASSERT_EQ(cache.slotCount(), kind.slots);
        const size_t last = kind.slots - 1;
        // The reference is kept across the look at the neighbouring slot, whose different pattern
        // would show up in it if the two shared an entry.
        const PatternRuns& lastRuns = cache.runs(last, a);
        cache.runs(last - 1, b);
        expectRunsOf(lastRuns, a, "the last slot after a look at the one before");
        const PatternRuns& past = cache.runs(kind.slots, b);
        EXPECT_NE(&past, &lastRuns) << "a slot past the last has no entry";
    }
    PatternRunsCache cache;
    const PatternRuns& kept = cache.runs(10, a);
    cache.fit(geometryFor({2, 16, false}));
    EXPECT_EQ(&cache.runs(10, a), &kept) << "fitting to the same count keeps the slots";
    // Slots 200 and 201 exist only after this growth from 64 to 256. The reference taken before it
    // is not used again.
    cache.fit(geometryFor({2, 8, false}));
    EXPECT_EQ(cache.slotCount(), 256u);
    const PatternRuns& high = cache.runs(200, a);
    cache.runs(201, b);
    expectRunsOf(high, a, "slot 200 of an 8x8 bank after a look at slot 201");
}
