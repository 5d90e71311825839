// Animations: their storage under "animations", safe values, renumbering
// after a Sprite GFX goes, playback timing and the animated GIF.

#include <gtest/gtest.h>

#include "project/project.h"
#include "msx/animation_bounds.h"
#include "msx/animation_edits.h"
#include "msx/gif_writer.h"
#include "msx/playback.h"
#include "msx/composition.h"
#include "unit/msx/gif_decode.h"
#include "unit/project/test_project_file_support.h"
#include "project/project_storage.h"

using namespace storage_test;
using gif_test::DecodedGif;
using gif_test::decode;

namespace {

// Covers animations from their stored JSON form to the exported GIF. The storage tests load files,
// some built from text by fileWithAnimations, and compare them with values from animationOf; the
// edit, playback and square tests call the functions on such values directly. A frame is a Sprite
// GFX index and a length in ticks, and playback calls such as currentFrame also take the number of
// Sprite GFX, which decides which frames can be shown. The GIF test encodes two frames and reads
// them back with decode.
std::string fileWithAnimations(const std::string& animations)
{
    // Two Sprite GFX are defined, so frame indices 0 and 1 name something and 7 does not. The
    // animations text is pasted in as it stands, which lets a caller pass a value of the wrong
    // kind.
    return "{\"title\": \"A\", \"palettes\": [], \"sprites\": [], \"spritesGFX\": [[\"one\", [[0, 0, 0]]], "
           "[\"two\", [[16, 0, 1]]]], \"animations\": "
        + animations + "}";
}

Animation animationOf(std::vector<AnimationFrame> frames, int rate = 50, bool loop = true)
{
    Animation animation;
    animation.name = "walk";
    animation.rate = rate;
    animation.loop = loop;
    animation.frames = std::move(frames);
    return animation;
}

}  // namespace

TEST(AnimationStorage, RoundTripsByteForByte)
{
    TempDir dir;
    Project project;
    makeNewProject(project);
    // Both Sprite GFX exist so that frames 0 and 1 refer to real entries when the file is loaded
    // without a repair.
    project.spritesGFX = {{"one", {{0, 0, 1, true}}}, {"two", {{8, 8, 2, true}}}};
    project.animations = {animationOf({{0, 3}, {1, 5}}, 50, true), animationOf({{1, 255}}, 60, false)};
    // The quotes in the name must be escaped on saving and restored on loading, or the comparison
    // of the loaded animations fails.
    project.animations[1].name = "blink \"fast\"";
    ASSERT_EQ(storage::save(project, dir / "a.vedrak", false).code(), 0);
    const std::string bytes = readBytes(dir / "a.vedrak");
    EXPECT_NE(bytes.find("\"animations\""), std::string::npos);

    Project loaded;
    ASSERT_EQ(storage::load(loaded, dir / "a.vedrak").code(), 0);
    EXPECT_EQ(loaded.animations, project.animations);
    // Saving the loaded project again and comparing bytes also catches differences in layout or
    // number format that equal values would hide.
    ASSERT_EQ(storage::save(loaded, dir / "b.vedrak", false).code(), 0);
    EXPECT_EQ(readBytes(dir / "b.vedrak"), bytes);
}

TEST(AnimationStorage, FilesWithoutTheKeyStayWithoutIt)
{
    TempDir dir;
    writeBytes(dir / "old.vedrak", dataBytes("new_project.vedrak"));
    Project project;
    ASSERT_EQ(storage::load(project, dir / "old.vedrak").code(), 0);
    EXPECT_TRUE(project.animations.empty());
    // An empty list must not add an "animations" key on saving, since the result has to match the
    // original file byte for byte.
    ASSERT_EQ(storage::save(project, dir / "again.vedrak", false).code(), 0);
    EXPECT_EQ(readBytes(dir / "again.vedrak"), dataBytes("new_project.vedrak"));
}

