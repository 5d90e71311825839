// The animated GIF made one frame at a time: the same bytes as encoding the
// whole list of composed frames, given in small pieces as it goes, stopped
// by a sink that refuses, and composed in every kind of sprite (magnified,
// sprite mode 1, 8x8) as the exact composition shows them.
#include <gtest/gtest.h>

#include <algorithm>

#include "msx/animation_gif.h"
#include "msx/composition.h"
#include "msx/exact_composition.h"
#include "msx/pixel_stack.h"
#include "msx/playback.h"
#include "unit/msx/gif_decode.h"

namespace {

Palette rainbow()
{
    Palette palette{"rainbow", {}};
    for (int c = 0; c < 16; ++c)
        palette.entries.push_back(packPaletteEntry(c % 8, (c * 3) % 8, (c * 5) % 8));
    return palette;
}

// Patterns whose every stored pixel is set in a different shape each, with
// varied line colours and OR bits: an 8x8 project shows only their corners.
void fillPatterns(Project& project)
{
    project.patterns.assign(8, SpritePattern::blank());
    for (int p = 0; p < 8; ++p) {
        SpritePattern& pattern = project.patterns[size_t(p)];
        for (int i = 0; i < int(pattern.pixels.size()); ++i)
            pattern.pixels[size_t(i)] = (i * (p + 3) / 7) % 3 != 0;
        for (int line = 0; line < SpritePattern::side; ++line) {
            pattern.lineColour[size_t(line)] = (line + p * 5) % 16;
            pattern.lineOr[size_t(line)] = (line + p) % 4 == 0;
        }
    }
}

// Five Sprite GFX: the first three put 6 layers on the same lines (past
// mode 1's 4 planes a line), overlapping, with layer colours of their own;
// an animation of varied ticks with one frame naming a missing Sprite GFX.
void fillAnimation(Project& project, int frameCount)
{
    fillPatterns(project);
    project.spritesGFX.clear();
    for (int g = 0; g < 5; ++g) {
        SpriteGfx gfx{"g" + std::to_string(g), {}};
        for (int l = 0; l < 6; ++l)
            gfx.layers.push_back({10 + l * 9 + g * 3, 20 + (l % 3) * 5 + g, (l + g) % 8, true, (l * 3 + g) % 16});
        project.spritesGFX.push_back(gfx);
    }
    Animation animation;
    animation.rate = 60;
    animation.loop = true;
    for (int f = 0; f < frameCount; ++f)
        animation.frames.push_back({f % 7 == 3 ? 9 : f % 5, 1 + f % 4});
    project.animations = {animation};
}

// What the GIF used to be made from: every shown frame composed first.
std::vector<GifFrame> composedFrames(const Project& project, const Animation& animation, CompositionMode mode)
{
    std::vector<GifFrame> frames;
    std::vector<int> ticks;
    ComposedGfx composed;
    for (const int index : shownFrames(animation, project.spritesGFX.size())) {
        const AnimationFrame& frame = animation.frames[size_t(index)];
        compose(mode, project.spritesGFX[size_t(frame.gfx)], project.patterns, composed, geometryOf(project));
        frames.push_back({composed.codes, 0});
        ticks.push_back(frame.ticks);
    }
    const std::vector<int> delays = gifDelays(ticks, animation.rate);
    for (size_t i = 0; i < frames.size(); ++i)
        frames[i].delay = delays[i];
    return frames;
}

struct Written {
    bool ok = false;
    std::string bytes;
    std::string error;
    size_t largestPiece = 0;
    int pieces = 0;
};

Written writeGif(const Project& project, const Palette& palette, const AnimationGifOptions& options)
{
    Written out;
    out.ok = writeAnimationGif(project, project.animations[0], palette, options,
                               [&out](std::string_view piece) {
                                   out.bytes.append(piece);
                                   out.largestPiece = std::max(out.largestPiece, piece.size());
                                   ++out.pieces;
                                   return true;
                               },
                               out.error);
    return out;
}

}  // namespace

TEST(AnimationGif, FrameAtATimeGivesTheBytesOfTheWholeListInSmallPieces)
{
    Project project;
    fillAnimation(project, 30);
    const Palette palette = rainbow();
    for (const CompositionMode mode : {CompositionMode::Plain, CompositionMode::OrDraw, CompositionMode::Exact}) {
        for (const bool loop : {true, false}) {
            for (const int zoom : {1, 3}) {
                SCOPED_TRACE("mode " + std::to_string(int(mode)) + ", loop " + std::to_string(loop) + ", zoom "
                             + std::to_string(zoom));
                project.animations[0].loop = loop;
                std::string error;
                const std::string whole =
                    encodeAnimatedGif(composedFrames(project, project.animations[0], mode), palette, zoom, loop, error);
                ASSERT_FALSE(whole.empty()) << error;
                const Written streamed = writeGif(project, palette, {mode, zoom});
                ASSERT_TRUE(streamed.ok) << streamed.error;
                EXPECT_TRUE(streamed.bytes == whole) << "sizes " << streamed.bytes.size() << " and " << whole.size();
                EXPECT_LE(streamed.largestPiece, 1024u) << "the bytes go out as they are made";
                EXPECT_EQ(gif_test::decode(streamed.bytes).frames, 26) << "the frames naming no Sprite GFX are left out";
            }
        }
    }
}

