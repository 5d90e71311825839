// The animation GIF file: the per-frame hook counts the frames and stops the
// writer after the frame it asks, leaving any old file and no temporary; the
// job writes on its own thread and can be stopped the same way.
#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <utility>
#include <vector>

#include "export/animation_gif_file.h"
#include "msx/playback.h"
#include "unit/export/export_fixture.h"

namespace fs = std::filesystem;

namespace {

// Six frames, one naming a Sprite GFX the project lacks: five are shown.
void fillGifProject(Project& project)
{
    // Pattern p gets p * 20 + 9 set pixels: 9, 29, 49 and 69. The step of 3 reaches index 204 at
    // the furthest, so no two writes land on the same pixel and the four patterns all differ.
    project.patterns.assign(4, SpritePattern::blank());
    for (int p = 0; p < 4; ++p)
        for (int i = 0; i < p * 20 + 9; ++i)
            project.patterns[size_t(p)].pixels[size_t(i * 3 % 256)] = 1;
    // Sprite GFX g draws patterns g and g + 1, so the third one uses pattern 3, the last there is.
    // The push_back adds to what the project already holds: with a second set in the list, frame
    // index 5 would name a real Sprite GFX and six frames would be shown instead of five. Empty
    // the list before filling the same project again.
    for (int g = 0; g < 3; ++g)
        project.spritesGFX.push_back({std::string(1, char('a' + g)), {{10 + g, 20, g, true, 15}, {14, 22, g + 1, true, 15}}});
    Palette palette{"p", {}};
    for (int c = 0; c < 16; ++c)
        palette.entries.push_back(packPaletteEntry(c % 8, (c * 3) % 8, (c * 5) % 8));
    project.palettes = {palette, palette};
    project.animations = {Animation{"walk", 60, true, {{0, 2}, {1, 3}, {5, 1}, {2, 4}, {0, 1}, {1, 2}}}};
}

}  // namespace

TEST(AnimationGifFile, TheHookCountsTheFramesAndStopsAfterTheOneAsked)
{
    Project project;
    fillGifProject(project);
    const Animation& animation = project.animations[0];
    export_fixture::TempDir dir;
    const fs::path whole = dir.path / "whole.gif";
    std::vector<std::pair<int, int>> calls;
    std::string error;
    const exporter::WriteResult result = exporter::writeAnimationGifFile(
        whole.string(), gifDataOf(project), animation, project.palettes[1], {CompositionMode::OrDraw, 2}, error,
        [&](int written, int total) {
            calls.emplace_back(written, total);
            return true;
        });
    ASSERT_EQ(result.code, 0) << result.reason;
    EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{1, 5}, {2, 5}, {3, 5}, {4, 5}, {5, 5}}));
    // Writing the same GIF without a hook gives the bytes to compare with: a hook that keeps
    // answering true must leave the output unchanged.
    std::string withoutHook;
    ASSERT_EQ(exporter::writeAnimationGifFile((dir.path / "plain.gif").string(), gifDataOf(project), animation,
                                              project.palettes[1], {CompositionMode::OrDraw, 2}, withoutHook)
                  .code,
              0);
    EXPECT_EQ(export_fixture::readFile(whole), export_fixture::readFile(dir.path / "plain.gif"));

    // 5 is the last frame, so a stop counts even when no frame is left to write, and the old file
    // must survive that too. With 3 the hook answers true at 1 and 2, then false at 3.
    for (const int stopAfter : {1, 3, 5}) {
        SCOPED_TRACE(stopAfter);
        const fs::path old = dir.path / "old.gif";
        export_fixture::writeFile(old, "the old file");
        int seen = 0;
        const exporter::WriteResult stopped = exporter::writeAnimationGifFile(
            old.string(), gifDataOf(project), animation, project.palettes[1], {CompositionMode::Exact, 3}, error,
            [&](int written, int) {
                seen = written;
                return written < stopAfter;
            });
        EXPECT_NE(stopped.code, 0);
        EXPECT_EQ(error, "") << "a stop is no encoder failure";
        EXPECT_EQ(seen, stopAfter) << "no frame after the stop";
        EXPECT_EQ(export_fixture::readFile(old), "the old file");
        EXPECT_EQ(export_fixture::entries(dir.path), (std::set<std::string>{"old.gif", "plain.gif", "whole.gif"}));
    }
}