TEST(AnimationStorage, HostileValuesReadSafely)
{
    // The text goes in as the value of "animations"; expected is what a load with Repair::Apply
    // must give, and what a plain load must give after that project is saved.
    struct Case {
        const char* animations;
        std::vector<Animation> expected;
    };
    Animation controlName = animationOf({{0, 1}}, 60, true);
    controlName.name = "a\nb\tc";
    // A rate of 55 becomes 60, and both a negative index and one that is not a number become -1.
    // Index 7 stays although no such Sprite GFX exists: a frame may name a missing one.
    Animation missing = animationOf({{7, 4}, {-1, 4}, {-1, 4}}, 60, true);
    missing.name = "m";
    // Ticks are held to 1 to 255: 0 and -5 become 1, 999 becomes 255.
    Animation clamped = animationOf({{0, 1}, {1, 255}, {0, 1}}, 60, false);
    clamped.name = "t";
    // An entry that is an empty list or not a list at all still takes its place, as an animation
    // with default values, so 5, "x" and an object give three of them.
    Animation defaults;
    // The cases that hold values the editors would change are refused, and
    // with a repair read as shown (what a file lacks is filled in: no change).
    const Case cases[] = {
        {"[[\"a\\nb\\tc\", 60, true, [[0, 1]]]]", {controlName}},
        {"[[\"m\", 55, true, [[7, 4], [-3, 4], [\"x\", 4]]]]", {missing}},
        {"[[\"t\", 60, false, [[0, 0], [1, 999], [0, -5]]]]", {clamped}},
        {"[[]]", {defaults}},
        {"[5, \"x\", {\"k\": 1}]", {defaults, defaults, defaults}},
        {"[[\"f\", 50, true, 12]]", {[] { Animation a; a.name = "f"; a.rate = 50; return a; }()}},
    };
    TempDir dir;
    for (const Case& c : cases) {
        const bool clean = &c == &cases[0] || c.animations == "[[]]";
        writeBytes(dir / "h.vedrak", fileWithAnimations(c.animations));
        Project refused;
        const storage::Result strict = storage::load(refused, dir / "h.vedrak");
        EXPECT_EQ(strict.fault, clean ? storage::Fault::None : storage::Fault::NeedsRepair) << c.animations;
        Project project;
        // The same file is read twice into separate projects, so nothing from the refused load can
        // reach the repaired one.
        const storage::Result repaired = storage::load(project, dir / "h.vedrak", storage::Repair::Apply);
        ASSERT_EQ(repaired.code(), 0) << c.animations;
        EXPECT_EQ(repaired.repairs.empty(), clean) << c.animations;
        EXPECT_EQ(project.animations, c.expected) << c.animations;
        ASSERT_EQ(storage::save(project, dir / "s.vedrak", false).code(), 0);
        // The repaired project is saved and loaded without a repair: repaired values must be ones
        // that a strict load accepts.
        Project again;
        ASSERT_EQ(storage::load(again, dir / "s.vedrak").code(), 0);
        EXPECT_EQ(again.animations, c.expected) << c.animations;
    }
    // Animations that are not a list: no project, repaired or not.
    writeBytes(dir / "h.vedrak", fileWithAnimations("{\"not\": \"a list\"}"));
    // A wrong kind for the whole list is a different fault from a value out of range, and
    // Repair::Apply must not turn it into an empty list.
    for (storage::Repair repair : {storage::Repair::Refuse, storage::Repair::Apply}) {
        Project project;
        const storage::Result result = storage::load(project, dir / "h.vedrak", repair);
        EXPECT_EQ(result.fault, storage::Fault::WrongKind);
        EXPECT_EQ(storage::reason(result), "it is not a Korvane project: 'animations' is an object, not a list");
    }
}

