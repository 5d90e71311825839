// Import of real art: a sheet's own background colour, chosen frames,
// refusals that name the binding limit once, colour reduction and a wider
// tolerance. Each accepted import is composed with the chip's rules and
// compared with the picture it came from.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "msx/colour_reduction.h"
#include "msx/exact_composition.h"
#include "msx/picture_import.h"
#include "unit/msx/picture_import_fixture.h"

namespace {

using namespace picture_import;
using import_fixture::distinct;
using import_fixture::distinctPalette;

std::string joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

// The whole line must be equal, so a reason that gains a frame prefix or changes one word no
// longer counts as listed.
bool listed(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// What Sprite GFX `g` of the plan shows, composed exactly over the bank the
// plan leaves, as the picture of its colours in `palette`.
Picture shown(const Project& project, const Plan& plan, size_t g, const Palette& palette, int width, int height)
{
    // The plan is laid over a copy of the bank, so the project stays as it was and a test can plan
    // against it again with other options.
    std::vector<SpritePattern> bank = project.patterns;
    for (const auto& [slot, pattern] : plan.newPatterns)
        bank[size_t(slot)] = pattern;
    std::vector<int> codes;
    // No geometry is passed here, unlike a call that hands over the project's own kind, so this
    // helper suits projects left in the kind the fixture gives them.
    composeExactCodes(plan.gfx[g], bank, codes);
    return import_fixture::fromCodes(codes, palette, width, height);
}

// The frame at (x, y) of a picture, each background pixel made transparent.
Picture frameOf(const Picture& picture, int x, int y, int width, int height, const Background& background)
{
    // The whole picture is cleared before the frame is cut out of it, so a background taken from
    // the top-left corner means the sheet's corner and not the corner of each frame.
    const Picture cleared = withBackgroundCleared(picture, background);
    Picture frame = Picture::blank(width, height);
    for (int fx = 0; fx < width; ++fx)
        for (int fy = 0; fy < height; ++fy) {
            const uint8_t* p = cleared.pixel(x + fx, y + fy);
            // Pixels under half alpha are skipped and keep the bytes of the blank frame. The tests
            // compare raw rgba, so a colour left behind under a transparent pixel would otherwise
            // make equal frames differ.
            if (p[3] >= 128)
                frame.setPixel(fx, fy, p[0], p[1], p[2]);
        }
    return frame;
}

// Overwrites each pixel of the picture, so it has to run before any figure is painted.
void fill(Picture& picture, uint8_t red, uint8_t green, uint8_t blue)
{
    for (int x = 0; x < picture.width; ++x)
        for (int y = 0; y < picture.height; ++y)
            picture.setPixel(x, y, red, green, blue);
}

// A little figure of codes 1, 2 and 5 at (x, y), different for each `seed`.
void figure(Picture& picture, int x, int y, int seed)
{
    const Palette palette = distinctPalette();
    // The figure covers columns 3-12 and rows 2-13 of its 16x16 cell, which leaves the cell's
    // corners as background. The seed moves the holes and swaps the colours of the lower columns:
    // with seed 1, column 3 has holes at rows 4 and 11 (9 + 4 + 1 = 14, 9 + 11 + 1 = 21) and shows
    // code 5 from row 6 down; with seed 2 it shows code 2 there.
    for (int fy = 2; fy < 14; ++fy)
        for (int fx = 3; fx < 13; ++fx)
            if ((fx * 3 + fy + seed) % 7 != 0)
                import_fixture::paintCode(picture, x + fx, y + fy, palette, fy < 6 ? 1 : (fx + seed) % 2 ? 2 : 5);
}

Options sheetOptions(int side)
{
    // A side of 0 serves callers that set a frame width and height of their own afterwards. The
    // name becomes the stem of the Sprite GFX names, as in "walk 3".
    Options options = import_fixture::withPalette(distinct);
    options.frameWidth = side;
    options.frameHeight = side;
    options.name = "walk";
    return options;
}

}  // namespace

// One sheet on a solid background is planned three times: refused with no background set, then
// accepted with the colour given and with it taken from the corner. No plan is applied, so the
// rounds share one project.
TEST(ImportOptions, OpaqueBackgroundColourGivenOrTakenFromTheCorner)
{
    Project project;
    import_fixture::makeProject(project);
    Picture picture = Picture::blank(32, 16);
    fill(picture, 32, 32, 32);
    figure(picture, 0, 0, 1);
    figure(picture, 16, 0, 2);

    const Plan plain = planImport(project, picture, sheetOptions(16));
    EXPECT_FALSE(plain.ok) << "(32, 32, 32) is no colour of the palette";

    for (const bool corner : {false, true}) {
        Options options = sheetOptions(16);
        if (corner)
            options.background.topLeft = true;
        else
            options.background.colours.push_back({32, 32, 32});
        const Plan plan = planImport(project, picture, options);
        ASSERT_TRUE(plan.ok) << joined(plan.reasons);
        ASSERT_EQ(plan.gfx.size(), 2u);
        for (size_t g = 0; g < 2; ++g) {
            // The expected frame is cleared with the same background setting the import got, so
            // both sides agree on which pixels are transparent.
            EXPECT_EQ(shown(project, plan, g, distinctPalette(), 16, 16).rgba,
                      frameOf(picture, int(g) * 16, 0, 16, 16, options.background).rgba)
                << "frame " << g + 1 << (corner ? " (corner)" : " (given)");
            // A line of the figure holds one colour in rows 2-5 and two in rows 6-13. A background
            // drawn as a colour would add to that on each line.
            EXPECT_LE(plan.made[g].layers, 3) << "no plane spent on the background";
        }
    }
}

TEST(ImportOptions, MagentaKeptAsAColour)
{
    Project project;
    import_fixture::makeProject(project);
    Picture picture = Picture::blank(16, 16);
    for (int x = 2; x < 10; ++x)
        for (int y = 4; y < 8; ++y)
            picture.setPixel(x, y, 255, 0, 255);
    // The white pixel leaves something to import when magenta is dropped; it is the one layer the
    // first plan is expected to have.
    picture.setPixel(12, 12, 255, 255, 255);
    Options options;
    options.newPalette = true;
    const Plan dropped = planImport(project, picture, options);
    ASSERT_TRUE(dropped.ok) << joined(dropped.reasons);
    EXPECT_EQ(dropped.gfx[0].layers.size(), 1u) << "magenta is transparent unless kept";

    options.background.keepMagenta = true;
    const Plan kept = planImport(project, picture, options);
    ASSERT_TRUE(kept.ok) << joined(kept.reasons);
    ASSERT_TRUE(kept.newPalette);
    // The search starts at entry 1, so a magenta in entry 0 would not satisfy it. Full red and
    // blue of 255 become 7, the top of a 3-bit channel.
    EXPECT_NE(std::find(kept.newPalette->entries.begin() + 1, kept.newPalette->entries.end(),
                        packPaletteEntry(7, 0, 7)),
              kept.newPalette->entries.end());
    EXPECT_EQ(shown(project, kept, 0, *kept.newPalette, 16, 16).rgba, picture.rgba);
}

TEST(ImportOptions, EmptyFramesNeverCountAndChosenFramesComeAlone)
{
    Project project;
    import_fixture::makeProject(project);
    // 256 frames of 16x16, three of them drawn: frames 3, 130 and 256.
    Picture sheet = Picture::blank(256, 256);
    // Frames are numbered from 1, row by row, 16 to a row: (32, 0) is frame 3, (16, 128) is 8 * 16
    // + 1 + 1 = 130, and (240, 240) is 15 * 16 + 15 + 1 = 256.
    figure(sheet, 32, 0, 1);
    figure(sheet, 16, 128, 2);
    figure(sheet, 240, 240, 3);

    const Plan all = planImport(project, sheet, sheetOptions(16));
    ASSERT_TRUE(all.ok) << joined(all.reasons);
    // The plan's list holds just the drawn frames, so an index into it is not a frame number; the
    // names keep the number from the sheet.
    ASSERT_EQ(all.gfx.size(), 3u);
    EXPECT_EQ(all.gfx[0].name, "walk 3");
    EXPECT_EQ(all.gfx[1].name, "walk 130");
    EXPECT_EQ(all.gfx[2].name, "walk 256");

    Options chosen = sheetOptions(16);
    std::string reason;
    // Four frames are chosen, but 1 and 2 are empty, so two Sprite GFX remain and index 1 is frame
    // 256.
    ASSERT_TRUE(parseFrameList("1-3, 256", chosen.frames, reason)) << reason;
    const Plan some = planImport(project, sheet, chosen);
    ASSERT_TRUE(some.ok) << joined(some.reasons);
    ASSERT_EQ(some.gfx.size(), 2u);
    EXPECT_EQ(some.gfx[0].name, "walk 3");
    EXPECT_EQ(some.gfx[1].name, "walk 256");
    EXPECT_TRUE(listed(some.notes, "frames 1-2 are transparent and left out")) << joined(some.notes);
    EXPECT_EQ(shown(project, some, 1, distinctPalette(), 16, 16).rgba, frameOf(sheet, 240, 240, 16, 16, {}).rgba);

    // The parser knows nothing of the sheet and accepts 257. The bound is checked when planning,
    // and one number past the end refuses the import although frame 256 is drawn.
    ASSERT_TRUE(parseFrameList("255-257", chosen.frames, reason));
    const Plan past = planImport(project, sheet, chosen);
    EXPECT_FALSE(past.ok);
    EXPECT_TRUE(listed(past.reasons, "frame 257 is past the last frame, 256")) << joined(past.reasons);
}

TEST(ImportOptions, FrameLists)
{
    struct Case {
        const char* text;
        std::vector<int> numbers;  // empty: refused
    };
    // An accepted list comes out sorted and without duplicates, and spaces after a comma are
    // allowed. Zero, a reversed range, an empty item, a letter, an empty text and a huge range are
    // refused.
    const Case cases[] = {
        {"1-12,17", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 17}},
        {"5, 3,3", {3, 5}},
        {"7", {7}},
        {"0", {}},
        {"3-1", {}},
        {"1,,2", {}},
        {"a", {}},
        {"", {}},
        {"1-99999999", {}},
    };
    for (const Case& c : cases) {
        std::vector<int> numbers;
        std::string reason;
        EXPECT_EQ(parseFrameList(c.text, numbers, reason), !c.numbers.empty()) << c.text;
        // A refusal must also leave the numbers empty: "1,,2" may not leave the 1 it has already
        // read.
        EXPECT_EQ(numbers, c.numbers) << c.text;
    }
    // The input need not be sorted, and two neighbours are enough for a range: 9 and 10 become
    // "9-10".
    EXPECT_EQ(frameListText({9, 1, 2, 3, 7, 10}), "1-3, 7, 9-10");
}

