// Painting a whole Sprite GFX: pictures painted in sprite space rebuilt into
// layers and patterns, checked by composing the result with the chip's exact
// rules; the other Sprite GFX unchanged; refusals with their reasons.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "msx/exact_composition.h"
#include "msx/paint_rebuild.h"

namespace {

using Codes = std::vector<int>;

// Sprite space is 256 pixels on each side; the other two limits come from the default sprite
// geometry.
constexpr int space = 256;
constexpr int patternCount = spriteGeometry.patternsPerBank();
constexpr int maxLayers = spriteGeometry.layersPerGfx();

// Pictures are stored column by column, so (1, 2) is at 258. It must agree with the order
// composeExactCodes uses.
size_t at(int x, int y) { return size_t(x) * space + size_t(y); }

// Has no bounds check: the rectangle must lie inside sprite space, as 250 + 6 = 256 just does.
void fill(Codes& codes, int x0, int y0, int width, int height, int code)
{
    for (int x = x0; x < x0 + width; ++x)
        for (int y = y0; y < y0 + height; ++y)
            codes[at(x, y)] = code;
}

// Each test paints codes into a plain project without a document, plans the rebuild, applies it,
// and compares what the chip's rules then show.
class PaintRebuildTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A full bank of blank patterns, so free slots run out only where a test fills them.
        project.patterns.assign(size_t(patternCount), SpritePattern::blank());
        project.spritesGFX.push_back(SpriteGfx{"Painted", {}});
    }

    Codes composed(int gfx) const
    {
        Codes codes;
        composeExactCodes(project.spritesGFX[size_t(gfx)], project.patterns, codes);
        return codes;
    }

    // A picture with -1, nothing shown, at every pixel.
    static Codes blank() { return Codes(size_t(space) * space, -1); }

    // Plans and applies; the result must compose to `painted` (0 shows as nothing).
    paint_rebuild::Rebuild paint(const Codes& painted, int gfx = 0)
    {
        paint_rebuild::Rebuild rebuild = paint_rebuild::planRepaint(project, gfx, painted);
        // A refused plan is returned before anything is written, so the caller can check its
        // reasons against an untouched project.
        if (!rebuild.ok)
            return rebuild;
        // A plan changes nothing by itself. Its patterns and layers belong together: the layers
        // refer to slots that the patterns fill.
        paint_rebuild::putPatterns(project.patterns, rebuild);
        paint_rebuild::setLayers(project.spritesGFX[size_t(gfx)], rebuild);
        // Composition reports -1 where nothing shows, while a painting may hold 0 for the same
        // thing, so both are brought to -1 before comparing.
        Codes wanted = painted;
        for (int& code : wanted)
            code = code <= 0 ? -1 : code;
        const Codes shown = composed(gfx);
        for (int x = 0; x < space; ++x)
            for (int y = 0; y < space; ++y)
                if (shown[at(x, y)] != wanted[at(x, y)]) {
                    ADD_FAILURE() << "pixel (" << x << ", " << y << ") shows " << shown[at(x, y)] << ", painted "
                                  << wanted[at(x, y)];
                    // Stops at the first wrong pixel; otherwise one bad picture could report 65536
                    // failures. The failure is recorded although the returned plan still says ok.
                    return rebuild;
                }
        return rebuild;
    }

    // Looks for part of a reason, so the wording around it is free to differ.
    static bool mentions(const paint_rebuild::Rebuild& rebuild, const std::string& text)
    {
        return std::any_of(rebuild.reasons.begin(), rebuild.reasons.end(),
                           [&](const std::string& reason) { return reason.find(text) != std::string::npos; });
    }

    Project project;
};

struct PictureCase {
    const char* what;
    void (*draw)(Codes&);
    int layers;  // the layers the picture takes
};