TEST(AnimationStorage, LongListsAreCutToTheEditorsLimits)
{
    std::string frames = "[";
    // Both limits are passed at once: 105 animations of 265 frames, against limits of 100 and 255.
    // The comma goes before every item but the first to keep the JSON valid.
    for (int i = 0; i < maxAnimationFrames + 10; ++i)
        frames += std::string(i ? "," : "") + "[0, 1]";
    frames += "]";
    std::string list = "[";
    for (int i = 0; i < maxAnimations + 5; ++i)
        list += std::string(i ? "," : "") + "[\"a\", 60, true, " + frames + "]";
    list += "]";
    TempDir dir;
    writeBytes(dir / "big.vedrak", fileWithAnimations(list));
    Project project;
    const storage::Result refused = storage::load(project, dir / "big.vedrak");
    EXPECT_EQ(refused.fault, storage::Fault::NeedsRepair);
    EXPECT_EQ(refused.detail, "the project holds 105 animations, more than the 100 Korvane keeps");
    // A refused load must leave the project without any of the animations it had read.
    EXPECT_TRUE(project.animations.empty());
    const storage::Result repaired = storage::load(project, dir / "big.vedrak", storage::Repair::Apply);
    ASSERT_EQ(repaired.code(), 0);
    ASSERT_EQ(project.animations.size(), size_t(maxAnimations));
    EXPECT_EQ(project.animations[0].frames.size(), size_t(maxAnimationFrames));
    // One note for the list, one for each animation kept of too many frames.
    ASSERT_EQ(repaired.repairs.size(), 1u + size_t(maxAnimations));
    EXPECT_EQ(repaired.repairs[0], "the project holds 105 animations, more than the 100 Korvane keeps: animations 101 to 105 dropped");
    EXPECT_EQ(repaired.repairs[1], "animation 1 has 265 frames; at most 255: the 10 after them dropped");
}

TEST(AnimationEdits, DeletingASpriteGfxRemovesItsFramesAndRenumbersTheRest)
{
    std::vector<Animation> animations = {animationOf({{0, 1}, {2, 2}, {1, 3}, {3, 4}, {2, 5}}),
                                         animationOf({{2, 1}}), animationOf({{-1, 1}, {9, 1}})};
    // Frames that name 2 go and higher indices drop by one with their ticks kept, so {3, 4}
    // becomes {2, 4} and 9 becomes 8. The -1 stays as it is, and an animation that loses its last
    // frame remains in the list, empty.
    removeGfxFromAnimations(animations, 2);
    EXPECT_EQ(animations[0].frames, (std::vector<AnimationFrame>{{0, 1}, {1, 3}, {2, 4}}));
    EXPECT_TRUE(animations[1].frames.empty());
    EXPECT_EQ(animations[2].frames, (std::vector<AnimationFrame>{{-1, 1}, {8, 1}}));
}

TEST(AnimationEdits, PatternsUsedCountsDistinctPatternsOfShownFrames)
{
    std::vector<SpriteGfx> gfx(2);
    gfx[0].layers = {{0, 0, 3, true}, {16, 0, 4, false}, {0, 16, 3, true}};
    gfx[1].layers = {{0, 0, 4, true}, {0, 0, 9, true}};
    // Patterns 3, 4 and 9 are counted once each, although 3 is in two layers and 4 in both Sprite
    // GFX. Frame index 5 is past the end of gfx and adds nothing.
    EXPECT_EQ(patternsUsed(animationOf({{0, 1}, {1, 1}, {5, 1}}), gfx), 3);
    EXPECT_EQ(patternsUsed(animationOf({{1, 1}}), gfx), 2);
    EXPECT_EQ(patternsUsed(animationOf({{5, 1}}), gfx), 0);
}

// Frames of 3, 5 and 2 ticks at 50 Hz: 60 ms, 100 ms and 40 ms, 200 ms in all.
TEST(AnimationPlayback, FrameDueAtElapsedTimeWhateverTheEditorsFrameRate)
{
    const Animation animation = animationOf({{0, 3}, {1, 5}, {2, 2}}, 50, true);
    struct Case {
        double seconds;
        int frame;
    };
    // The times sit on both sides of the frame changes at 60, 160 and 200 ms. Later ones check the
    // wrap: 261 ms is 61 ms into the second pass, so frame 1, and 1.170 s is five passes and 170
    // ms, so frame 2.
    const Case cases[] = {{0.0, 0},   {0.059, 0}, {0.060, 1}, {0.159, 1}, {0.160, 2},
                          {0.199, 2}, {0.200, 0}, {0.261, 1}, {1.0, 0},   {1.170, 2}};
    // A steady 16 ms, a steady 7 ms and an uneven mix: the frame shown must depend on the total
    // time and not on how it was cut up.
    const std::vector<std::vector<double>> frameTimes = {{0.016}, {0.007}, {0.013, 0.002, 0.031, 0.0005, 0.009}};
    for (const Case& c : cases) {
        for (const std::vector<double>& pattern : frameTimes) {
            AnimationPlayer player;
            player.play();
            // Whole editor frames up to the time, then the remainder.
            double elapsed = 0;
            for (size_t i = 0;; ++i) {
                const double dt = pattern[i % pattern.size()];
                // The small tolerance lets a step count that lands on the target time, even when
                // the rounding of the summed steps puts it a hair above.
                if (elapsed + dt > c.seconds + 1e-12)
                    break;
                player.advance(dt);
                elapsed += dt;
            }
            player.advance(c.seconds - elapsed);
            EXPECT_EQ(player.currentFrame(animation, 3), c.frame) << c.seconds << " s, frame time " << pattern[0];
        }
    }
}

