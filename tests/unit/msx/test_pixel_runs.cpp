#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "msx/pixel_runs.h"

namespace {

// Line 5 of a pattern drawn as `line` ('#' set, '.' clear, other values '?');
// the other lines are full, so no run leaks across lines.
SpritePattern withLine(const std::string& line)
{
    SpritePattern pattern = SpritePattern::blank();
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            pattern.setPixel(x, y, y == 5 ? (line[size_t(x)] == '#' ? 1 : line[size_t(x)] == '?' ? 2 : 0) : 1);
    return pattern;
}

std::vector<PixelRun> runsOfLine(const SpritePattern& pattern, int y)
{
    LineRuns runs;
    const int count = lineRuns(pattern, y, runs);
    return std::vector<PixelRun>(runs.begin(), runs.begin() + count);
}

}  // namespace

TEST(PixelRuns, EachStretchOfSetPixelsIsOneRun)
{
    struct Case {
        const char* line;
        std::vector<PixelRun> runs;
    };
    const Case cases[] = {
        {"................", {}},
        {"################", {{0, 16}}},
        {"#...............", {{0, 1}}},
        {"...............#", {{15, 1}}},
        {"..###....##....#", {{2, 3}, {9, 2}, {15, 1}}},
        {"#.#.#.#.#.#.#.#.", {{0, 1}, {2, 1}, {4, 1}, {6, 1}, {8, 1}, {10, 1}, {12, 1}, {14, 1}}},
        {".#.#.#.#.#.#.#.#", {{1, 1}, {3, 1}, {5, 1}, {7, 1}, {9, 1}, {11, 1}, {13, 1}, {15, 1}}},
        {"##?##...........", {{0, 2}, {3, 2}}},  // a value other than 1 (a hand-edited file) is not drawn
    };
    for (const Case& c : cases)
        EXPECT_EQ(runsOfLine(withLine(c.line), 5), c.runs) << c.line;
}

TEST(PixelRuns, LinesOutsideThePatternHaveNoRuns)
{
    const SpritePattern full = withLine("################");
    EXPECT_TRUE(runsOfLine(full, -1).empty());
    EXPECT_TRUE(runsOfLine(full, 16).empty());
    EXPECT_EQ(runsOfLine(full, 0), (std::vector<PixelRun>{{0, 16}}));
}
