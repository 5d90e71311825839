// korvane-cli render --animation: the animated GIF of an animation, frame by
// frame the same pixels as render writes for the frame's Sprite GFX.

#include <gtest/gtest.h>
#include <stb_image.h>

#include <sys/stat.h>

#include "project/project.h"
#include "unit/msx/gif_decode.h"
#include "unit/cli/test_cli_runner.h"
#include "unit/project/test_project_file_support.h"
#include "project/project_storage.h"

namespace {

using storage_test::TempDir;

std::string projectWithAnimation(const TempDir& dir, SpriteKind kind = {})
{
    Project project;
    storage_test::makeNewProject(project);
    project.spriteKind = kind;
    for (int p = 0; p < 3; ++p) {
        for (int i = 0; i < 256; i += 3 + p)
            project.patterns[size_t(p)].pixels[size_t(i)] = 1;
        for (int line = 0; line < 16; ++line)
            project.patterns[size_t(p)].lineColour[size_t(line)] = (line + p * 5) % 16;
    }
    // Pattern 1 is the second layer of "a", 4 pixels right of and below the first, so the two
    // 16x16 layers overlap and the OR has lines to mix. "b" has a single layer, so nothing is
    // mixed there.
    project.patterns[1].lineOr.fill(true);
    project.spritesGFX = {{"a", {{10, 20, 0, true, 4}, {14, 24, 1, true, 9}}}, {"b", {{100, 90, 2, true, 12}}}};
    Animation walk;
    walk.name = "walk";
    walk.rate = 60;
    walk.loop = false;
    // Frames count Sprite GFX from 0, while the command line counts from 1: {1, 1} is the GFX that
    // render calls 2. GFX 9 does not exist, so of the four frames three are left.
    walk.frames = {{1, 1}, {9, 4}, {0, 1}, {1, 1}};
    Animation none;
    // GFX 7 does not exist either, so this animation has no frame to draw; ArgumentsAndFailures
    // uses it as animation 2.
    none.frames = {{7, 2}};
    project.animations = {walk, none};
    const std::string path = dir / "anim.vedrak";
    // An EXPECT, because the ASSERT macros return nothing and do not compile in a function that
    // returns a string. After a failed save the path is still returned.
    EXPECT_EQ(storage::save(project, path, false).code(), 0);
    return path;
}

// Reads a PNG as three bytes per pixel whatever its own channels are, so pixel i starts at i * 3.
// Only the width is handed out, as the callers take the picture as square. If it cannot be loaded
// the vector is empty, so callers assert side before they index the pixels.
std::vector<uint8_t> pngPixels(const std::string& path, int& side)
{
    int width = 0, height = 0, channels = 0;
    unsigned char* data = stbi_load(path.c_str(), &width, &height, &channels, 3);
    std::vector<uint8_t> pixels;
    if (data)
        pixels.assign(data, data + size_t(width) * size_t(height) * 3);
    stbi_image_free(data);
    side = width;
    return pixels;
}

}  // namespace

// Each composition flag gives the frames render gives with the same flag; the
// fixture's OR layer and its colour-0 lines make the three differ.
TEST(CliAnimation, EachFrameHasTheRenderOfItsSpriteGfxAndItsDelay)
{
    TempDir dir;
    const std::string project = projectWithAnimation(dir);
    std::vector<std::vector<uint8_t>> firstFrames;
    for (const std::string flag : {"", " --no-or", " --exact"}) {
        SCOPED_TRACE(flag);
        const CliRun run =
            runCli("render " + quote(project) + " --animation 1 " + quote(dir / "walk.gif") + " --zoom 2" + flag);
        ASSERT_EQ(run.status, 0) << run.err;
        const gif_test::DecodedGif gif = gif_test::decode(storage_test::readBytes(dir / "walk.gif"));
        ASSERT_EQ(gif.frames, 3) << "the frame naming a missing Sprite GFX is skipped";
        EXPECT_FALSE(gif.loops);
        // GIF delays are hundredths of a second, and one tick at rate 60 is 1.67 of them. The
        // frames end at 1.67, 3.33 and 5, rounded to 2, 3 and 5, which makes delays of 2, 1 and 2.
        // The 4 ticks of the skipped frame are not in the sum.
        EXPECT_EQ(gif.delays, (std::vector<int>{2, 1, 2}));

        // The frames left are GFX 1, 0 and 1 of the project, written here as render counts them.
        const int frameGfx[] = {2, 1, 2};
        for (int frame = 0; frame < 3; ++frame) {
            const std::string png = dir / ("f" + std::to_string(frame) + ".png");
            ASSERT_EQ(runCli("render " + quote(project) + " " + std::to_string(frameGfx[frame]) + " " + quote(png)
                             + " --zoom 2" + flag)
                          .status,
                      0);
            int side = 0;
            const std::vector<uint8_t> expected = pngPixels(png, side);
            ASSERT_EQ(side, 512);
            int differing = 0;
            for (size_t i = 0; i < size_t(side) * size_t(side); ++i) {
                // The GIF holds colour numbers and the PNG colours, so each pixel goes through the
                // GIF's colour table before it is compared.
                const GifColorType colour = gif.colours[gif.pixels[size_t(frame)][i]];
                differing += colour.Red != expected[i * 3] || colour.Green != expected[i * 3 + 1]
                    || colour.Blue != expected[i * 3 + 2];
            }
            EXPECT_EQ(differing, 0) << "frame " << frame;
            // Frame 1 shows "a", the GFX with the two overlapping layers; the other frames show
            // "b", which has no OR layer. One picture per flag is kept, for the comparison after
            // the loop.
            if (frame == 1)
                firstFrames.push_back(expected);
        }
    }
    ASSERT_EQ(firstFrames.size(), 3u);
    EXPECT_NE(firstFrames[0], firstFrames[1]);
    EXPECT_NE(firstFrames[0], firstFrames[2]);
    EXPECT_NE(firstFrames[1], firstFrames[2]);
}