TEST(AnimationPlayback, PauseStepRewindAndLoopOff)
{
    Animation animation = animationOf({{0, 3}, {1, 5}, {2, 2}}, 50, false);
    AnimationPlayer player;
    // The second that passes before play() must not be saved up, or the 70 ms below would start
    // from a later point.
    player.advance(1.0);
    EXPECT_EQ(player.currentFrame(animation, 3), 0) << "a paused player keeps its frame";
    player.play();
    // Frame 0 lasts 3 ticks of 20 ms, so 70 ms is 10 ms into frame 1.
    player.advance(0.070);
    EXPECT_EQ(player.currentFrame(animation, 3), 1);
    player.advance(5.0);
    EXPECT_EQ(player.currentFrame(animation, 3), 2) << "without loop it stays on the last frame";
    EXPECT_EQ(player.previousFrame(animation, 3), 1);

    // Stepping by hand stops playback, and it wraps at both ends even with loop off; the loop flag
    // affects playing and previousFrame.
    player.stepForward(animation, 3);
    EXPECT_FALSE(player.playing());
    EXPECT_EQ(player.currentFrame(animation, 3), 0) << "stepping wraps to the first frame";
    EXPECT_EQ(player.previousFrame(animation, 3), -1) << "no frame before the first without loop";
    player.stepBack(animation, 3);
    EXPECT_EQ(player.currentFrame(animation, 3), 2);
    player.stepBack(animation, 3);
    EXPECT_EQ(player.currentFrame(animation, 3), 1);
    player.rewind();
    EXPECT_EQ(player.currentFrame(animation, 3), 0);

    // The player still stands on frame 0, so the flag alone turns the answer from -1 into 2.
    animation.loop = true;
    EXPECT_EQ(player.previousFrame(animation, 3), 2) << "a looping animation's first frame follows its last";
}

TEST(AnimationPlayback, FramesNamingMissingSpriteGfxAreSkipped)
{
    const Animation animation = animationOf({{5, 10}, {0, 2}, {7, 10}, {1, 2}}, 50, true);
    // With two Sprite GFX, indices 5 and 7 are missing. The results are positions in the
    // animation's frame list, 1 and 3, and not Sprite GFX numbers.
    EXPECT_EQ(shownFrames(animation, 2), (std::vector<int>{1, 3}));
    EXPECT_EQ(frameAtTick(animation, 2, 0), 1);
    // Skipped frames take no time either: their 10 ticks are left out and a pass lasts 2 + 2
    // ticks, so tick 2 starts position 3 and tick 4 is back at position 1.
    EXPECT_EQ(frameAtTick(animation, 2, 2), 3);
    EXPECT_EQ(frameAtTick(animation, 2, 4), 1);
    EXPECT_EQ(frameAtTick(animationOf({{5, 1}}), 2, 0), -1);

    // The onion skin's frame skips them too, wrapping to the last shown one.
    AnimationPlayer player;
    // A new player stands on the first shown frame, position 1, and the animation loops, so the
    // one before it is position 3.
    EXPECT_EQ(player.previousFrame(animation, 2), 3);
    player.stepForward(animation, 2);
    EXPECT_EQ(player.currentFrame(animation, 2), 3);
    EXPECT_EQ(player.previousFrame(animation, 2), 1);
    EXPECT_EQ(player.previousFrame(animationOf({{0, 2}, {5, 2}}, 50, true), 2), -1) << "one shown frame has none before it";
}

