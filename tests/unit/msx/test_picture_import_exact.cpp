// Imports checked with the chip's own rules: what the made Sprite GFX show,
// composed exactly, is the picture.
#include <map>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "msx/exact_composition.h"
#include "msx/palette_maker.h"
#include "msx/picture_import.h"
#include "unit/msx/picture_import_fixture.h"

namespace {

using namespace picture_import;
using import_fixture::distinct;

std::string joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

// The codes the chip shows for a picture: its palette codes at its pixels,
// -1 where it is transparent and outside it.
std::vector<int> pictureCodes(const Picture& picture, const Palette& palette, int frameX = 0, int frameY = 0,
                              int width = -1, int height = -1)
{
    if (width < 0)
        width = picture.width;
    if (height < 0)
        height = picture.height;
    std::vector<int> codes(256 * 256, -1);
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            const uint8_t* rgba = picture.pixel(frameX + x, frameY + y);
            if (isTransparent(rgba))
                continue;
            for (int code = 1; code < 16; ++code)
                if (matchesWord(rgba, palette.entries[size_t(code)]))
                    codes[size_t(x * 256 + y)] = code;
        }
    }
    return codes;
}

// Applies the plan and composes each made Sprite GFX.
std::vector<std::vector<int>> importedCodes(Project& project, const Plan& plan)
{
    import_fixture::applyThroughDocument(project, plan);
    std::vector<std::vector<int>> all;
    for (size_t g = 0; g < plan.gfx.size(); ++g) {
        std::vector<int> codes;
        composeExactCodes(project.spritesGFX[size_t(plan.firstGfx) + g], project.patterns, codes);
        all.push_back(std::move(codes));
    }
    return all;
}

// A known Sprite GFX: a grid of cells, each of 1 to 3 planes with random
// pixels, line colours and (after plane 0) CC bits; plane 0 has a pixel at the
// cell's top left so the grid is where the importer cuts its cells.
struct Known {
    SpriteGfx gfx;
    std::vector<SpritePattern> bank;
    std::map<std::pair<int, int>, int> planesOfCell;  // cell top left -> planes
};

Known knownGfx(uint32_t seed)
{
    std::mt19937 random(seed);
    auto below = [&](int n) { return int(random() % uint32_t(n)); };
    Known known;
    known.bank.assign(64, SpritePattern::blank());
    const int left = below(60);
    const int top = below(60);
    const int columns = 1 + below(4);
    const int rows = 1 + below(4);
    int used = 0;
    for (int row = 0; row < rows; ++row) {
        int onLine = 0;
        for (int column = 0; column < columns; ++column) {
            const int planes = std::min(1 + below(3), 8 - onLine - (columns - column - 1));
            onLine += planes;
            const int x = left + column * 16;
            const int y = top + row * 16;
            known.planesOfCell[{x, y}] = planes;
            const int density = 30 + below(60);
            for (int p = 0; p < planes; ++p) {
                SpritePattern& pattern = known.bank[size_t(used)];
                for (int line = 0; line < 16; ++line) {
                    pattern.lineColour[size_t(line)] = 1 + below(15);
                    pattern.lineOr[size_t(line)] = p > 0 && below(3) > 0;
                    for (int column16 = 0; column16 < 16; ++column16)
                        pattern.setPixel(column16, line, below(100) < density ? 1 : 0);
                }
                if (p == 0)
                    pattern.setPixel(0, 0, 1);
                known.gfx.layers.push_back({x, y, used, true});
                ++used;
            }
        }
    }
    return known;
}

TEST(PictureImportExact, RoundTripsOfKnownSpriteGfx)
{
    const Palette palette = import_fixture::distinctPalette();
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        const Known known = knownGfx(seed);
        std::vector<int> codes;
        composeExactCodes(known.gfx, known.bank, codes);
        const Picture picture = import_fixture::fromCodes(codes, palette);

        Project project;
        import_fixture::makeProject(project);
        const Plan plan = planImport(project, picture, import_fixture::withPalette(distinct));
        ASSERT_TRUE(plan.ok) << "seed " << seed << ":\n" << joined(plan.reasons);
        ASSERT_EQ(importedCodes(project, plan)[0], codes) << "seed " << seed;

        std::map<std::pair<int, int>, int> planesOfCell;
        for (const SpriteLayer& layer : plan.gfx[0].layers)
            ++planesOfCell[{layer.x, layer.y}];
        for (const auto& [cell, planes] : planesOfCell) {
            ASSERT_TRUE(known.planesOfCell.count(cell)) << "seed " << seed << ": a cell at " << cell.first << ", "
                                                        << cell.second << " that the known one does not have";
            EXPECT_LE(planes, known.planesOfCell.at(cell)) << "seed " << seed << ", cell " << cell.first << ", "
                                                           << cell.second;
        }
    }
}

