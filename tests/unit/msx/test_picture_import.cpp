// The import's planning without the chip's composition: colours, frames,
// cells, limits and their reasons, the bank. The composed results are checked
// in test_picture_import_exact.cpp.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "msx/picture_import.h"
#include "unit/msx/picture_import_fixture.h"

namespace {

using namespace picture_import;
using import_fixture::distinct;
using import_fixture::drawn;
using import_fixture::withPalette;

// Ends each entry with a newline, the last one included, so a failed expectation prints the
// reasons or notes one per line. The preview test compares this text as a whole and therefore also
// pins the order of the lines.
std::string joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

// Compares whole lines, at whatever place they stand in the list. A test using it pins the exact
// wording of one reason or note but leaves the order and the other lines open.
bool listed(const std::vector<std::string>& lines, const std::string& line)
{
    for (const std::string& candidate : lines)
        if (candidate == line)
            return true;
    return false;
}

// `count` copies of `row`.
std::vector<std::string> rows(int count, const std::string& row) { return std::vector<std::string>(size_t(count), row); }

TEST(PictureImport, TransparentPixels)
{
    struct Case {
        uint8_t rgba[4];
        bool transparent;
    };
    // Two separate rules meet here. Alpha below 128 is transparent whatever the colour, and exact
    // magenta (255, 0, 255) is transparent even at full alpha. One step off in red or blue makes
    // magenta an ordinary opaque colour again.
    const Case cases[] = {
        {{10, 20, 30, 0}, true},      {{10, 20, 30, 127}, true},  {{10, 20, 30, 128}, false},
        {{255, 0, 255, 255}, true},   {{255, 0, 254, 255}, false}, {{254, 0, 255, 255}, false},
        {{255, 0, 255, 128}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isTransparent(c.rgba), c.transparent)
            << int(c.rgba[0]) << "," << int(c.rgba[1]) << "," << int(c.rgba[2]) << "," << int(c.rgba[3]);
}

TEST(PictureImport, ColoursMatchWithinEightOfTheDisplayedLevel)
{
    const Palette palette = import_fixture::distinctPalette();
    // Code 9 is levels (6, 2, 1): displayed (218, 72, 36).
    struct Case {
        uint8_t red, green, blue;
        int code;  // -1: no match
    };
    // The limit is per channel and inclusive, not a summed distance: (226, 64, 44) is 8 off in all
    // three channels at once and still matches. The last three cases each push a single channel to
    // 9 and must fail, for example 227 - 218 = 9 in red.
    const Case cases[] = {
        {218, 72, 36, 9}, {226, 64, 44, 9}, {210, 80, 28, 9}, {227, 72, 36, -1}, {218, 63, 36, -1}, {218, 72, 45, -1},
    };
    for (const Case& c : cases) {
        Picture picture = Picture::blank(1, 1);
        picture.setPixel(0, 0, c.red, c.green, c.blue);
        const ColourMatch match = matchColours(picture, palette, false);
        EXPECT_EQ(match.grid.at(0, 0), c.code) << int(c.red) << "," << int(c.green) << "," << int(c.blue);
        // A pixel without a code must come with a reason and a matched one must leave none, so the
        // grid and the reasons cannot disagree.
        EXPECT_EQ(match.reasons.empty(), c.code >= 0);
    }
}

// Palette entry 0 is left out of the search in both modes. An exact black is refused in strict
// mode, and in approximate mode it goes to the nearest of the codes from 1 up.
TEST(PictureImport, CodeZeroIsNeverMatched)
{
    // Black is colour 0 of the distinct palette; colour 0 is transparent on the chip.
    Picture picture = Picture::blank(2, 1);
    picture.setPixel(0, 0, 0, 0, 0);
    picture.setPixel(1, 0, 255, 0, 0);
    const ColourMatch match = matchColours(picture, import_fixture::distinctPalette(), false);
    EXPECT_EQ(match.grid.at(0, 0), -1);
    EXPECT_EQ(match.grid.at(1, 0), 1);
    ASSERT_FALSE(match.reasons.empty());
    // Searching backwards from position 0 with a result of 0 is a "starts with" test. It pins the
    // colour, its first place and the singular "1 pixel", and leaves the rest of the sentence
    // free.
    EXPECT_EQ(match.reasons[0].rfind("colour (0, 0, 0) at (0, 0), 1 pixel:", 0), 0u) << joined(match.reasons);

    const ColourMatch near = matchColours(picture, import_fixture::distinctPalette(), true);
    EXPECT_TRUE(near.reasons.empty());
    EXPECT_GE(near.grid.at(0, 0), 1);
    // The red pixel matches code 1 exactly and does not count as moved; the count covers just the
    // black one.
    EXPECT_EQ(near.movedPixels, 1);
}

TEST(PictureImport, OffPaletteRefusedOrApproximatedWithTheCount)
{
    Project project;
    import_fixture::makeProject(project);
    // A 4x4 picture whose digits are palette codes. The three changed pixels stay in the columns
    // of the code they are near, so after approximation each line is back to 1, 1, 2, 2.
    Picture picture = drawn(rows(4, "1122"));
    picture.setPixel(0, 0, 200, 10, 10);  // near red (code 1)
    picture.setPixel(1, 0, 200, 10, 10);
    picture.setPixel(2, 1, 10, 200, 20);  // near green (code 2)

    const Plan refused = planImport(project, picture, withPalette(distinct));
    ASSERT_FALSE(refused.ok);
    // A refused plan carries no Sprite GFX, so nothing half made can be applied from it.
    EXPECT_TRUE(refused.gfx.empty());
    // Equal off-palette pixels share one reason, placed at the first of them: two pixels of (200,
    // 10, 10) give one line. The total below adds the near green one, 2 + 1 = 3.
    EXPECT_TRUE(listed(refused.reasons, "colour (200, 10, 10) at (0, 0), 2 pixels: no colour of palette \"Distinct\" "
                                        "is within 8 in every channel"))
        << joined(refused.reasons);
    EXPECT_TRUE(listed(refused.reasons, "3 pixels are off the palette; the approximate option takes each to the "
                                        "nearest colour"))
        << joined(refused.reasons);

    Options approximate = withPalette(distinct);
    approximate.approximate = true;
    const Plan plan = planImport(project, picture, approximate);
    ASSERT_TRUE(plan.ok) << joined(plan.reasons);
    EXPECT_EQ(plan.movedPixels, 3);
    EXPECT_TRUE(listed(plan.notes, "3 pixels moved to the nearest palette colour")) << joined(plan.notes);
    // Every line holds codes 1 and 2 only: two plain planes.
    ASSERT_EQ(plan.gfx.size(), 1u);
    // Neither 1 nor 2 can be made by OR-ing the other, so each needs a plane of its own. The
    // picture fits in one 16x16 cell, which makes the layers exactly those two planes.
    EXPECT_EQ(plan.gfx[0].layers.size(), 2u);
}

TEST(PictureImport, FramesOfASheet)
{
    struct Case {
        int width, height, frameWidth, frameHeight;
        int frames;  // -1: refused
        const char* reason;
    };
    // A frame size of 0x0 takes the whole picture as one frame, which must then fit in 256x256
    // itself. With a frame size given, the sheet may be larger than that: 2560x2560 gives 10 x 10
    // = 100 frames. The 514x10 case divides evenly and is still refused, because the frame itself
    // is too wide.
    const Case cases[] = {
        {256, 256, 0, 0, 1, ""},
        {257, 10, 0, 0, -1, "the picture is 257x10; sprite space is 256x256 (give a frame size for a sheet)"},
        {64, 32, 32, 32, 2, ""},
        {65, 32, 32, 32, -1, "the picture's 65x32 is not a whole number of 32x32 frames"},
        {514, 10, 257, 10, -1, "a frame of 257x10 does not fit in sprite space (1x1 to 256x256)"},
        {2560, 2560, 256, 256, 100, ""},
        {2570, 10, 10, 10, 257, ""},  // empty frames are cut too; only the filled ones count toward the limits
        {10001, 1, 1, 1, -1, "the sheet holds 10001 frames of 1x1; a sheet is cut into at most 10000"},
    };
    for (const Case& c : cases) {
        std::vector<Frame> frames;
        std::string reason;
        const bool ok = cutFrames(c.width, c.height, c.frameWidth, c.frameHeight, frames, reason);
        EXPECT_EQ(ok, c.frames >= 0) << c.width << "x" << c.height;
        // The frame list is checked on success and the reason on refusal; what the other output
        // holds in each case is left open.
        if (ok)
            EXPECT_EQ(int(frames.size()), c.frames);
        else
            EXPECT_EQ(reason, c.reason);
    }
    std::vector<Frame> frames;
    std::string reason;
    // 48x32 in 16x16 frames is three columns by two rows, so index 3 is the first frame of the
    // second row.
    ASSERT_TRUE(cutFrames(48, 32, 16, 16, frames, reason));
    ASSERT_EQ(frames.size(), 6u);
    EXPECT_EQ(frames[1].x, 16);  // left to right first, then top to bottom
    EXPECT_EQ(frames[1].y, 0);
    EXPECT_EQ(frames[3].x, 0);
    EXPECT_EQ(frames[3].y, 16);
}

// The grid of 16x16 cells is anchored at the smallest opaque x and y, not at the picture's corner.
// This keeps the empty margin from costing layers.
TEST(PictureImport, CellsStartAtTheTopLeftOfTheOpaquePixels)
{
    Project project;
    import_fixture::makeProject(project);
    // Opaque from (5, 3) to (25, 20): cells at x 5 and 21, y 3 and 19.
    Picture picture = Picture::blank(40, 30);
    import_fixture::paintCode(picture, 5, 3, import_fixture::distinctPalette(), 7);
    import_fixture::paintCode(picture, 25, 20, import_fixture::distinctPalette(), 7);
    const Plan plan = planImport(project, picture, withPalette(distinct));
    ASSERT_TRUE(plan.ok) << joined(plan.reasons);
    // The grid has four cells, but those at (21, 3) and (5, 19) hold no opaque pixel and make no
    // layer.
    ASSERT_EQ(plan.gfx[0].layers.size(), 2u);
    const SpriteLayer& first = plan.gfx[0].layers[0];
    const SpriteLayer& second = plan.gfx[0].layers[1];
    EXPECT_EQ(first.x, 5);
    EXPECT_EQ(first.y, 3);
    EXPECT_EQ(second.x, 21);
    EXPECT_EQ(second.y, 19);
    EXPECT_EQ(import_fixture::patternOf(plan, project, first.pattern).pixel(0, 0), 1);
    // Pattern pixels count from the layer's corner: 25 - 21 = 4 and 20 - 19 = 1.
    EXPECT_EQ(import_fixture::patternOf(plan, project, second.pattern).pixel(4, 1), 1);
}

TEST(PictureImport, OnePixelPicture)
{
    Project project;
    import_fixture::makeProject(project);
    const Plan plan = planImport(project, drawn({"c"}), withPalette(distinct));
    ASSERT_TRUE(plan.ok) << joined(plan.reasons);
    ASSERT_EQ(plan.gfx.size(), 1u);
    ASSERT_EQ(plan.gfx[0].layers.size(), 1u);
    const SpriteLayer& layer = plan.gfx[0].layers[0];
    EXPECT_EQ(layer.x, 0);
    EXPECT_EQ(layer.y, 0);
    const SpritePattern& pattern = import_fixture::patternOf(plan, project, layer.pattern);
    EXPECT_EQ(pattern.pixel(0, 0), 1);
    // The digit is hexadecimal, so "c" is code 12. The colour belongs to the pattern's line, while
    // the pixel itself is just 0 or 1.
    EXPECT_EQ(pattern.lineColour[0], 12);
    EXPECT_FALSE(pattern.lineOr[0]);
    // Exactly one pixel is set in the entire pattern, so nothing outside the 1x1 picture was
    // filled in.
    EXPECT_EQ(std::count(pattern.pixels.begin(), pattern.pixels.end(), 1), 1);
}

TEST(PictureImport, CellsPastTheLastLayerPositionMoveBack)
{
    Project project;
    import_fixture::makeProject(project);
    // Opaque from (10, 10) to (255, 255): the last cell column starts at 250
    // and the last cell row at 250; their layers sit at 240.
    Picture picture = Picture::blank(256, 256);
    import_fixture::paintCode(picture, 10, 10, import_fixture::distinctPalette(), 3);
    import_fixture::paintCode(picture, 255, 255, import_fixture::distinctPalette(), 5);
    const Plan plan = planImport(project, picture, withPalette(distinct));
    ASSERT_TRUE(plan.ok) << joined(plan.reasons);
    ASSERT_EQ(plan.gfx[0].layers.size(), 2u);
    const SpriteLayer& last = plan.gfx[0].layers[1];
    // A 16-pixel pattern at 240 ends on 255, the last column of sprite space. The cell would start
    // at 10 + 15 x 16 = 250 and run to 265, so the layer moves back and the pixel shifts inside
    // its pattern, from 255 - 250 = 5 to 255 - 240 = 15.
    EXPECT_EQ(last.x, 240);
    EXPECT_EQ(last.y, 240);
    EXPECT_EQ(import_fixture::patternOf(plan, project, last.pattern).pixel(15, 15), 1);
}

TEST(PictureImport, NinePlanesOnALineAreRefusedWithTheReason)
{
    Project project;
    import_fixture::makeProject(project);
    // Three cells side by side whose line 5 holds 2, 5 and 9: three planes
    // each, nine on lines 0-15.
    std::vector<std::string> picture = rows(16, std::string(48, '7'));
    for (int cell = 0; cell < 3; ++cell)
        picture[5].replace(size_t(cell * 16), 3, "259");
    const Plan plan = planImport(project, drawn(picture), withPalette(distinct));
    ASSERT_FALSE(plan.ok);
    EXPECT_TRUE(listed(plan.reasons, "lines 0-15: 9 planes on a line from 3 cells side by side, the chip shows 8"))
        << joined(plan.reasons);
    // Besides the range of lines, the refusal names the line and cell that cause it. The middle
    // cell is the one checked here.
    EXPECT_TRUE(listed(plan.reasons, "line 5, columns 16-31: colours 2, 5, 7, 9 need 3 planes, 9 planes on the line"))
        << joined(plan.reasons);
    EXPECT_TRUE(plan.gfx.empty());
    EXPECT_TRUE(plan.newPatterns.empty());

    // Eight fit: the third cell with two planes.
    picture[5].replace(32, 3, "777");
    picture[6].replace(32, 2, "27");
    const Plan fits = planImport(project, drawn(picture), withPalette(distinct));
    ASSERT_TRUE(fits.ok) << joined(fits.reasons);
    EXPECT_EQ(fits.made[0].layers, 8);
}

TEST(PictureImport, FourColoursThatDoNotOrNeedFourPlanes)
{
    Project project;
    import_fixture::makeProject(project);
    // 1, 2, 4 and 8 on one line of the first cell; the cell beside it stays
    // at one plane, so the line holds five.
    std::vector<std::string> picture = rows(16, std::string(32, '3'));
    // None of 1, 2, 4 and 8 is an OR of the others, so the cell cannot do with fewer than four
    // planes. The 3s around them cost nothing more, since 3 is 1 | 2.
    picture[9].replace(0, 4, "1248");
    const Plan plan = planImport(project, drawn(picture), withPalette(distinct));
    ASSERT_TRUE(plan.ok) << joined(plan.reasons);
    ASSERT_EQ(plan.gfx[0].layers.size(), 5u);
    // Layers are grouped by cell, left cell first: its four planes share x 0, and the single plane
    // of the cell beside it follows at 16.
    for (int layer = 0; layer < 4; ++layer)
        EXPECT_EQ(plan.gfx[0].layers[size_t(layer)].x, 0);
    EXPECT_EQ(plan.gfx[0].layers[4].x, 16);
}

TEST(PictureImport, MoreThan32LayersAreRefused)
{
    Project project;
    import_fixture::makeProject(project);
    // 33 one-plane cells: 8 per cell row (the most a line shows), 5 rows.
    Picture picture = Picture::blank(128, 80);
    // Cell 32 is the 33rd and lands alone at (0, 64). The cells hold the same single pixel in the
    // same colour, so they can share a pattern and neither the bank nor the planes on a line
    // interfere with the layer limit.
    for (int cell = 0; cell < 33; ++cell)
        import_fixture::paintCode(picture, (cell % 8) * 16, (cell / 8) * 16, import_fixture::distinctPalette(), 4);
    const Plan plan = planImport(project, picture, withPalette(distinct));
    ASSERT_FALSE(plan.ok);
    EXPECT_TRUE(listed(plan.reasons, "33 layers needed (33 cells), a Sprite GFX holds at most 32")) << joined(plan.reasons);

    // Alpha 0 clears the pixel of that last cell. The cell then needs no layer, and 32 is still
    // accepted.
    picture.setPixel(0, 64, 0, 0, 0, 0);  // 32 cells
    EXPECT_TRUE(planImport(project, picture, withPalette(distinct)).ok);
}

// A sheet of 128x64 frames whose every cell holds one pixel at a place of its
// own: `cells` distinct patterns in all.
Picture distinctCells(int frames, int cells)
{
    // The caller must give enough frames, 32 cells to each, or the painting runs past the sheet. A
    // frame is 8 x 4 cells of one plane, which just meets both the 8 planes on a line and the 32
    // layers, so the bank is the first limit passed.
    Picture picture = Picture::blank(128 * frames, 64);
    for (int n = 0; n < cells; ++n) {
        const int frame = n / 32;
        const int cell = n % 32;
        const int x = frame * 128 + (cell % 8) * 16;
        const int y = (cell / 8) * 16;
        // This pixel also anchors the grid, because cells are cut from the first opaque pixel of
        // the frame. Without it the cells would shift.
        import_fixture::paintCode(picture, x, y, import_fixture::distinctPalette(), 6);  // the cell's top left
        // The second pixel tells the cells apart. It starts one line down, so it never covers the
        // first, and its place is unique while n stays below 240. For n = 17 the cell is at (16,
        // 32) and the pixel at (17, 34).
        import_fixture::paintCode(picture, x + n % 16, y + 1 + n / 16, import_fixture::distinctPalette(), 6);
    }
    return picture;
}

TEST(PictureImport, SixtyFivePatternsAreRefused)
{
    Project project;
    import_fixture::makeProject(project);
    Options sheet = withPalette(distinct);
    sheet.frameWidth = 128;
    sheet.frameHeight = 64;
    // 65 cells are 32 + 32 + 1. The first two frames use up the 64 blank patterns and the third
    // needs one more, hence "frames 1-2 fit".
    const Plan plan = planImport(project, distinctCells(3, 65), sheet);
    ASSERT_FALSE(plan.ok);
    EXPECT_TRUE(listed(plan.reasons, "needs 65 new patterns, 64 blank in the bank of 64 (1 too many); frames 1-2 fit"))
        << joined(plan.reasons);

    // Exactly 64 distinct patterns are accepted and leave none blank.
    const Plan full = planImport(project, distinctCells(2, 64), sheet);
    ASSERT_TRUE(full.ok) << joined(full.reasons);
    EXPECT_EQ(full.newPatterns.size(), 64u);
    EXPECT_EQ(full.freePatternsLeft, 0);
}

TEST(PictureImport, NewPatternsGoIntoBlankSlotsAndEqualOnesAreShared)
{
    Project project;
    import_fixture::makeProject(project);
    // Slot 0 holds pixels, slot 1 is empty but used by a Sprite GFX: neither is blank.
    project.patterns[0].setPixel(3, 3, 1);
    project.spritesGFX.push_back({"Uses 1", {{0, 0, 1, true}}});
    const Picture picture = drawn(rows(15, "aaaa"));
    Plan plan = planImport(project, picture, withPalette(distinct));
    ASSERT_TRUE(plan.ok) << joined(plan.reasons);
    ASSERT_EQ(plan.newPatterns.size(), 1u);
    EXPECT_EQ(plan.newPatterns[0].first, 2);
    EXPECT_EQ(plan.firstGfx, 1);
    // 64 patterns less the two that are taken and the new one leave 61.
    EXPECT_EQ(plan.freePatternsLeft, 61);

    import_fixture::applyThroughDocument(project, plan);
    EXPECT_TRUE(project.unsaved);
    ASSERT_EQ(project.spritesGFX.size(), 2u);
    EXPECT_EQ(project.spritesGFX[1].name, "Pic");
    EXPECT_EQ(project.spritesGFX[1].layers[0].pattern, 2);
    EXPECT_EQ(project.patterns[2].lineColour[0], 10);

    // The same picture again takes the pattern already in the bank, even when
    // that pattern's empty lines have another colour.
    project.patterns[2].lineColour[15] = 3;
    const Plan again = planImport(project, picture, withPalette(distinct));
    ASSERT_TRUE(again.ok);
    EXPECT_TRUE(again.newPatterns.empty());
    EXPECT_EQ(again.gfx[0].layers[0].pattern, 2);
    // Reused patterns count as used, although none is new.
    EXPECT_EQ(again.patternsUsed, 1);
}

TEST(PictureImport, SheetsShareRepeatedFramesAndListTheirFrames)
{
    Project project;
    import_fixture::makeProject(project);
    // Frames 1 and 3 alike, 2 and 4 alike, 5 transparent.
    const std::string a = "11..", b = "..22", none = "....";
    const Picture sheet = drawn(rows(4, a + b + a + b + none));
    Options options = withPalette(distinct);
    options.frameWidth = 4;
    options.frameHeight = 4;
    options.name = "Walk";
    const Plan plan = planImport(project, sheet, options);
    ASSERT_TRUE(plan.ok) << joined(plan.reasons);
    ASSERT_EQ(plan.gfx.size(), 4u);
    EXPECT_EQ(plan.newPatterns.size(), 2u);
    // Layer positions count from the frame's own corner, not the sheet's. Equal frames at
    // different places therefore get equal layers, pattern numbers included.
    EXPECT_EQ(plan.gfx[0].layers, plan.gfx[2].layers);
    EXPECT_EQ(plan.gfx[1].layers, plan.gfx[3].layers);
    // Both frames are a block of 2x4 pixels at the top left of their pattern and differ only in
    // line colour. Colour is part of a pattern, so they cannot share one.
    EXPECT_NE(plan.gfx[0].layers[0].pattern, plan.gfx[1].layers[0].pattern);
    EXPECT_EQ(plan.gfx[3].name, "Walk 4");
    EXPECT_TRUE(listed(plan.notes, "frame 5 is transparent and left out")) << joined(plan.notes);
    // Each frame at its own sprite-space place: frame pixel (x, y) is (x, y).
    EXPECT_EQ(plan.gfx[1].layers[0].x, 2);
    ASSERT_EQ(plan.frames.size(), 4u);
    for (size_t i = 0; i < plan.frames.size(); ++i) {
        // The transparent frame has no entry, so the list has as many entries as there are Sprite
        // GFX and counts through them in order.
        EXPECT_EQ(plan.frames[i].gfx, int(i));
        EXPECT_EQ(plan.frames[i].ticks, 4);
    }
    EXPECT_EQ(import_fixture::applyThroughDocument(project, plan).size(), 4u);
    EXPECT_EQ(project.spritesGFX.size(), 4u);
}

TEST(PictureImport, NamesFitTheNameField)
{
    Project project;
    import_fixture::makeProject(project);
    Options options = withPalette(distinct);
    options.frameWidth = 1;
    options.frameHeight = 1;
    options.name = "Caf\xC3\xA9 hero walking";
    const Plan plan = planImport(project, drawn({std::string(12, '5')}), options);
    ASSERT_TRUE(plan.ok) << joined(plan.reasons);
    // The limit is 14 bytes, not characters, and the e-acute takes two. The number is kept whole
    // and the name gives way: 12 bytes of name and 2 for " 1" fill the field.
    EXPECT_EQ(plan.gfx[0].name, "Caf\xC3\xA9 hero w 1");
    EXPECT_EQ(plan.gfx[11].name, "Caf\xC3\xA9 hero 12");   // 13 bytes: no space before the number
    options.name = "Caf\xC3\xA9 hero wa";                   // a cut would fall inside the e-acute
    // Without a frame size the picture makes a single Sprite GFX, and its name gets no number.
    options.frameWidth = options.frameHeight = 0;
    EXPECT_EQ(planImport(project, drawn({"5"}), options).gfx[0].name, "Caf\xC3\xA9 hero wa");
    // 13 letters and a two-byte character are 15 bytes. Cutting at 14 would leave half of the
    // character, so it is dropped whole and 13 bytes remain.
    options.name = "abcdefghijklm\xC3\xA9";
    EXPECT_EQ(planImport(project, drawn({"5"}), options).gfx[0].name, "abcdefghijklm");
}

TEST(PictureImport, RefusedWhenTheProjectIsFullOrThePictureEmpty)
{
    Project project;
    import_fixture::makeProject(project);
    // 99 Sprite GFX leave room for one more, so the two 1x1 frames of "55" are one too many.
    for (int i = 0; i < 99; ++i)
        project.spritesGFX.push_back({"G", {{0, 0, 0, true}}});
    Options sheet = withPalette(distinct);
    sheet.frameWidth = 1;
    sheet.frameHeight = 1;
    const Plan full = planImport(project, drawn({"55"}), sheet);
    ASSERT_FALSE(full.ok);
    EXPECT_TRUE(listed(full.reasons, "needs 2 Sprite GFX, the project has room for 1 (1 too many); frame 1 fits"))
        << joined(full.reasons);
    // The second frame is transparent and makes no Sprite GFX, so the same sheet size now fits in
    // the one free place.
    EXPECT_TRUE(planImport(project, drawn({"5."}), sheet).ok);

    const Plan empty = planImport(project, drawn({"..", ".."}), withPalette(distinct));
    ASSERT_FALSE(empty.ok);
    EXPECT_TRUE(listed(empty.reasons, "the picture has no opaque pixel"));
    // The count in the reason leaves out palette entry 0: the list has five entries, numbered 0 to
    // 4, and the message says 4.
    const Plan noPalette = planImport(project, drawn({"5"}), withPalette(9));
    ASSERT_FALSE(noPalette.ok);
    EXPECT_TRUE(listed(noPalette.reasons, "the project has 4 palettes; there is no palette 9"))
        << joined(noPalette.reasons);
}

TEST(PictureImport, SummarySaysWhatItMakes)
{
    Project project;
    import_fixture::makeProject(project);
    // Two cells of one plane each. They have the same shape but different line colours, so they
    // take two patterns and leave 64 - 2 = 62.
    const Plan plan = planImport(project, drawn(rows(16, std::string(16, '1') + std::string(16, '3'))),
                                 withPalette(distinct));
    ASSERT_TRUE(plan.ok);
    EXPECT_EQ(planSummary(plan), "1 Sprite GFX, 2 layers, 2 patterns used (2 new), 62 blank patterns left");
}

}  // namespace

namespace {

TEST(PictureImport, PreviewSaysWhatItMakesOrWhyNot)
{
    Project project;
    import_fixture::makeProject(project);
    Options sheet = withPalette(distinct);
    sheet.frameWidth = 4;
    sheet.frameHeight = 4;
    sheet.name = "Run";
    // Three 4x4 frames. "1234" takes three planes, since 3 is 1 | 2 and 4 stands alone, and "11.."
    // takes one: 3 + 1 + 3 = 7 layers. The third frame reuses the first one's patterns, which
    // leaves 3 + 1 = 4 new ones.
    Picture picture = drawn(rows(4, "1234" "11.." "1234"));
    // Near red, so it moves to code 1, the code it replaces. Frame 1 thus stays equal to frame 3
    // and the sharing holds.
    picture.setPixel(0, 0, 240, 20, 20);
    sheet.approximate = true;
    const std::vector<std::string> made = planPreview(planImport(project, picture, sheet), project);
    EXPECT_EQ(joined(made), "Makes 3 Sprite GFX \"Run 1\" to \"Run 3\", 7 layers\n"
                            "Patterns: 4 used, 4 new, 60 blank left\n"
                            "Palette: 4 \"Distinct\"\n"
                            "1 pixel moved to the nearest palette colour\n");

    std::vector<std::string> nine = rows(16, std::string(48, '7'));
    for (int cell = 0; cell < 3; ++cell)
        nine[5].replace(size_t(cell * 16), 3, "259");
    const std::vector<std::string> refused = planPreview(planImport(project, drawn(nine), withPalette(distinct)), project);
    ASSERT_GE(refused.size(), 2u);
    // A refused plan gives this heading first and then its reasons, indented by two spaces.
    EXPECT_EQ(refused[0], "Cannot import:");
    EXPECT_EQ(refused[1], "  lines 0-15: 9 planes on a line from 3 cells side by side, the chip shows 8");

    // Long lists are cut, saying how many lines were left out.
    Picture many = Picture::blank(40, 1);
    // Green and blue at 100 are 9 from the nearest level, 109, so none of the 40 colours can
    // match, whatever its red.
    for (int x = 0; x < 40; ++x)
        many.setPixel(x, 0, uint8_t(100 + x), 100, 100);
    const std::vector<std::string> cut = planPreview(planImport(project, many, withPalette(distinct)), project, 6);
    ASSERT_EQ(cut.size(), 6u);
    // The limit of 6 includes the heading and this closing line. Five lines shown and 6 left out
    // make 11, far fewer than the 40 colours, so the list of reasons is already shortened before
    // the preview cuts it.
    EXPECT_EQ(cut[5], "  ... and 6 more");
}

// Applying through the document must give the same result as calling the three functions on the
// separate lists. One plan serves both projects because they start out equal and it is made before
// either changes.
TEST(PictureImport, TheThreePartsOfApplyMakeTheSameProject)
{
    Project whole;
    Project parts;
    import_fixture::makeProject(whole);
    import_fixture::makeProject(parts);
    Options options;
    options.newPalette = true;
    options.name = "N";
    const Picture picture = drawn(rows(5, "123..9"));
    const Plan plan = planImport(whole, picture, options);
    ASSERT_TRUE(plan.ok) << joined(plan.reasons);
    import_fixture::applyThroughDocument(whole, plan);
    addImportedPalette(parts.palettes, plan);
    putImportedPatterns(parts.patterns, plan);
    addImportedGfx(parts.spritesGFX, plan);
    // Five palettes from the fixture and the new one. For palettes just the number is compared,
    // for patterns and Sprite GFX the full contents.
    EXPECT_EQ(parts.palettes.size(), 6u);
    EXPECT_TRUE(parts.patterns == whole.patterns);
    EXPECT_EQ(parts.spritesGFX, whole.spritesGFX);
}

}  // namespace