// What keeps the editor drawing while an animation plays: a frame still to come.
TEST(AnimationPlayback, ChangingWhilePlayingUntilNoOtherFrameIsDue)
{
    struct Case {
        const char* name;
        Animation animation;
        bool play;
        double seconds;  // played before asking
        bool changing;
    };
    // At 50 Hz, 70 ms is past the 60 ms of the first frame, so the second one shows. In "missing
    // last" that is the last frame there is to show, because index 7 is not among the three Sprite
    // GFX; with loop off nothing more is due.
    const Case cases[] = {
        {"paused", animationOf({{0, 3}, {1, 5}}, 50, true), false, 0.0, false},
        {"looping", animationOf({{0, 3}, {1, 5}}, 50, true), true, 10.0, true},
        {"one frame", animationOf({{0, 3}}, 50, true), true, 0.0, false},
        {"one frame shown", animationOf({{0, 3}, {7, 5}}, 50, true), true, 0.0, false},
        {"no loop, first frame", animationOf({{0, 3}, {1, 5}}, 50, false), true, 0.0, true},
        {"no loop, last frame", animationOf({{0, 3}, {1, 5}}, 50, false), true, 0.070, false},
        {"no loop, missing last", animationOf({{0, 3}, {1, 5}, {7, 5}}, 50, false), true, 0.070, false},
        {"no frames", animationOf({}, 50, true), true, 0.0, false},
    };
    for (const Case& c : cases) {
        AnimationPlayer player;
        if (c.play)
            player.play();
        player.advance(c.seconds);
        EXPECT_EQ(player.changing(c.animation, 3), c.changing) << c.name;
    }
}

TEST(GifDelays, FiftyHertzIsExactAndSixtyHertzNeverDrifts)
{
    // A tick at 50 Hz is exactly 2 hundredths of a second, the unit of GIF delays.
    EXPECT_EQ(gifDelays({3, 5, 2, 1}, 50), (std::vector<int>{6, 10, 4, 2}));
    const std::vector<int> ticks = {1, 1, 1, 2, 3, 1, 5, 7, 1, 1, 1, 1, 13, 255, 1};
    const std::vector<int> delays = gifDelays(ticks, 60);
    // Totals are compared, not single delays: a tick at 60 Hz is 1.67 hundredths, and an error of
    // a third per frame would add up if each delay were rounded alone.
    int64_t ticksSoFar = 0, shownSoFar = 0;
    for (size_t i = 0; i < ticks.size(); ++i) {
        ticksSoFar += ticks[i];
        shownSoFar += delays[i];
        const double trueHundredths = double(ticksSoFar) * 100.0 / 60.0;
        EXPECT_LE(std::abs(double(shownSoFar) - trueHundredths), 0.5 + 1e-9) << "after frame " << i;
    }
    // The running totals 1.67, 3.33 and 5 round to 2, 3 and 5, which leaves delays of 2, 1 and 2.
    // Rounding each alone would give 2, 2, 2 and run one hundredth long.
    EXPECT_EQ(gifDelays({1, 1, 1}, 60), (std::vector<int>{2, 1, 2}));
}