// Hand-made pictures that each test a hard part; every one must compose back.
struct HardCase {
    const char* name;
    Picture picture;
    int layers;
};

std::vector<HardCase> hardCases()
{
    const Palette palette = import_fixture::distinctPalette();
    std::vector<HardCase> cases;
    // Four colours none of which is an OR of the others, beside a cell of
    // four more: eight planes on the line, four each.
    std::vector<std::string> four(16, std::string(32, '.'));
    four[3] = "1248......123...2459............";
    four[4] = "8421............8........c....3.";
    cases.push_back({"four plain colours on a line, twice", import_fixture::drawn(four), 8});
    // Transparent pixels inside a cell, between and around OR-ed colours.
    cases.push_back({"holes in a cell", import_fixture::drawn({"1.3.2", ".3.1.", "2...3", "..3..", "1.2.3"}), 2});
    // OR runs beside each other: a, b, a|b in one cell, c, d, c|d in the next.
    std::vector<std::string> runs(16, "123.123.123.123.49d.49d.49d.49d.");
    cases.push_back({"OR groups side by side", import_fixture::drawn(runs), 4});
    // 256x256 with its opaque pixels on the diagonal: 16 cells, one per cell row.
    Picture diagonal = Picture::blank(256, 256);
    for (int i = 0; i < 256; ++i)
        import_fixture::paintCode(diagonal, i, i, palette, 1 + i % 15);
    cases.push_back({"256x256 diagonal", diagonal, 16});
    Picture corners = Picture::blank(256, 256);
    for (int i = 0; i < 256; i += 5)
        import_fixture::paintCode(corners, i, 255 - i, palette, 7);
    import_fixture::paintCode(corners, 0, 0, palette, 9);
    import_fixture::paintCode(corners, 255, 255, palette, 9);
    cases.push_back({"256x256 corners and anti-diagonal", corners, 18});
    // Cells from (150, 20): the last cell column starts at 246 and the last
    // cell row at 244; both move back to 240, over the cells before them.
    Picture edge = Picture::blank(256, 256);
    for (int x = 150; x < 256; ++x)
        import_fixture::paintCode(edge, x, 250 + x % 6, palette, x % 2 ? 3 : 5);
    for (int x = 232; x < 256; ++x)
        import_fixture::paintCode(edge, x, 20, palette, x % 3 ? 6 : 2);
    for (int x = 200; x < 211; ++x)
        import_fixture::paintCode(edge, x, 235 + x % 9, palette, 11);
    cases.push_back({"cells moved back at the edges", edge, -1});
    cases.push_back({"1x1", import_fixture::drawn({"f"}), 1});
    return cases;
}

TEST(PictureImportExact, HardCasesComposeBack)
{
    const Palette palette = import_fixture::distinctPalette();
    for (const HardCase& c : hardCases()) {
        Project project;
        import_fixture::makeProject(project);
        const Plan plan = planImport(project, c.picture, import_fixture::withPalette(distinct));
        ASSERT_TRUE(plan.ok) << c.name << ":\n" << joined(plan.reasons);
        if (c.layers >= 0) {
            EXPECT_EQ(plan.made[0].layers, c.layers) << c.name;
        }
        EXPECT_EQ(importedCodes(project, plan)[0], pictureCodes(c.picture, palette)) << c.name;
    }
}