// The first square covers 10 to 29 both ways and crosses the border at 16 in each, giving 2 x 2
// cells. The last ends at pixel 255 and fits one layer.
const PictureCase pictureCases[] = {
    {"one colour across four cells", [](Codes& c) { fill(c, 10, 10, 20, 20, 5); }, 4},
    {"colours OR-mixed on one line",
     [](Codes& c) {
         // Colour 3 is 1 OR 2, so two layers do for three colours: one in colour 1 over x = 0-3
         // and 8-11, one in colour 2 over x = 4-11.
         fill(c, 0, 0, 4, 16, 1);
         fill(c, 4, 0, 4, 16, 2);
         fill(c, 8, 0, 4, 16, 3);
     },
     2},
    {"eight planes on a line",
     [](Codes& c) {
         for (int cell = 0; cell < 4; ++cell) {
             fill(c, cell * 16, 40, 8, 1, 1);
             fill(c, cell * 16 + 8, 40, 8, 1, 2);
         }
     },
     8},
    {"colour 0 paints nothing", [](Codes& c) { fill(c, 100, 100, 8, 8, 0); }, 0},
    {"at the far corner of sprite space", [](Codes& c) { fill(c, 250, 250, 6, 6, 9); }, 1},
};

TEST_F(PaintRebuildTest, PaintedPicturesComposeExactly)
{
    for (const PictureCase& c : pictureCases) {
        SCOPED_TRACE(c.what);
        // Running SetUp again appends another Sprite GFX, so the extra one is erased and the first
        // is emptied. Otherwise a case would start from the layers of the one before it and its
        // layer count would be wrong.
        SetUp();
        project.spritesGFX.erase(project.spritesGFX.begin() + 1, project.spritesGFX.end());
        project.spritesGFX[0].layers.clear();
        project.patterns.assign(size_t(patternCount), SpritePattern::blank());
        Codes painted = blank();
        c.draw(painted);
        const paint_rebuild::Rebuild rebuild = paint(painted);
        ASSERT_TRUE(rebuild.ok) << (rebuild.reasons.empty() ? "" : rebuild.reasons.front());
        EXPECT_EQ(int(project.spritesGFX[0].layers.size()), c.layers);
    }
}

TEST_F(PaintRebuildTest, AStrokeAcrossCellBordersKeepsTheLayersItDidNotTouch)
{
    Codes painted = blank();
    fill(painted, 0, 0, 16, 16, 4);
    fill(painted, 64, 0, 16, 16, 6);
    fill(painted, 128, 64, 16, 16, 8);
    ASSERT_TRUE(paint(painted).ok);
    // A copy, because the next paint replaces the layers it is compared with.
    const std::vector<SpriteLayer> first = project.spritesGFX[0].layers;
    ASSERT_EQ(first.size(), 3u);

    // A stroke from the first square to the right, across the border at x = 16.
    fill(painted, 10, 5, 14, 1, 2);
    const paint_rebuild::Rebuild rebuild = paint(painted);
    ASSERT_TRUE(rebuild.ok);
    EXPECT_FALSE(rebuild.whole);
    // The squares at x = 64 and x = 128 are not touched. They come first in the new list, which is
    // why old layers 1 and 2 are expected at 0 and 1.
    EXPECT_EQ(rebuild.keptLayers, 2);
    const std::vector<SpriteLayer>& after = project.spritesGFX[0].layers;
    ASSERT_GE(after.size(), 2u);
    EXPECT_EQ(after[0], first[1]) << "the kept layers keep their order and patterns";
    EXPECT_EQ(after[1], first[2]);
}

TEST_F(PaintRebuildTest, AnUnchangedPictureChangesNothing)
{
    Codes painted = blank();
    fill(painted, 3, 3, 5, 5, 7);
    ASSERT_TRUE(paint(painted).ok);
    const std::vector<SpriteLayer> layersBefore = project.spritesGFX[0].layers;
    // Only planned, not applied. An unchanged plan still lists all the layers, so an empty pattern
    // list does not mean an empty Sprite GFX.
    const paint_rebuild::Rebuild again = paint_rebuild::planRepaint(project, 0, painted);
    EXPECT_TRUE(again.ok);
    EXPECT_FALSE(again.changed);
    EXPECT_TRUE(again.patterns.empty());
    EXPECT_EQ(again.layers, layersBefore);
}