TEST(GifWriter, FramesDelaysLoopAndPixels)
{
    Palette palette{"p", std::vector<PaletteEntry>(16, 0)};
    palette.entries[3] = packPaletteEntry(7, 0, 0);
    palette.entries[9] = packPaletteEntry(0, 7, 2);
    std::vector<GifFrame> frames(2);
    // The value -1 means nothing is shown there. Code 0 is a colour in its own right, which is why
    // one pixel of the second frame is set to it.
    for (GifFrame& frame : frames)
        frame.codes.assign(size_t(spriteGeometry.spaceSide) * spriteGeometry.spaceSide, -1);
    frames[0].codes[size_t(stackIndex(0, 0))] = 3;
    frames[0].codes[size_t(stackIndex(255, 1))] = 9;
    frames[1].codes[size_t(stackIndex(10, 200))] = 0;
    frames[0].delay = 6;
    frames[1].delay = 10;
    for (const bool loop : {true, false}) {
        std::string error;
        const DecodedGif gif = decode(encodeAnimatedGif(frames, palette, 2, loop, error));
        // A GIF that cannot be decoded has 0 frames, so this stops the test before the lookups in
        // pixels below and prints the encoder's error.
        ASSERT_EQ(gif.frames, 2) << error;
        EXPECT_EQ(gif.width, 512);
        EXPECT_EQ(gif.loops, loop);
        EXPECT_EQ(gif.delays, (std::vector<int>{6, 10}));
        // Sixteen palette colours and one more, index 16, that stands for pixels where nothing is
        // shown.
        ASSERT_GE(gif.colours.size(), 17u);
        EXPECT_EQ(gif.colours[3].Red, 255);
        // Blue level 2 of 7 gives 2 * 255 / 7 = 72.86, and the fraction is dropped.
        EXPECT_EQ(gif.colours[9].Blue, 72);
        EXPECT_EQ((std::vector<int>{gif.colours[16].Red, gif.colours[16].Green, gif.colours[16].Blue}),
                  (std::vector<int>{255, 0, 255}));
        const auto at = [&](int frame, int x, int y) { return int(gif.pixels[size_t(frame)][size_t(y * 512 + x)]); };
        EXPECT_EQ(at(0, 0, 0), 3);
        EXPECT_EQ(at(0, 1, 1), 3) << "zoom 2 makes each pixel 2 x 2";
        EXPECT_EQ(at(0, 2, 0), 16);
        // At zoom 2 the pixel (255, 1) covers x 510 to 511 and y 2 to 3, so this reads its far
        // corner; (10, 200) reaches (21, 401) in the same way.
        EXPECT_EQ(at(0, 511, 3), 9);
        EXPECT_EQ(at(1, 21, 401), 0);
        // The first frame has colour 3 here; the second must not keep it.
        EXPECT_EQ(at(1, 0, 0), 16);
    }
}

TEST(AnimationEdits, ListAddDeleteRenameWithinLimits)
{
    std::vector<Animation> list;
    for (int i = 0; i < maxAnimations; ++i)
        ASSERT_TRUE(addAnimation(list));
    EXPECT_FALSE(addAnimation(list)) << "at most 100 animations";
    EXPECT_EQ(list[0].name, "Animation 1");
    EXPECT_EQ(list[99].name, "Animation 100");
    EXPECT_EQ(list[0].rate, 60);
    EXPECT_TRUE(list[0].loop);

    int32_t current = 5;
    EXPECT_TRUE(deleteAnimation(list, 99, current));
    EXPECT_EQ(current, 98) << "deleting the last leaves the new last current";
    // The entry that moves into the gap becomes current, whatever was current before. Index 3 held
    // "Animation 4", so "Animation 5" is there now.
    EXPECT_TRUE(deleteAnimation(list, 3, current));
    EXPECT_EQ(current, 3);
    EXPECT_EQ(list[3].name, "Animation 5");
    // Two deletions leave 98 animations, so index 98 is just past the end.
    EXPECT_FALSE(deleteAnimation(list, 98, current));
    EXPECT_FALSE(deleteAnimation(list, -1, current));

    // The name is 5 bytes and eight characters of 2 bytes, 21 in all. With room for 20 bytes a
    // plain cut would split the last character, so the whole of it goes and 19 bytes remain.
    EXPECT_TRUE(renameAnimation(list[0], "walk \xC3\xB1\xC3\xB1\xC3\xB1\xC3\xB1\xC3\xB1\xC3\xB1\xC3\xB1\xC3\xB1"));
    EXPECT_EQ(list[0].name, "walk \xC3\xB1\xC3\xB1\xC3\xB1\xC3\xB1\xC3\xB1\xC3\xB1\xC3\xB1") << "cut on a character";
    // The result tells whether anything changed, not whether the name is valid.
    EXPECT_FALSE(renameAnimation(list[0], list[0].name));
}

TEST(AnimationEdits, AnimationOfGivenFramesKeepsTheLimits)
{
    std::vector<Animation> list;
    EXPECT_FALSE(addAnimationOf(list, "empty", {}));
    // These frames hold 0 ticks, below the lowest length, and the first gets 999, above the
    // highest. They must come out as 1 and 255, with the 45 frames past the limit cut off.
    std::vector<AnimationFrame> many(300, AnimationFrame{1, 0});
    many[0].ticks = 999;
    ASSERT_TRUE(addAnimationOf(list, "a sheet with a name longer than the field", many));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].name, "a sheet with a name ");
    EXPECT_EQ(list[0].frames.size(), size_t(maxAnimationFrames));
    EXPECT_EQ(list[0].frames[0].ticks, 255);
    EXPECT_EQ(list[0].frames[1].ticks, 1);
    EXPECT_EQ(list[0].rate, 60);
    // Fills the list up to its limit, so the next call must fail for want of room and leave the
    // size alone.
    list.resize(size_t(maxAnimations));
    EXPECT_FALSE(addAnimationOf(list, "full", {{0, 4}}));
    EXPECT_EQ(list.size(), size_t(maxAnimations));
}