TEST(ImportOptions, RefusalNamesTheBindingLimitFirstAndEachReasonOnce)
{
    Project project;
    import_fixture::makeProject(project);
    // 40 frames, each of two distinct single-plane cells: 80 patterns for a
    // bank of 64, and a Sprite GFX limit that binds later (at frame 101).
    Picture sheet = Picture::blank(160 * 4, 160);
    int frame = 0;
    for (int row = 0; row < 10; ++row)
        for (int column = 0; column < 4; ++column, ++frame)
            for (int cell = 0; cell < 2; ++cell)
                for (int bit = 0; bit < 8; ++bit)
                    if ((frame * 2 + cell + 1) & (1 << bit))
                        import_fixture::paintCode(sheet, column * 160 + cell * 16 + bit, row * 16, distinctPalette(), 9);
    Options options = sheetOptions(0);
    options.frameWidth = 160;
    options.frameHeight = 16;
    const Plan plan = planImport(project, sheet, options);
    ASSERT_FALSE(plan.ok);
    ASSERT_FALSE(plan.reasons.empty());
    // 80 - 64 = 16 patterns are too many, and at two patterns a frame the bank holds 64 / 2 = 32
    // frames.
    EXPECT_EQ(plan.reasons[0], "needs 80 new patterns, 64 blank in the bank of 64 (16 too many); frames 1-32 fit")
        << joined(plan.reasons);

    // With room for five more Sprite GFX, that limit binds first.
    for (int i = 0; i < 95; ++i)
        project.spritesGFX.push_back({"G", {}});
    const Plan full = planImport(project, sheet, options);
    // Exactly two reasons: each limit speaks once however many frames exceed it. Five frames fit
    // the project and 32 fit the bank, so the project's limit comes first and the bank's text
    // stays the same word for word.
    ASSERT_EQ(full.reasons.size(), 2u) << joined(full.reasons);
    EXPECT_EQ(full.reasons[0], "needs 40 Sprite GFX, the project has room for 5 (35 too many); frames 1-5 fit");
    EXPECT_EQ(full.reasons[1], plan.reasons[0]);
}