// A project of another kind of sprite: each GIF frame is, pixel for pixel,
// what render --exact draws for its Sprite GFX (a magnified project at
// 512x512, each sprite pixel 2x2).
TEST(CliAnimation, EveryKindOfSpriteAsRenderDrawsIt)
{
    struct Case {
        const char* name;
        SpriteKind kind;
        const char* zoom;
        int side;
    };
    // The side is 256 times the zoom, doubled when magnified: 256 * 2 * 2 = 1024 for the second
    // case.
    const Case cases[] = {
        {"magnified", {2, 16, true}, "1", 512},
        {"magnified at zoom 2", {2, 16, true}, "2", 1024},
        {"sprite mode 1", {1, 16, false}, "1", 256},
        {"8x8 sprites", {2, 8, false}, "1", 256},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string project = projectWithAnimation(dir, c.kind);
        const CliRun run = runCli("render " + quote(project) + " --animation 1 " + quote(dir / "walk.gif")
                                  + " --exact --zoom " + c.zoom);
        ASSERT_EQ(run.status, 0) << run.err;
        const gif_test::DecodedGif gif = gif_test::decode(storage_test::readBytes(dir / "walk.gif"));
        ASSERT_EQ(gif.frames, 3);
        ASSERT_EQ(gif.width, c.side);
        // Two frames are enough: the third shows the same Sprite GFX as the first.
        const int frameGfx[] = {2, 1};
        for (int frame = 0; frame < 2; ++frame) {
            const std::string png = dir / ("f" + std::to_string(frame) + ".png");
            ASSERT_EQ(runCli("render " + quote(project) + " " + std::to_string(frameGfx[frame]) + " " + quote(png)
                             + " --exact --zoom " + c.zoom)
                          .status,
                      0);
            int side = 0;
            const std::vector<uint8_t> expected = pngPixels(png, side);
            ASSERT_EQ(side, c.side);
            int differing = 0, shown = 0;
            for (size_t i = 0; i < size_t(side) * size_t(side); ++i) {
                const GifColorType colour = gif.colours[gif.pixels[size_t(frame)][i]];
                differing += colour.Red != expected[i * 3] || colour.Green != expected[i * 3 + 1]
                    || colour.Blue != expected[i * 3 + 2];
                // Two pictures without sprites would match as well, so the pixels with a colour
                // number other than 16 are counted and there must be some.
                shown += gif.pixels[size_t(frame)][i] != 16;
            }
            EXPECT_EQ(differing, 0) << "frame " << frame;
            EXPECT_GT(shown, 0) << "frame " << frame << " shows sprites";
        }
    }
}

// A GIF written again with the same contents is left as it was.
TEST(CliAnimation, TheSameGifAgainLeavesTheFile)
{
    TempDir dir;
    const std::string project = projectWithAnimation(dir);
    const std::string command = "render " + quote(project) + " --animation 1 " + quote(dir / "walk.gif");
    ASSERT_EQ(runCli(command).status, 0);
    // The inode shows a file put in place of the old one, the modification time a file rewritten
    // where it is; both have to stay.
    struct stat before{}, after{};
    ASSERT_EQ(::stat((dir / "walk.gif").c_str(), &before), 0);
    const CliRun again = runCli(command);
    ASSERT_EQ(again.status, 0) << again.err;
    ASSERT_EQ(::stat((dir / "walk.gif").c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    // Zoom 2 changes the contents at the same path, so leaving the file alone depends on what it
    // holds and not on its being there.
    ASSERT_EQ(runCli(command + " --zoom 2").status, 0);
    EXPECT_EQ(gif_test::decode(storage_test::readBytes(dir / "walk.gif")).width, 512) << "a changed GIF is written";
}

TEST(CliAnimation, ArgumentsAndFailures)
{
    TempDir dir;
    const std::string project = projectWithAnimation(dir);
    const std::string out = quote(dir / "x.gif");
    struct Case {
        std::string args;
        int status;
    };
    // Status 2 is for arguments that are wrong in themselves or name no animation: the project has
    // two, counted from 1, so 0 and 3 are refused. Status 1 is for a well-formed command that
    // cannot be carried out: a missing project, an animation without a frame to draw, a folder
    // that does not exist.
    const Case cases[] = {
        {"render " + quote(project) + " --animation 3 " + out, 2},
        {"render " + quote(project) + " --animation 0 " + out, 2},
        {"render " + quote(project) + " --animation x " + out, 2},
        {"render " + quote(project) + " --animation 1 " + out + " --zoom 17", 2},
        {"render " + quote(project) + " --animation 1 " + out + " --palette 9", 2},
        {"render " + quote(project) + " --animation 1", 2},
        {"render " + quote(project) + " --animation 1 " + out + " --exact --exact", 2},
        {"render " + quote(dir / "missing.vedrak") + " --animation 1 " + out, 1},
        {"render " + quote(project) + " --animation 2 " + out, 1},
        {"render " + quote(project) + " --animation 1 " + quote(dir / "no/such/dir/x.gif"), 1},
    };
    for (const Case& c : cases) {
        const CliRun run = runCli(c.args);
        EXPECT_EQ(run.status, c.status) << c.args << "\n" << run.err;
        EXPECT_NE(run.err.find("korvane-cli: "), std::string::npos) << c.args;
    }
    // The cases that name an output share x.gif, save the last, so one look at the end covers
    // them: a refused or failed command leaves no file behind.
    EXPECT_FALSE(std::filesystem::exists(dir / "x.gif"));
}