TEST(AnimationEdits, FramesAddRemoveMoveAndTicks)
{
    Animation animation;
    for (int i = 0; i < maxAnimationFrames; ++i)
        ASSERT_TRUE(addFrame(animation, i % 3));
    EXPECT_FALSE(addFrame(animation, 0)) << "at most 255 frames";
    animation.frames.resize(4);
    // The first four frames name 0, 1, 2 and 0, and a frame added without a length gets 4 ticks.
    EXPECT_EQ(animation.frames[3], (AnimationFrame{0, 4}));

    int32_t selected = 1;
    // The order becomes 0, 2, 1, 0, and the selection moves along with the frame it was on.
    EXPECT_TRUE(moveFrame(animation, 1, +1, selected));
    EXPECT_EQ(selected, 2);
    EXPECT_EQ(animation.frames[2].gfx, 1);
    EXPECT_FALSE(moveFrame(animation, 3, +1, selected)) << "the last frame cannot move right";
    EXPECT_FALSE(moveFrame(animation, 0, -1, selected));
    // Position 2 exists, but a move goes one place left or right; larger steps are refused.
    EXPECT_FALSE(moveFrame(animation, 0, 2, selected));

    EXPECT_TRUE(setFrameTicks(animation, 0, 999));
    EXPECT_EQ(animation.frames[0].ticks, 255);
    // 300 is cut to 255, which the frame already has, so no change is reported.
    EXPECT_FALSE(setFrameTicks(animation, 0, 300)) << "already at the limit";
    EXPECT_TRUE(setFrameTicks(animation, 0, 0));
    EXPECT_EQ(animation.frames[0].ticks, 1);
    EXPECT_FALSE(setFrameTicks(animation, 9, 3));

    selected = 3;
    EXPECT_TRUE(removeFrame(animation, 1, selected));
    EXPECT_EQ(selected, 2) << "the selection follows its frame";
    // Removing the selected last frame selects the new last one. Once the list is empty the
    // selection is -1.
    EXPECT_TRUE(removeFrame(animation, 2, selected));
    EXPECT_EQ(selected, 1);
    EXPECT_TRUE(removeFrame(animation, 0, selected));
    EXPECT_TRUE(removeFrame(animation, 0, selected));
    EXPECT_EQ(selected, -1);
    EXPECT_FALSE(removeFrame(animation, 0, selected));

    EXPECT_TRUE(setAnimationRate(animation, 50));
    EXPECT_FALSE(setAnimationRate(animation, 50));
    // An unsupported rate falls back to 60. The call still reports a change, because the rate was
    // 50 before it.
    EXPECT_TRUE(setAnimationRate(animation, 55));
    EXPECT_EQ(animation.rate, 60);
    EXPECT_TRUE(setAnimationLoop(animation, false));
    EXPECT_FALSE(setAnimationLoop(animation, false));
}