TEST(AnimationGif, ASinkThatRefusesStopsTheEncoder)
{
    Project project;
    fillAnimation(project, 10);
    const Palette palette = rainbow();
    const Written whole = writeGif(project, palette, {CompositionMode::OrDraw, 2});
    ASSERT_TRUE(whole.ok);
    for (const int acceptedPieces : {0, 1, 40, whole.pieces / 2, whole.pieces - 1}) {
        SCOPED_TRACE(acceptedPieces);
        int calls = 0;
        std::string error;
        const bool ok = writeAnimationGif(project, project.animations[0], palette, {CompositionMode::OrDraw, 2},
                                          [&](std::string_view) { return calls++ < acceptedPieces; }, error);
        EXPECT_FALSE(ok);
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(calls, acceptedPieces + 1) << "nothing is given after the refusal";
    }
}

TEST(AnimatedGifEncoder, CallsAfterTheEndOrAFailureFail)
{
    const std::vector<int> codes(size_t(spriteGeometry.spaceCells()), 1);
    std::string bytes;
    AnimatedGifEncoder encoder(rainbow(), 1, false, [&bytes](std::string_view piece) {
        bytes.append(piece);
        return true;
    });
    ASSERT_TRUE(encoder.addFrame(codes, 4));
    ASSERT_TRUE(encoder.finish());
    const size_t finished = bytes.size();
    EXPECT_EQ(bytes.back(), ';') << "the trailer ends the file";
    EXPECT_FALSE(encoder.addFrame(codes, 4));
    EXPECT_FALSE(encoder.finish());
    EXPECT_FALSE(encoder.error().empty());
    EXPECT_EQ(bytes.size(), finished);

    std::string dropped;
    {
        AnimatedGifEncoder unfinished(rainbow(), 1, false, [&dropped](std::string_view piece) {
            dropped.append(piece);
            return true;
        });
        ASSERT_TRUE(unfinished.addFrame(codes, 4));
    }
    EXPECT_NE(dropped.back(), ';') << "an encoder dropped unfinished writes no trailer";
}

namespace {

struct KindCase {
    const char* name;
    SpriteKind kind;
    int zoom;
    int scale;  // GIF pixels per sprite pixel
};

}  // namespace

// Each frame of the GIF shows, pixel for pixel, the exact composition in the
// project's own geometry; the fixture composes differently in the default
// geometry (past 4 planes a line, pixels outside the 8x8 corner), so a GIF
// that ignored the kind would fail.
TEST(AnimationGif, EveryKindOfSpriteShowsItsExactComposition)
{
    const KindCase cases[] = {
        {"mode 2, 16x16, magnified", {2, 16, true}, 1, 2},
        {"mode 2, 16x16, magnified, zoom 3", {2, 16, true}, 3, 6},
        {"mode 1, 16x16", {1, 16, false}, 1, 1},
        {"mode 2, 8x8", {2, 8, false}, 2, 2},
        {"mode 1, 8x8, magnified", {1, 8, true}, 1, 2},
    };
    const Palette palette = rainbow();
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.name);
        Project project;
        fillAnimation(project, 5);
        project.spriteKind = c.kind;
        const Written written = writeGif(project, palette, {CompositionMode::Exact, c.zoom});
        ASSERT_TRUE(written.ok) << written.error;
        const gif_test::DecodedGif gif = gif_test::decode(written.bytes);
        const int side = spriteGeometry.spaceSide * c.scale;
        ASSERT_EQ(gif.width, side);
        const std::vector<int> shown = shownFrames(project.animations[0], project.spritesGFX.size());
        ASSERT_EQ(gif.frames, int(shown.size()));
        for (size_t f = 0; f < shown.size(); ++f) {
            const SpriteGfx& gfx = project.spritesGFX[size_t(project.animations[0].frames[size_t(shown[f])].gfx)];
            std::vector<int> exact, inDefaultGeometry;
            composeExactCodes(gfx, project.patterns, exact, geometryOf(project));
            composeExactCodes(gfx, project.patterns, inDefaultGeometry);
            if (c.kind.spriteMode == 1 || c.kind.spriteSize == 8)
                EXPECT_NE(exact, inDefaultGeometry) << "the fixture tells the kinds apart";
            int differing = 0;
            for (int y = 0; y < side; ++y) {
                for (int x = 0; x < side; ++x) {
                    const int code = exact[size_t(stackIndex(x / c.scale, y / c.scale))];
                    const int expected = code >= 0 ? code : 16;
                    differing += gif.pixels[f][size_t(y) * size_t(side) + size_t(x)] != expected;
                }
            }
            EXPECT_EQ(differing, 0) << "frame " << f;
        }
    }
}