TEST(AnimationGifJob, WritesOnItsThreadAndStopsWhenAsked)
{
    Project project;
    fillGifProject(project);
    export_fixture::TempDir dir;
    const fs::path path = dir.path / "job.gif";
    exporter::AnimationGifJob job;
    ASSERT_TRUE(job.start(path.string(), exporter::copyForGif(project, project.animations[0], project.palettes[1]),
                          CompositionMode::OrDraw, 2));
    // The first write may already have ended by now, so the refusal has to last for as long as its
    // outcome has not been taken.
    EXPECT_FALSE(job.start(path.string(), {}, CompositionMode::OrDraw, 2)) << "one at a time";
    project.spritesGFX.clear();  // the job reads its copy only
    EXPECT_EQ(job.frameCount(), 5);
    while (!job.finished())
        std::this_thread::yield();
    const exporter::AnimationGifOutcome done = job.takeOutcome();
    EXPECT_TRUE(done.written) << done.message;
    EXPECT_EQ(done.frames, 5);
    EXPECT_EQ(done.bytes, fs::file_size(path));
    EXPECT_EQ(job.framesWritten(), 5);
    EXPECT_FALSE(job.running());

    fillGifProject(project);
    const std::string before = export_fixture::readFile(path);
    // Setting each pixel changes the bytes a finished GIF would have, so the comparison with
    // `before` can tell a kept file from a replaced one.
    project.patterns[0].pixels.fill(1);  // a different GIF, stopped after its second frame
    ASSERT_TRUE(job.start(path.string(), exporter::copyForGif(project, project.animations[0], project.palettes[1]),
                          CompositionMode::OrDraw, 2, [&](int written) {
                              if (written == 2)
                                  job.requestStop();
                          }));
    while (!job.finished())
        std::this_thread::yield();
    const exporter::AnimationGifOutcome stopped = job.takeOutcome();
    // A requested stop is reported as cancelled and not as a failure, so it carries no message to
    // show.
    EXPECT_TRUE(stopped.cancelled);
    EXPECT_FALSE(stopped.written);
    EXPECT_EQ(stopped.message, "");
    EXPECT_EQ(job.framesWritten(), 2);
    EXPECT_EQ(export_fixture::readFile(path), before);
    EXPECT_EQ(export_fixture::entries(dir.path), std::set<std::string>{"job.gif"});
}

TEST(AnimationGifJob, DestroyedWhileWritingItStopsAndLeavesTheOldFile)
{
    Project project;
    fillGifProject(project);
    export_fixture::TempDir dir;
    const fs::path path = dir.path / "job.gif";
    export_fixture::writeFile(path, "old");
    {
        exporter::AnimationGifJob job;
        ASSERT_TRUE(job.start(path.string(),
                              exporter::copyForGif(project, project.animations[0], project.palettes[1]),
                              CompositionMode::Exact, 16, [&](int) {
                                  // The hook holds the writer at its first frame until a stop is
                                  // requested, so the job is surely still busy when the scope
                                  // ends. Nothing else here requests the stop: the destructor has
                                  // to do it before it waits for the thread, or the test would
                                  // hang.
                                  while (!job.stopRequested())
                                      std::this_thread::yield();
                              }));
    }
    EXPECT_EQ(export_fixture::readFile(path), "old");
    EXPECT_EQ(export_fixture::entries(dir.path), std::set<std::string>{"job.gif"});
}

TEST(AnimationGifFile, NamesAndSizesAsTheWindowShowsThem)
{
    // Replacement works byte by byte: the two UTF-8 bytes of the accented letter give two
    // underscores. A name with nothing usable, such as "../..", falls back to "animation.gif" and
    // not to a row of underscores.
    const std::pair<std::string, std::string> names[] = {
        {"Walk / run", "Walk___run.gif"}, {"hero-2_b", "hero-2_b.gif"}, {"", "animation.gif"},
        {"../..", "animation.gif"},       {"caf\xc3\xa9", "caf__.gif"},
    };
    for (const auto& [name, file] : names)
        EXPECT_EQ(exporter::gifFileName(name), file) << name;
    // The unit changes at exactly 1024, and larger units show one decimal: 10 * 1024 + 512 bytes
    // is 10.5 KB.
    const std::pair<uintmax_t, std::string> sizes[] = {
        {1, "1 byte"}, {1023, "1023 bytes"}, {1024, "1.0 KB"}, {1536 * 1024, "1.5 MB"}, {10 * 1024 + 512, "10.5 KB"},
    };
    for (const auto& [bytes, text] : sizes)
        EXPECT_EQ(exporter::sizeText(bytes), text) << bytes;
}
