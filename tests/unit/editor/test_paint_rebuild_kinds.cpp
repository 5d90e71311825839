// Painting a whole Sprite GFX in every kind of sprite: 8x8 patterns, sprite
// mode 1 (one single-colour plane per colour of a cell, the layer carrying
// the colour, 4 planes a line) and magnified sprites. Each stroke is rebuilt
// and the result, composed with the chip's rules of the project's kind,
// shows the painted picture; a picture the kind cannot show is refused with
// the reason and nothing changes.
#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "msx/exact_composition.h"
#include "msx/paint_rebuild.h"

namespace {

using Codes = std::vector<int>;

// Sprite space is 256 cells a side, so a Codes picture has 65536 entries and valid coordinates run
// from 0 to 255.
constexpr int space = 256;

// Pictures are stored column by column: x picks a run of 256 entries and y the entry in it, so (1,
// 2) is entry 258. Nothing is range-checked here.
size_t at(int x, int y) { return size_t(x) * space + size_t(y); }

// Colours the cells from (x0, y0) up to but not including x0 + width and y0 + height. There is no
// clipping, so a rectangle must end inside the space: 250 plus 6 reaches cell 255, the last one.
void fill(Codes& codes, int x0, int y0, int width, int height, int code)
{
    for (int x = x0; x < x0 + width; ++x)
        for (int y = y0; y < y0 + height; ++y)
            codes[at(x, y)] = code;
}

// A picture with nothing painted: -1 marks a clear cell, as it does in the composed pictures it is
// compared with.
Codes blank() { return Codes(size_t(space) * space, -1); }

struct Kind {
    const char* name;
    SpriteKind sprites;
};

// In each SpriteKind the values are sprite mode, pattern side and magnification. The tests run
// once for each row, so an expected number that depends on the kind has to be worked out from
// geometry().
const Kind kinds[] = {
    {"mode 2, 8x8", {2, 8, false}},
    {"mode 1, 16x16", {1, 16, false}},
    {"mode 1, 8x8", {1, 8, false}},
    {"mode 2, 16x16 magnified", {2, 16, true}},
    {"mode 1, 8x8 magnified", {1, 8, true}},
};

class PaintRebuildKinds : public ::testing::TestWithParam<Kind> {
protected:
    void SetUp() override
    {
        // The kind has to be set first, because geometry() reads it from the project and the bank
        // is then sized from that geometry.
        project.spriteKind = GetParam().sprites;
        project.patterns.assign(size_t(geometry().patternsPerBank()), SpritePattern::blank());
        // Sprite GFX 0, the one paint() draws into by default, starts without layers.
        project.spritesGFX.push_back(SpriteGfx{"Painted", {}});
    }

    SpriteGeometry geometry() const { return geometryOf(project); }
    bool mode1() const { return geometry().spriteMode == 1; }
    int side() const { return geometry().patternSide; }

    Codes composed(int gfx) const
    {
        Codes codes;
        composeExactCodes(project.spritesGFX[size_t(gfx)], project.patterns, codes, geometry());
        return codes;
    }

    // Plans and applies a stroke; the result must compose exactly to `painted`.
    paint_rebuild::Rebuild paint(const Codes& painted, int gfx = 0)
    {
        // Planning only reads the project. The two calls further down write the new patterns and
        // layers, so a refused plan returns with the project as it was.
        paint_rebuild::Rebuild rebuild = paint_rebuild::planRepaint(project, gfx, painted);
        if (!rebuild.ok)
            return rebuild;
        paint_rebuild::putPatterns(project.patterns, rebuild);
        paint_rebuild::setLayers(project.spritesGFX[size_t(gfx)], rebuild);
        const Codes shown = composed(gfx);
        for (int x = 0; x < space; ++x)
            for (int y = 0; y < space; ++y) {
                // A painted code of 0 or less counts as clear, and the composition reports clear
                // as -1, so both are brought to -1 before they are compared.
                const int wanted = painted[at(x, y)] <= 0 ? -1 : painted[at(x, y)];
                if (shown[at(x, y)] != wanted) {
                    ADD_FAILURE() << "pixel (" << x << ", " << y << ") shows " << shown[at(x, y)] << ", painted "
                                  << wanted;
                    // Stops at the first wrong pixel, as one bad layer could otherwise report
                    // thousands of them.
                    return rebuild;
                }
            }
        return rebuild;
    }