TEST(PictureImportExact, ApproximatedPicturesShowTheNearestColours)
{
    Project project;
    import_fixture::makeProject(project);
    const Palette& palette = project.palettes[distinct];
    Picture picture = Picture::blank(20, 3);
    for (int x = 0; x < 20; ++x)
        for (int y = 0; y < 3; ++y)
            picture.setPixel(x, y, uint8_t(x * 13), uint8_t(y * 90), uint8_t(255 - x * 11));
    Options options = import_fixture::withPalette(distinct);
    options.approximate = true;
    const Plan plan = planImport(project, picture, options);
    ASSERT_TRUE(plan.ok) << joined(plan.reasons);
    const ColourMatch match = matchColours(picture, palette, true);
    EXPECT_EQ(plan.movedPixels, match.movedPixels);
    EXPECT_GT(plan.movedPixels, 0);
    std::vector<int> expected(256 * 256, -1);
    for (int x = 0; x < 20; ++x)
        for (int y = 0; y < 3; ++y)
            expected[size_t(x * 256 + y)] = match.grid.at(x, y);
    EXPECT_EQ(importedCodes(project, plan)[0], expected);
}

TEST(PictureImportExact, EveryFrameOfASheetComposesToItself)
{
    const Palette palette = import_fixture::distinctPalette();
    // Six 24x20 frames: 1 and 4 alike, 2 and 6 alike.
    const std::vector<int> frameShapes = {0, 1, 2, 0, 3, 1};
    Picture sheet = Picture::blank(72, 40);
    for (size_t f = 0; f < frameShapes.size(); ++f) {
        const int shape = frameShapes[f];
        for (int x = 0; x < 24; ++x)
            for (int y = 0; y < 20; ++y)
                if ((x * (shape + 2) + y * (shape + 1)) % 5 < 3)
                    import_fixture::paintCode(sheet, int(f % 3) * 24 + x, int(f / 3) * 20 + y, palette,
                                              1 + (x + y + shape) % 3 + (shape % 2) * 4);
    }
    Project project;
    import_fixture::makeProject(project);
    Options options = import_fixture::withPalette(distinct);
    options.frameWidth = 24;
    options.frameHeight = 20;
    const Plan plan = planImport(project, sheet, options);
    ASSERT_TRUE(plan.ok) << joined(plan.reasons);
    ASSERT_EQ(plan.gfx.size(), 6u);
    EXPECT_EQ(plan.gfx[0].layers, plan.gfx[3].layers);
    EXPECT_EQ(plan.gfx[1].layers, plan.gfx[5].layers);
    int newPatterns = 0;
    for (const MadeGfx& made : plan.made)
        newPatterns += made.newPatterns;
    EXPECT_EQ(newPatterns, int(plan.newPatterns.size()));
    EXPECT_EQ(plan.made[3].newPatterns, 0);
    EXPECT_EQ(plan.made[5].newPatterns, 0);
    const auto composed = importedCodes(project, plan);
    for (size_t f = 0; f < 6; ++f)
        EXPECT_EQ(composed[f], pictureCodes(sheet, palette, int(f % 3) * 24, int(f / 3) * 20, 24, 20)) << "frame " << f;
}

// The palette maker: the palette it makes shows the picture exactly, with the
// layers the numbering allows.
struct MakerCase {
    const char* name;
    std::vector<std::string> rows;  // hex digits: colour numbers of the picture, not codes
    int layers;
};

const PaletteEntry makerColours[15] = {
    packPaletteEntry(7, 0, 0), packPaletteEntry(0, 7, 0), packPaletteEntry(0, 0, 7), packPaletteEntry(7, 7, 0),
    packPaletteEntry(1, 2, 3), packPaletteEntry(3, 2, 1), packPaletteEntry(7, 7, 7), packPaletteEntry(2, 2, 2),
    packPaletteEntry(5, 1, 4), packPaletteEntry(4, 6, 1), packPaletteEntry(0, 3, 6), packPaletteEntry(6, 3, 0),
    packPaletteEntry(1, 1, 7), packPaletteEntry(7, 4, 4), packPaletteEntry(2, 7, 5)};

Picture makerPicture(const std::vector<std::string>& rows)
{
    Palette colours{"c", {0}};
    for (PaletteEntry word : makerColours)
        colours.entries.push_back(word);
    // Digit d is picture colour d - 1 (makerColours[d - 1]).
    return import_fixture::drawn(rows, colours);
}