TEST_F(PaintRebuildTest, PatternsAnotherSpriteGfxUsesAreNeverWritten)
{
    Codes painted = blank();
    fill(painted, 0, 0, 16, 16, 3);
    ASSERT_TRUE(paint(painted).ok);
    // A second Sprite GFX shares the pattern of the first one's layer.
    project.spritesGFX.push_back(SpriteGfx{"Other", {project.spritesGFX[0].layers[0]}});
    // The slot, its pattern and the other picture are all noted before painting, as the first
    // Sprite GFX may move to another slot.
    const int shared = project.spritesGFX[0].layers[0].pattern;
    const SpritePattern sharedBefore = project.patterns[size_t(shared)];
    const Codes otherBefore = composed(1);

    fill(painted, 4, 4, 8, 8, 12);
    const paint_rebuild::Rebuild rebuild = paint(painted);
    ASSERT_TRUE(rebuild.ok);
    EXPECT_EQ(project.patterns[size_t(shared)], sharedBefore);
    EXPECT_EQ(composed(1), otherBefore) << "the other Sprite GFX shows what it showed";
    // Looks at the plan as well as the bank: even writing the shared slot back with equal contents
    // is not allowed.
    for (const auto& [slot, pattern] : rebuild.patterns)
        EXPECT_NE(slot, shared);
}

TEST_F(PaintRebuildTest, EqualPatternsAreSharedAndGivenUpSlotsFreed)
{
    Codes painted = blank();
    fill(painted, 0, 0, 16, 16, 5);
    fill(painted, 32, 0, 16, 16, 5);
    ASSERT_TRUE(paint(painted).ok);
    const std::vector<SpriteLayer>& layers = project.spritesGFX[0].layers;
    ASSERT_EQ(layers.size(), 2u);
    // Two squares of the same shape and colour differ only in position, which the layers hold, so
    // one pattern serves both.
    EXPECT_EQ(layers[0].pattern, layers[1].pattern);

    // Erasing everything leaves one layer of a blank pattern and the pattern blank again.
    const int slot = layers[0].pattern;
    // The slot was copied out first because `layers` refers to the list this call replaces.
    ASSERT_TRUE(paint(blank()).ok);
    ASSERT_EQ(project.spritesGFX[0].layers.size(), 1u);
    EXPECT_EQ(project.patterns[size_t(project.spritesGFX[0].layers[0].pattern)], SpritePattern::blank());
    EXPECT_EQ(project.patterns[size_t(slot)], SpritePattern::blank());
}

struct RefusalCase {
    const char* what;
    void (*draw)(Codes&);
    const char* reason;
};

const RefusalCase refusalCases[] = {
    {"a line that needs nine planes",
     [](Codes& c) {
         // Eight planes from four cells, as in the picture that is accepted; the fifth cell below
         // adds the ninth.
         for (int cell = 0; cell < 4; ++cell) {
             fill(c, cell * 16, 37, 8, 1, 1);
             fill(c, cell * 16 + 8, 37, 8, 1, 2);
         }
         fill(c, 64, 37, 4, 1, 9);
     },
     "line 37: 9 planes needed"},
    {"more than 32 layers",
     [](Codes& c) {
         // 5 * 7 = 35 small squares, 32 pixels apart so that no two share a layer. The square
         // painted at the start makes 36.
         for (int row = 0; row < 5; ++row)
             for (int column = 0; column < 7; ++column)
                 fill(c, column * 32, row * 32, 2, 2, 4);
     },
     "36 layers needed, a Sprite GFX holds at most 32"},  // with the kept square
    {"a code that is no colour", [](Codes& c) { fill(c, 0, 0, 1, 1, 16); }, "colour 16 is not a colour code"},
};

TEST_F(PaintRebuildTest, PicturesTheChipCannotShowAreRefusedWithTheReason)
{
    // The Sprite GFX already has a layer, so a refusal has something it could damage.
    Codes start = blank();
    fill(start, 200, 200, 4, 4, 3);
    ASSERT_TRUE(paint(start).ok);
    for (const RefusalCase& c : refusalCases) {
        SCOPED_TRACE(c.what);
        const std::vector<SpritePattern> patternsBefore = project.patterns;
        const std::vector<SpriteGfx> gfxBefore = project.spritesGFX;
        // Each case begins from the start picture again, so one case's pixels do not add to the
        // next.
        Codes painted = start;
        c.draw(painted);
        const paint_rebuild::Rebuild rebuild = paint_rebuild::planRepaint(project, 0, painted);
        EXPECT_FALSE(rebuild.ok);
        EXPECT_TRUE(mentions(rebuild, c.reason)) << (rebuild.reasons.empty() ? "no reason" : rebuild.reasons.front());
        // A refused plan carries no partial result that could be applied by mistake.
        EXPECT_TRUE(rebuild.layers.empty());
        EXPECT_TRUE(rebuild.patterns.empty());
        EXPECT_EQ(project.patterns, patternsBefore);
        EXPECT_EQ(project.spritesGFX, gfxBefore);
    }
}