    static std::string reasonsOf(const paint_rebuild::Rebuild& rebuild)
    {
        std::string text;
        for (const std::string& reason : rebuild.reasons)
            text += reason + "\n";
        return text;
    }

    Project project;
};

TEST_P(PaintRebuildKinds, EachStrokeComposesExactlyToThePaintedPicture)
{
    // A stroke edits the picture in place. Its lambdas capture nothing, which is what lets them be
    // held as plain function pointers.
    struct Stroke {
        const char* what;
        void (*draw)(Codes&);
    };
    const Stroke strokes[] = {
        {"a square across cell borders", [](Codes& c) { fill(c, 10, 10, 20, 20, 5); }},
        {"a second colour inside the square", [](Codes& c) { fill(c, 12, 12, 4, 4, 9); }},
        {"four colours on one line of a cell",
         [](Codes& c) {
             for (int code = 1; code <= 4; ++code)
                 fill(c, 100 + code, 60, 1, 3, code);
         }},
        {"a line in the square's colour out of it", [](Codes& c) { fill(c, 0, 20, 32, 1, 5); }},
        {"an eraser stroke through the square", [](Codes& c) { fill(c, 14, 0, 2, 40, -1); }},
        {"at the far corner of sprite space", [](Codes& c) { fill(c, 250, 250, 6, 6, 7); }},
    };
    // The picture is carried from stroke to stroke, so each rebuild starts from the layers the one
    // before left behind.
    Codes painted = blank();
    for (const Stroke& stroke : strokes) {
        SCOPED_TRACE(stroke.what);
        stroke.draw(painted);
        const paint_rebuild::Rebuild rebuild = paint(painted);
        ASSERT_TRUE(rebuild.ok) << reasonsOf(rebuild);
        // Each stroke in the table alters at least one cell, so no plan here may report that
        // nothing changed.
        EXPECT_TRUE(rebuild.changed);
        for (const SpriteLayer& layer : project.spritesGFX[0].layers) {
            EXPECT_LE(layer.x, geometry().maxLayerOffset());
            EXPECT_LE(layer.y, geometry().maxLayerOffset());
            EXPECT_LT(layer.pattern, geometry().patternsPerBank());
        }
    }
}

TEST_P(PaintRebuildKinds, CellsArePatternsOfTheProjectsSideAndModeOnePlanesHoldOneColour)
{
    // One colour over a 20x20 square: a layer per cell it reaches.
    Codes painted = blank();
    fill(painted, 10, 10, 20, 20, 5);
    ASSERT_TRUE(paint(painted).ok);
    // The square covers 10 to 29. With a side of 16 it meets cells 0-15 and 16-31, so 2 by 2; with
    // a side of 8 it meets 8-15, 16-23 and 24-31, so 3 by 3. Magnification does not alter the
    // count.
    const size_t cells = side() == 16 ? 4 : 9;
    EXPECT_EQ(project.spritesGFX[0].layers.size(), cells);

    // Two colours in one cell: in sprite mode 1 a plane for each, the layer carrying its colour.
    Codes two = blank();
    fill(two, 40, 40, 2, 2, 3);
    fill(two, 42, 40, 2, 2, 11);
    // Without this the layers of the square would still be there when the second picture is
    // planned. The bank keeps its patterns.
    project.spritesGFX[0].layers.clear();
    ASSERT_TRUE(paint(two).ok);
    const std::vector<SpriteLayer>& layers = project.spritesGFX[0].layers;
    if (mode1()) {
        ASSERT_EQ(layers.size(), 2u);
        std::vector<int> colours{layers[0].colour, layers[1].colour};
        // The order of the two planes is left open, so the colours are sorted before they are
        // compared.
        std::sort(colours.begin(), colours.end());
        EXPECT_EQ(colours, (std::vector<int>{3, 11}));
        // Each set pixel of a plane must lie on a cell painted in that layer's colour, which rules
        // out a plane that mixes the two colours.
        for (const SpriteLayer& layer : layers) {
            const SpritePattern& pattern = project.patterns[size_t(layer.pattern)];
            for (int x = 0; x < side(); ++x)
                for (int y = 0; y < side(); ++y)
                    if (pattern.pixel(x, y) != 0)
                        EXPECT_EQ(two[at(layer.x + x, layer.y + y)], layer.colour) << x << "," << y;
        }
    }
    // A pattern has 16x16 pixels whatever the kind, and an 8x8 kind uses the top left corner only.
    // With a side of 16 the condition is never met.
    for (const SpriteLayer& layer : layers) {
        const SpritePattern& pattern = project.patterns[size_t(layer.pattern)];
        for (int x = 0; x < 16; ++x)
            for (int y = 0; y < 16; ++y)
                if (x >= side() || y >= side())
                    EXPECT_EQ(pattern.pixel(x, y), 0) << "outside the " << side() << "x" << side() << " corner";
    }
}

// In sprite mode 1 the layer carries the colour, so equal shapes share a
// pattern; in mode 2 the line colours are the pattern's own.
TEST_P(PaintRebuildKinds, EqualShapesInOtherColoursShareAPatternOnlyInModeOne)
{
    Codes painted = blank();
    fill(painted, 0, 0, 4, 4, 6);
    // The squares are 64 cells apart, too far for one pattern of either side, so each needs its
    // own layer.
    fill(painted, 64, 0, 4, 4, 12);
    ASSERT_TRUE(paint(painted).ok);
    const std::vector<SpriteLayer>& layers = project.spritesGFX[0].layers;
    ASSERT_EQ(layers.size(), 2u);
    // Comparing with mode1() tests both directions: the patterns must be shared in mode 1 and must
    // differ in mode 2.
    EXPECT_EQ(layers[0].pattern == layers[1].pattern, mode1());
}

TEST_P(PaintRebuildKinds, AStrokeFarFromTheOtherLayersKeepsThem)
{
    Codes painted = blank();
    fill(painted, 0, 0, 4, 4, 4);
    fill(painted, 128, 128, 4, 4, 8);
    ASSERT_TRUE(paint(painted).ok);
    // A copy, because the next paint() replaces the layers.
    const std::vector<SpriteLayer> first = project.spritesGFX[0].layers;
    // The new colour lies wholly inside the second square, so the layer of the first square at (0,
    // 0) has no reason to change and must come back equal at the front.
    fill(painted, 129, 129, 2, 2, 2);
    const paint_rebuild::Rebuild rebuild = paint(painted);
    ASSERT_TRUE(rebuild.ok) << reasonsOf(rebuild);
    EXPECT_FALSE(rebuild.whole);
    ASSERT_GE(rebuild.keptLayers, 1);
    EXPECT_EQ(project.spritesGFX[0].layers.front(), first.front());
}

TEST_P(PaintRebuildKinds, ALineThePlanesCannotShowIsRefusedAndNothingChanges)
{
    Codes start = blank();
    fill(start, 200, 200, 4, 4, 3);
    ASSERT_TRUE(paint(start).ok);
    const int limit = geometry().planesPerLine;
    // The counts are one above the limit: 5 against 4 in sprite mode 1, 9 against 8 in mode 2.
    const std::string tooMany = mode1() ? "line 37: 5 sprites needed, sprite mode 1 shows 4 on a line"
                                        : "line 37: 9 planes needed, the chip shows 8";
    struct Refusal {
        const char* what;
        bool mode1Only;
        Codes painted;
        // A part of the expected message; it is searched for in all the reasons joined together.
        std::string reason;
    };
    std::vector<Refusal> refusals;
    Codes apart = start;
    // The loop includes the limit itself, so it makes limit + 1 marks: in mode 2 nine of them, at
    // columns 0, 16 and on to 128. Two neighbours span 18 cells, more than one pattern can hold.
    for (int n = 0; n <= limit; ++n)
        fill(apart, n * 16, 37, 2, 1, 3);
    refusals.push_back({"one plane more than a line shows, cells apart", false, apart, tooMany});
    Codes oneCell = start;
    // Codes 1 to 5 stand side by side at columns 100 to 104. Five colours need five planes only in
    // sprite mode 1, so mode 2 skips this case.
    for (int code = 1; code <= 5; ++code)
        fill(oneCell, 99 + code, 60, 1, 1, code);
    refusals.push_back({"five colours in one cell", true, oneCell, "line 60: 5 sprites needed"});
    Codes layers = start;
    // This makes 35 separate blocks, with the start square as one more. A line meets 7 of them,
    // which fits the 8 planes of mode 2, so there the layer count alone is at fault. In mode 1 the
    // line limit is passed too, and the layer reason must still be listed.
    for (int row = 0; row < 5; ++row)
        for (int column = 0; column < 7; ++column)
            fill(layers, column * 32, row * 32 + 1, 2, 2, 4);
    refusals.push_back({"more layers than a Sprite GFX holds", false, layers, "layers needed, a Sprite GFX holds"});

    for (const Refusal& refusal : refusals) {
        if (refusal.mode1Only && !mode1())
            continue;
        SCOPED_TRACE(refusal.what);
        const std::vector<SpritePattern> patternsBefore = project.patterns;
        const std::vector<SpriteGfx> gfxBefore = project.spritesGFX;
        const paint_rebuild::Rebuild rebuild = paint_rebuild::planRepaint(project, 0, refusal.painted);
        EXPECT_FALSE(rebuild.ok);
        EXPECT_NE(reasonsOf(rebuild).find(refusal.reason), std::string::npos) << reasonsOf(rebuild);
        // A refused plan carries nothing that could be applied by mistake.
        EXPECT_TRUE(rebuild.layers.empty());
        EXPECT_TRUE(rebuild.patterns.empty());
        EXPECT_EQ(project.patterns, patternsBefore);
        EXPECT_EQ(project.spritesGFX, gfxBefore);
    }
}

TEST_P(PaintRebuildKinds, TheWholeBankOfTheKindTakesNewPatterns)
{
    // Other Sprite GFX hold every pattern of a 16x16 bank.
    for (int slot = 0; slot < 64; ++slot) {
        // Gives each slot a different single pixel, slot 10 at (2, 1) for example, so no two
        // patterns are equal. The pixels stay within the 8x8 corner, which makes them valid in
        // each kind.
        project.patterns[size_t(slot)].setPixel(slot % 8, slot / 8, 1);
        // Starts another Sprite GFX at slots 0 and 32, so each of the two holds 32 layers.
        if (slot % 32 == 0)
            project.spritesGFX.push_back(SpriteGfx{"Other", {}});
        project.spritesGFX.back().layers.push_back(SpriteLayer{0, 0, slot, true});
    }
    Codes painted = blank();
    fill(painted, 20, 20, 3, 3, 7);
    const paint_rebuild::Rebuild rebuild = paint_rebuild::planRepaint(project, 0, painted);
    // With 64 patterns in the bank all are in use by the other Sprite GFX, so even one small
    // square has to be refused.
    if (geometry().patternsPerBank() == 64) {
        EXPECT_FALSE(rebuild.ok);
        EXPECT_NE(reasonsOf(rebuild).find("more pattern needed than the bank has free"), std::string::npos);
        return;
    }
    ASSERT_TRUE(rebuild.ok) << reasonsOf(rebuild);
    ASSERT_FALSE(rebuild.patterns.empty());
    // The first 64 slots are taken, so a new pattern may only go to a later one.
    EXPECT_GE(rebuild.patterns.front().first, 64);
    // The plan above was never applied, so paint() plans again from the same project and checks
    // the composed result.
    ASSERT_TRUE(paint(painted).ok);
}

INSTANTIATE_TEST_SUITE_P(EveryKind, PaintRebuildKinds, ::testing::ValuesIn(kinds),
                         [](const ::testing::TestParamInfo<Kind>& info) {
                             // Test names may hold only letters, digits and underscores, so "mode
                             // 2, 8x8" becomes mode_2__8x8. The names must stay distinct after
                             // this change.
                             std::string name = info.param.name;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

}  // namespace