std::vector<std::string> cellsOfLines(const std::vector<std::string>& lines)
{
    // One 16x16 cell per line text, two cells to a cell row, the text
    // repeated over the cell's 16 lines.
    const size_t cellRows = (lines.size() + 1) / 2;
    std::vector<std::string> rows(cellRows * 16, std::string(32, '.'));
    for (size_t i = 0; i < lines.size(); ++i)
        for (size_t line = 0; line < 16; ++line)
            rows[(i / 2) * 16 + line].replace((i % 2) * 16, lines[i].size(), lines[i]);
    return rows;
}

TEST(PaletteMaker, NumbersColoursForTheFewestLayers)
{
    const MakerCase cases[] = {
        {"one colour", {"1111"}, 1},
        // Three colours on a line: numbered a, b, a|b, two planes.
        {"three on a line", cellsOfLines({"123"}), 2},
        // Seven on a line: three planes (1, 2 and 4 in one group).
        {"seven on a line", cellsOfLines({"1234567"}), 3},
        // Four triples of four colours: at most three of them can be OR-closed.
        {"four triples of four colours", cellsOfLines({"123", "124", "134", "234"}), 9},
        // Seven colours in seven cells, each cell a triple that an OR
        // numbering closes: with colour d taking code 3, 5, 6, 1, 2, 4, 7 for
        // d = 1 to 7 they are 1 2 3, 1 4 5, 2 4 6, 3 4 7, 1 6 7, 2 5 7, 3 6 7.
        {"seven OR triples", cellsOfLines({"451", "462", "563", "167", "437", "527", "137"}), 14},
        // Eight colours: one line needs four planes; the others fit in their cells.
        {"eight on a line", cellsOfLines({"12345678", "12"}), 6},
    };
    for (const MakerCase& c : cases) {
        const Picture picture = makerPicture(c.rows);
        Project project;
        import_fixture::makeProject(project);
        Options options;
        options.newPalette = true;
        options.name = "Made";
        const Plan plan = planImport(project, picture, options);
        ASSERT_TRUE(plan.ok) << c.name << ":\n" << joined(plan.reasons);
        ASSERT_TRUE(plan.newPalette.has_value());
        EXPECT_EQ(plan.palette, 5) << c.name;
        EXPECT_EQ(plan.made[0].layers, c.layers) << c.name;
        const auto composed = importedCodes(project, plan);
        ASSERT_EQ(project.palettes.size(), 6u);
        const Palette& made = project.palettes[5];
        EXPECT_EQ(made.name, "Made");
        ASSERT_EQ(made.entries.size(), 16u);
        EXPECT_EQ(made.entries[0], 0) << "colour 0 is left transparent";
        EXPECT_EQ(composed[0], pictureCodes(picture, made)) << c.name;
    }
}

TEST(PaletteMaker, RefusesMoreThanFifteenColoursAndColoursOffTheLevels)
{
    Project project;
    import_fixture::makeProject(project);
    Options options;
    options.newPalette = true;
    Picture many = Picture::blank(16, 1);
    for (int x = 0; x < 16; ++x)
        many.setPixel(x, 0, channelLevel(x % 8), channelLevel(x / 8), 0);
    const Plan plan = planImport(project, many, options);
    ASSERT_FALSE(plan.ok);
    EXPECT_EQ(joined(plan.reasons), "the picture has 16 colours in the V9938's levels; a new palette holds 15 "
                                    "besides the transparent colour 0\n");
    many.setPixel(15, 0, 0, 0, 0, 0);
    EXPECT_TRUE(planImport(project, many, options).ok);

    Picture off = Picture::blank(2, 1);
    off.setPixel(0, 0, 100, 36, 36);  // 9 from 109
    off.setPixel(1, 0, 101, 36, 36);  // 8 from 109
    const Plan refused = planImport(project, off, options);
    ASSERT_FALSE(refused.ok);
    EXPECT_EQ(refused.reasons[0], "colour (100, 36, 36) at (0, 0), 1 pixel: not within 8 of the V9938's levels "
                                  "(0, 36, 72, 109, 145, 182, 218, 255)");
    options.approximate = true;
    const Plan moved = planImport(project, off, options);
    ASSERT_TRUE(moved.ok) << joined(moved.reasons);
    EXPECT_EQ(moved.movedPixels, 1);
    EXPECT_EQ(moved.made[0].layers, 1);  // both pixels are the same palette colour
}

}  // namespace