TEST_F(PaintRebuildTest, ABankWithoutFreePatternsRefuses)
{
    // Every slot holds a pattern another Sprite GFX uses.
    SpriteGfx other{"Other", {}};
    for (int slot = 0; slot < patternCount; ++slot) {
        // Gives each slot a different pixel, slot 17 for example (1, 1), so that no pattern is
        // blank and no two are equal and could be shared.
        project.patterns[size_t(slot)].setPixel(slot % 16, slot / 16, 1);
        if (slot < maxLayers)
            other.layers.push_back(SpriteLayer{0, 0, slot, true});
    }
    project.spritesGFX.push_back(other);
    SpriteGfx third{"Third", {}};
    // One Sprite GFX holds at most `maxLayers` layers, so a second one uses the remaining slots.
    for (int slot = maxLayers; slot < patternCount; ++slot)
        third.layers.push_back(SpriteLayer{0, 0, slot, true});
    project.spritesGFX.push_back(third);
    Codes painted = blank();
    // The square fits one layer and needs one pattern, hence "1 more" in the reason.
    fill(painted, 0, 0, 3, 3, 7);
    const paint_rebuild::Rebuild rebuild = paint_rebuild::planRepaint(project, 0, painted);
    EXPECT_FALSE(rebuild.ok);
    EXPECT_TRUE(mentions(rebuild, "1 more pattern needed than the bank has free"));
}

// Erasing every pixel leaves one layer of a blank pattern, as every Sprite GFX
// has a layer; with no blank pattern left in the bank the erase is refused.
TEST_F(PaintRebuildTest, ErasingEverythingKeepsOneBlankLayer)
{
    Codes painted = blank();
    fill(painted, 20, 20, 24, 8, 6);
    ASSERT_TRUE(paint(painted).ok);
    // x = 20 to 43 is 24 pixels, more than one 16-pixel layer covers.
    ASSERT_EQ(project.spritesGFX[0].layers.size(), 2u);
    const paint_rebuild::Rebuild erased = paint(blank());
    ASSERT_TRUE(erased.ok);
    ASSERT_EQ(project.spritesGFX[0].layers.size(), 1u);
    const SpriteLayer kept = project.spritesGFX[0].layers[0];
    EXPECT_EQ(project.patterns.at(size_t(kept.pattern)), SpritePattern::blank());
    // Counts the whole bank, so the pattern under the remaining layer is blank as well.
    EXPECT_EQ(std::count(project.patterns.begin(), project.patterns.end(), SpritePattern::blank()), patternCount)
        << "the erased layers' patterns are cleared";

    // Another Sprite GFX shows the painted pattern, and no other pattern is blank.
    for (SpritePattern& pattern : project.patterns) {
        // Makes every slot non-blank. Slots without a layer still hold a drawing and do not count
        // as free.
        pattern.setPixel(1, 1, 1);
        pattern.lineColour[1] = 5;
    }
    project.spritesGFX[0].layers = {SpriteLayer{0, 0, 0}};
    // Sharing pattern 0 keeps it from being cleared for the one layer that has to remain, which
    // closes the last way to get a blank pattern.
    project.spritesGFX.push_back(SpriteGfx{"Other", {SpriteLayer{40, 40, 0}}});
    const std::vector<SpritePattern> bank = project.patterns;
    const paint_rebuild::Rebuild refused = paint_rebuild::planRepaint(project, 0, blank());
    EXPECT_FALSE(refused.ok);
    EXPECT_TRUE(mentions(refused, "keeps at least one layer")) << ::testing::PrintToString(refused.reasons);
    EXPECT_EQ(project.patterns, bank);
}

}  // namespace