// The thumbnails' square: every visible layer of every shown frame, squared
// around the covered rectangle and kept inside sprite space.
TEST(AnimationSquare, CoversTheFramesLayers)
{
    const std::vector<SpriteGfx> gfx = {
        {"a", {{10, 20, 0, true}, {200, 200, 1, false}}},
        {"b", {{40, 24, 0, true}}},
        {"edge", {{250, 252, 0, true}, {-5, 0, 0, true}}},
    };
    struct Case {
        std::vector<AnimationFrame> frames;
        SpriteSpaceSquare square;
    };
    // A layer is 16 x 16. In the second case the layers span x 10 to 56 and y 20 to 40, so the
    // side is 46 and the top moves up by (46 - 20) / 2 = 13, from 20 to 7.
    const Case cases[] = {
        {{{0, 4}}, {10, 20, 16}},                     // one layer; the hidden one is left out
        {{{0, 4}, {1, 4}}, {10, 7, 46}},              // 46 wide, 20 high: centred vertically
        {{{0, 4}, {7, 4}, {1, 4}}, {10, 7, 46}},      // a missing Sprite GFX adds nothing
        {{{2, 4}}, {0, 0, 256}},                       // clamped positions span the whole space
        {{{7, 4}}, {0, 0, 0}},                         // nothing to show
        {{}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        const SpriteSpaceSquare square = animationSquare(animationOf(c.frames), gfx);
        EXPECT_EQ(square.left, c.square.left) << c.frames.size();
        EXPECT_EQ(square.top, c.square.top) << c.frames.size();
        EXPECT_EQ(square.side, c.square.side) << c.frames.size();
    }
    // A square that would leave sprite space moves back inside it.
    const std::vector<SpriteGfx> low = {{"low", {{0, 240, 0, true}, {60, 240, 0, true}}}};
    // The layers span x 0 to 76 and y 240 to 256. Centred, the top would be 240 - 30 = 210 and the
    // bottom 286, past the edge at 256, so the square moves up to 180.
    const SpriteSpaceSquare square = animationSquare(animationOf({{0, 4}}), low);
    EXPECT_EQ(square.side, 76);
    EXPECT_EQ(square.top, 256 - 76);
}

// The time left before the next frame shows: the frame loop sleeps that long.
TEST(AnimationPlayback, SecondsToTheNextFrameEndWhereTheFrameChanges)
{
    struct Case {
        const char* name;
        Animation animation;
        bool play;
        double seconds;  // played before asking
        double left;     // -1: no change due
    };
    // At 50 Hz the two frames last 60 and 100 ms. At 70 ms the second has 90 ms left; at 170 ms
    // the second pass is 10 ms old and its first frame has 50 ms left. A missing frame adds no
    // time to the wait.
    const Case cases[] = {
        {"first frame", animationOf({{0, 3}, {1, 5}}, 50, true), true, 0.0, 0.06},
        {"inside a frame", animationOf({{0, 3}, {1, 5}}, 50, true), true, 0.03, 0.03},
        {"last frame, looping", animationOf({{0, 3}, {1, 5}}, 50, true), true, 0.07, 0.09},
        {"second pass", animationOf({{0, 3}, {1, 5}}, 50, true), true, 0.17, 0.05},
        {"60 Hz", animationOf({{0, 4}, {1, 4}}, 60, true), true, 0.0, 0.066667},
        {"a missing frame is skipped", animationOf({{0, 3}, {7, 5}, {1, 2}}, 50, true), true, 0.0, 0.06},
        {"paused", animationOf({{0, 3}, {1, 5}}, 50, true), false, 0.0, -1.0},
        {"no loop, last frame", animationOf({{0, 3}, {1, 5}}, 50, false), true, 0.07, -1.0},
        {"one frame", animationOf({{0, 3}}, 50, true), true, 0.0, -1.0},
    };
    for (const Case& c : cases) {
        AnimationPlayer player;
        if (c.play)
            player.play();
        player.advance(c.seconds);
        // The tolerance covers 0.066667, which is 4 / 60 rounded to six places.
        EXPECT_NEAR(player.secondsToNextFrame(c.animation, 3), c.left, 1e-6) << c.name;
    }
    // Advancing by it always lands on the next frame, never a tick early.
    for (const int rate : {50, 60})
        for (int ticks = 1; ticks <= 8; ++ticks) {
            const Animation animation = animationOf({{0, ticks}, {1, ticks}, {2, ticks}}, rate, true);
            AnimationPlayer player;
            player.play();
            int shown = player.currentFrame(animation, 3);
            // Twenty changes run through the three frames more than six times, so rounding in the
            // added times has a chance to build up. A wait that fell short of the boundary would
            // leave the old frame showing and fail here.
            for (int change = 0; change < 20; ++change) {
                player.advance(player.secondsToNextFrame(animation, 3));
                const int next = player.currentFrame(animation, 3);
                EXPECT_EQ(next, (shown + 1) % 3) << rate << " Hz, " << ticks << " ticks, change " << change;
                shown = next;
            }
        }
}