TEST(ImportOptions, AStripWithoutAFrameSizeGetsTheSuggestionAndOneLinePerReason)
{
    Project project;
    import_fixture::makeProject(project);
    // Nine 16x16 frames side by side, each needing two planes on its lines.
    Picture strip = Picture::blank(144, 16);
    for (int f = 0; f < 9; ++f)
        for (int x = 0; x < 16; ++x)
            for (int y = 0; y < 16; ++y)
                import_fixture::paintCode(strip, f * 16 + x, y, distinctPalette(), x % 2 ? 2 : 4);
    // Uncut, the nine frames would put 18 planes on each line; cut into frames of 16x16, a line
    // needs two.
    const Plan whole = planImport(project, strip, import_fixture::withPalette(distinct));
    ASSERT_FALSE(whole.ok);
    EXPECT_TRUE(listed(whole.reasons, "it looks like a strip of 9 frames of 16x16: import it as a sheet of 16x16 "
                                      "frames (--frame 16x16)"))
        << joined(whole.reasons);
    const Plan cut = planImport(project, strip, sheetOptions(16));
    EXPECT_TRUE(cut.ok) << joined(cut.reasons);

    // The same fault in every frame of a sheet is said once, with the frames.
    Picture wide = Picture::blank(160, 32);
    // Only one line of each frame is drawn, at y = 3 within the frame. Sprites 16 lines high that
    // start there cover 3 to 3 + 15 = 18, and 10 cells of two colours make 20 planes. Both frames
    // give the same text in their own lines, which lets the reasons merge.
    for (int frame = 0; frame < 2; ++frame)
        for (int x = 0; x < 160; ++x)
            import_fixture::paintCode(wide, x, frame * 16 + 3, distinctPalette(), x % 2 ? 2 : 4);
    Options rows = sheetOptions(0);
    rows.frameWidth = 160;
    rows.frameHeight = 16;
    const Plan refused = planImport(project, wide, rows);
    ASSERT_FALSE(refused.ok);
    EXPECT_TRUE(listed(refused.reasons, "frames 1-2: lines 3-18: 20 planes on a line from 10 cells side by side, "
                                        "the chip shows 8"))
        << joined(refused.reasons);
    // Searching backwards from position 0 can match at the start alone, so this tests for the
    // prefix of a reason given to frame 1 by itself.
    for (const std::string& reason : refused.reasons)
        EXPECT_EQ(reason.rfind("frame 1:", 0), std::string::npos) << joined(refused.reasons);
}

