#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "editor/frame_thumbnails.h"
#include "editor/thumbnail_runs.h"
#include "msx/composition.h"

namespace {

// Sprite space with cells (x, y) filled by one entry of line colour `colour`.
struct Space {
    std::vector<PixelStack> stacks = std::vector<PixelStack>(size_t(pixelStackCount));
    void fill(int x, int y, int colour) { stacks[size_t(stackIndex(x, y))] = {PixelStackEntry{colour, false}}; }
};

uint32_t colourOf(const PixelStack& stack)
{
    return uint32_t(stack.front().colourIndex);
}

}  // namespace

// A square that fits in the samples is drawn cell for cell; a larger one is
// sampled, each sample showing the cell at its left-top corner.
TEST(ThumbnailRuns, SamplesTheSquareAndJoinsNeighboursOfOneColour)
{
    Space space;
    for (int x = 10; x < 14; ++x)
        space.fill(x, 20, 3);
    space.fill(14, 20, 4);
    space.fill(16, 21, 3);  // a gap before it
    space.fill(200, 200, 5);
    struct Case {
        const char* name;
        SpriteSpaceSquare square;
        int maxSamples;
        int samples;
        std::vector<ColourRun> runs;
    };
    const Case cases[] = {
        {"cell for cell", {10, 20, 8}, 48, 8, {{0, 0, 4, 3}, {4, 0, 1, 4}, {6, 1, 1, 3}}},
        {"a corner cut off", {12, 18, 4}, 48, 4, {{0, 2, 2, 3}, {2, 2, 1, 4}}},
        {"every other cell", {10, 20, 8}, 4, 4, {{0, 0, 2, 3}, {2, 0, 1, 4}}},
        {"the whole space", {0, 0, 256}, 32, 32, {{25, 25, 1, 5}}},  // the others fall between samples
        {"nothing in it", {100, 100, 16}, 48, 16, {}},
        {"no square", {0, 0, 0}, 48, 0, {}},
        {"a square leaving the space", {250, 250, 16}, 48, 16, {}},
    };
    for (const Case& c : cases) {
        ThumbnailRuns builder;
        EXPECT_EQ(builder.build(space.stacks, c.square, c.maxSamples, 1000, colourOf), c.runs) << c.name;
        EXPECT_EQ(builder.samples(), c.samples) << c.name;
    }
}

// A busy frame halves its samples until its runs fit the limit, so one
// thumbnail never passes a known number of vertices.
TEST(ThumbnailRuns, HalvesTheSamplesUntilTheRunsFit)
{
    Space space;
    for (int x = 0; x < 48; ++x)
        for (int y = 0; y < 48; ++y)
            space.fill(x, y, (x + y) % 2 + 1);  // cell for cell: 2,304 runs
    ThumbnailRuns builder;
    const std::vector<ColourRun>& runs = builder.build(space.stacks, {0, 0, 48}, 48, 1400, colourOf);
    EXPECT_EQ(builder.samples(), 24);
    EXPECT_EQ(runs.size(), 24u);  // every other cell: one colour, a run a line
    EXPECT_EQ(builder.build(space.stacks, {0, 0, 48}, 48, 3000, colourOf).size(), 48u * 48u);
    EXPECT_EQ(builder.samples(), 48);
}

// A kept thumbnail is built again after each kind of change, and matches one
// built afresh; with nothing changed it is not built again.
TEST(FrameThumbnails, FollowEveryChangeAndOnlyThen)
{
    std::vector<SpritePattern> patterns(2, SpritePattern::blank());
    patterns[0].setPixel(1, 1, 1);
    patterns[0].lineColour[1] = 3;
    patterns[1].setPixel(2, 2, 1);
    patterns[1].lineColour[2] = 5;
    Palette palette{"p", std::vector<PaletteEntry>(16, PaletteEntry(0x0111))};
    SpriteGfx gfx{"g", {SpriteLayer{4, 4, 0, true}, SpriteLayer{10, 4, 1, true}}};
    SpriteSpaceSquare square{4, 0, 24};
    FrameThumbnails thumbnails;
    thumbnails.follow(patterns, palette);
    thumbnails.thumbnail(0, gfx, patterns, square, 48, 100);
    const struct {
        const char* change;
        std::function<void()> make;
        bool builds;
    } changes[] = {
        {"nothing", [] {}, false},
        {"a layer moved", [&] { gfx.layers[1].x += 1; }, true},
        {"a layer hidden", [&] { gfx.layers[0].visible = false; }, true},
        {"a pixel set", [&] { patterns[1].setPixel(3, 2, 1); }, true},
        {"a line colour", [&] { patterns[1].lineColour[2] = 6; }, true},
        {"a palette entry", [&] { palette.entries[6] = PaletteEntry(0x0777); }, true},
        {"the square", [&] { square.side = 20; }, true},
        {"nothing again", [] {}, false},
    };
    for (const auto& c : changes) {
        c.make();
        const uint64_t before = thumbnails.builds();
        thumbnails.follow(patterns, palette);
        const std::vector<ColourRun> kept = thumbnails.thumbnail(0, gfx, patterns, square, 48, 100).runs();
        EXPECT_EQ(thumbnails.builds() - before, c.builds ? 1u : 0u) << c.change;
        FrameThumbnails fresh;
        fresh.follow(patterns, palette);
        EXPECT_EQ(kept, fresh.thumbnail(0, gfx, patterns, square, 48, 100).runs()) << c.change;
        EXPECT_FALSE(kept.empty()) << c.change;
    }
}