TEST(ImportOptions, ManyColoursReducedToAPaletteTheChipShows)
{
    Project project;
    import_fixture::makeProject(project);
    // 40 colours: a gradient on a 40x16 picture.
    Picture picture = Picture::blank(40, 16);
    for (int x = 0; x < 40; ++x)
        for (int y = 0; y < 16; ++y)
            picture.setPixel(x, y, uint8_t(x * 6), uint8_t(255 - x * 6), uint8_t(y * 16));
    Options options;
    options.newPalette = true;
    options.approximate = true;
    EXPECT_FALSE(planImport(project, picture, options).ok) << "more than 15 colours need the reduction";

    options.reduce = true;
    const Plan plan = planImport(project, picture, options);
    ASSERT_TRUE(plan.ok) << joined(plan.reasons);
    ASSERT_TRUE(plan.newPalette);
    // The reduction is run separately on the same picture with 15 colours, as the reference for
    // both the count of changed pixels and the composed result.
    const colour_reduction::Reduction reduced = colour_reduction::reduce(picture, 15, false);
    EXPECT_EQ(plan.reducedPixels, reduced.changedPixels);
    EXPECT_GT(plan.reducedPixels, 0);
    Picture composed = Picture::blank(40, 16);
    for (size_t g = 0; g < plan.gfx.size(); ++g)
        composed = shown(project, plan, g, *plan.newPalette, 40, 16);
    EXPECT_EQ(composed.rgba, reduced.picture.rgba) << "the import shows the reduced picture exactly";
    bool noted = false;
    // Only the start of the note is compared, since the rest depends on the outcome of the
    // reduction.
    for (const std::string& note : plan.notes)
        noted = noted || note.rfind("colours reduced to ", 0) == 0;
    EXPECT_TRUE(noted) << joined(plan.notes);
}

TEST(ImportOptions, WiderToleranceTakesTms9918Colours)
{
    Project project;
    import_fixture::makeProject(project);  // palette 1 is the MSX1 preset
    Picture picture = Picture::blank(16, 16);
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 16; ++y) {
            picture.setPixel(x, y, 247, 120, 120);      // light red as a TMS9918 table gives it
            picture.setPixel(x + 8, y, 212, 82, 77);    // medium red
        }
    Options options = import_fixture::withPalette(1);
    const Plan strict = planImport(project, picture, options);
    EXPECT_FALSE(strict.ok);
    // The same options are planned again with nothing but the tolerance changed, so the different
    // outcome comes from it alone.
    options.tolerance = 24;
    const Plan wide = planImport(project, picture, options);
    ASSERT_TRUE(wide.ok) << joined(wide.reasons);
    std::vector<SpritePattern> bank = project.patterns;
    for (const auto& [slot, pattern] : wide.newPatterns)
        bank[size_t(slot)] = pattern;
    std::vector<int> codes;
    composeExactCodes(wide.gfx[0], bank, codes);
    // Codes are stored column by column, at x * 256 + y, so these are the top pixels of columns 0
    // and 8, one from each half. Codes are compared instead of colours because the accepted pixels
    // are near the palette's entries, not equal to them.
    EXPECT_EQ(codes[size_t(0 * 256 + 0)], 9) << "light red";
    EXPECT_EQ(codes[size_t(8 * 256 + 0)], 8) << "medium red";
}
