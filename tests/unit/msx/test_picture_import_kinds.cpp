// Picture import into every sprite kind: 8x8 cells in 8x8 projects, and in
// sprite mode 1 a one-colour plane per colour of a cell, at most 4 planes on
// a line. Each import composes back, with the kind's own rules, to the
// picture.
#include <random>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editor/import_session.h"
#include "msx/exact_composition.h"
#include "msx/picture_import.h"
#include "unit/msx/picture_import_fixture.h"

namespace {

using namespace picture_import;
using import_fixture::distinct;

void makeProjectOfKind(Project& project, SpriteKind kind)
{
    import_fixture::makeProject(project);
    project.spriteKind = kind;
    project.patterns.assign(size_t(geometryOf(project).patternsPerBank()), SpritePattern::blank());
}

std::string kindName(SpriteKind kind)
{
    return "mode " + std::to_string(kind.spriteMode) + ", " + std::to_string(kind.spriteSize)
        + (kind.magnified ? ", magnified" : "");
}

std::string joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

// The picture's codes in sprite space: -1 where it is transparent.
std::vector<int> codesOf(const std::vector<std::vector<int>>& rows)
{
    std::vector<int> codes(256 * 256, -1);
    for (size_t y = 0; y < rows.size(); ++y)
        for (size_t x = 0; x < rows[y].size(); ++x)
            codes[x * 256 + y] = rows[y][x];
    return codes;
}

Picture pictureOf(const std::vector<std::vector<int>>& rows)
{
    Picture picture = Picture::blank(int(rows[0].size()), int(rows.size()));
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            import_fixture::paintCode(picture, x, y, import_fixture::distinctPalette(), rows[size_t(y)][size_t(x)]);
    return picture;
}

// A random picture of `columns` x `rows` cells of the kind's side, each cell
// drawn in at most `coloursPerCell` colours, its top-left pixel opaque so
// that the import cuts the cells where they were drawn.
std::vector<std::vector<int>> randomCells(std::mt19937& random, int side, int columns, int rows, int coloursPerCell)
{
    auto below = [&](int n) { return int(random() % uint32_t(n)); };
    std::vector<std::vector<int>> picture(size_t(rows * side), std::vector<int>(size_t(columns * side), -1));
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            std::vector<int> colours;
            for (int c = 1 + below(coloursPerCell); c > 0; --c)
                colours.push_back(1 + below(15));
            for (int y = 0; y < side; ++y)
                for (int x = 0; x < side; ++x)
                    if (below(100) < 60)
                        picture[size_t(row * side + y)][size_t(column * side + x)] =
                            colours[size_t(below(int(colours.size())))];
            picture[size_t(row * side)][size_t(column * side)] = colours[0];
        }
    return picture;
}

std::vector<int> importedCodes(Project& project, const Plan& plan, size_t index = 0)
{
    std::vector<int> codes;
    composeExactCodes(project.spritesGFX[size_t(plan.firstGfx) + index], project.patterns, codes, geometryOf(project));
    return codes;
}

TEST(PictureImportKinds, RandomPicturesComposeBackInEveryKind)
{
    const struct {
        SpriteKind kind;
        int columns, rows, coloursPerCell;  // within the planes a line shows
    } rows[] = {
        {{1, 16, false}, 2, 3, 2},
        {{1, 8, false}, 4, 5, 1},
        {{1, 8, true}, 2, 4, 2},
        {{2, 8, false}, 2, 4, 3},
        {{2, 8, true}, 3, 2, 2},
    };
    for (const auto& row : rows) {
        const int side = row.kind.spriteSize;
        for (uint32_t seed = 1; seed <= 12; ++seed) {
            SCOPED_TRACE(kindName(row.kind) + ", seed " + std::to_string(seed));
            std::mt19937 random(seed);
            const std::vector<std::vector<int>> drawn =
                randomCells(random, side, row.columns, row.rows, row.coloursPerCell);
            Project project;
            makeProjectOfKind(project, row.kind);
            const Plan plan = planImport(project, pictureOf(drawn), import_fixture::withPalette(distinct));
            ASSERT_TRUE(plan.ok) << joined(plan.reasons);
            import_fixture::applyThroughDocument(project, plan);
            ASSERT_EQ(importedCodes(project, plan), codesOf(drawn));

            for (const SpriteLayer& layer : plan.gfx[0].layers) {
                EXPECT_EQ(layer.x % side, 0);
                EXPECT_EQ(layer.y % side, 0);
                const SpritePattern& pattern = project.patterns[size_t(layer.pattern)];
                std::set<int> shown;
                for (int x = 0; x < 16; ++x)
                    for (int y = 0; y < 16; ++y) {
                        if (pattern.pixel(x, y) == 0)
                            continue;
                        ASSERT_TRUE(x < side && y < side) << "a pixel outside the pattern at " << x << ", " << y;
                        shown.insert(drawn[size_t(layer.y + y)][size_t(layer.x + x)]);
                    }
                // Sprite mode 1: every plane holds the pixels of its layer's colour alone.
                if (row.kind.spriteMode == 1)
                    EXPECT_EQ(shown, std::set<int>{layer.colour});
            }
        }
    }
}

// A palette made for the picture: the made Sprite GFX show its colours.
TEST(PictureImportKinds, ANewPaletteComposesBackInEveryKind)
{
    for (const SpriteKind kind : {SpriteKind{1, 8, false}, SpriteKind{2, 8, false}, SpriteKind{1, 16, false}}) {
        SCOPED_TRACE(kindName(kind));
        std::mt19937 random(3);
        const std::vector<std::vector<int>> drawn = randomCells(random, kind.spriteSize, 2, 2, 2);
        const Picture picture = pictureOf(drawn);
        Project project;
        makeProjectOfKind(project, kind);
        Options options = import_fixture::withPalette(distinct);
        options.newPalette = true;
        const Plan plan = planImport(project, picture, options);
        ASSERT_TRUE(plan.ok) << joined(plan.reasons);
        import_fixture::applyThroughDocument(project, plan);
        const Palette& made = project.palettes[size_t(plan.palette)];
        const std::vector<int> codes = importedCodes(project, plan);
        for (int x = 0; x < picture.width; ++x)
            for (int y = 0; y < picture.height; ++y) {
                const int code = codes[size_t(x * 256 + y)];
                ASSERT_EQ(code < 0, drawn[size_t(y)][size_t(x)] < 0) << x << ", " << y;
                if (code >= 0)
                    ASSERT_TRUE(matchesWord(picture.pixel(x, y), made.entries[size_t(code)])) << x << ", " << y;
            }
    }
}

// Two cells of `side`: a diagonal in colour 2 and an antidiagonal in 9 in
// the first, the same diagonal in colour 7 in the second.
std::vector<std::vector<int>> shapesInColours(int side)
{
    std::vector<std::vector<int>> drawn(size_t(side), std::vector<int>(size_t(2 * side), -1));
    for (int i = 0; i < side; ++i) {
        drawn[size_t(i)][size_t(i)] = 2;
        drawn[size_t(i)][size_t(side + i)] = 7;
        drawn[size_t(i)][size_t(side - 1 - i)] = 9;
    }
    return drawn;
}

// Sprite mode 1: the same shape in two colours is one pattern, shown by two
// layers of their own colours; each cell has one plane per colour.
TEST(PictureImportKinds, SpriteModeOneSharesAShapeBetweenColours)
{
    const std::vector<std::vector<int>> drawn = shapesInColours(8);
    Project project;
    makeProjectOfKind(project, {1, 8, false});
    const Plan plan = planImport(project, pictureOf(drawn), import_fixture::withPalette(distinct));
    ASSERT_TRUE(plan.ok) << joined(plan.reasons);
    ASSERT_EQ(plan.gfx[0].layers.size(), 3u);
    const std::vector<SpriteLayer>& layers = plan.gfx[0].layers;
    EXPECT_EQ(layers[0].colour, 2);
    EXPECT_EQ(layers[1].colour, 9);
    EXPECT_EQ(layers[2].colour, 7);
    EXPECT_EQ(layers[0].pattern, layers[2].pattern);
    EXPECT_NE(layers[0].pattern, layers[1].pattern);
    EXPECT_EQ(plan.newPatterns.size(), 2u);
    import_fixture::applyThroughDocument(project, plan);
    EXPECT_EQ(importedCodes(project, plan), codesOf(drawn));
}

// More planes on a line than sprite mode 1 shows: refused with the lines,
// then each cell there with its colours.
TEST(PictureImportKinds, SpriteModeOneRefusesMoreThanFourPlanesOnALine)
{
    auto cellsOfColours = [](int side, int top, const std::vector<std::vector<int>>& cells) {
        std::vector<std::vector<int>> drawn(size_t(top + side), std::vector<int>(size_t(side * cells.size()), -1));
        drawn[0][0] = 1;
        for (size_t c = 0; c < cells.size(); ++c)
            for (size_t i = 0; i < cells[c].size(); ++i)
                drawn[size_t(top) + i][c * size_t(side) + i] = cells[c][i];
        return drawn;
    };
    const struct {
        SpriteKind kind;
        std::vector<std::vector<int>> drawn;
        std::vector<std::string> reasons;  // empty: imported
    } rows[] = {
        {{1, 16, false},
         cellsOfColours(16, 0, {{1, 2, 3, 4, 5}}),
         {"lines 0-15 of the picture need up to 5 sprites; sprite mode 1 shows 4",
          "cell at (0, 0): colours 1, 2, 3, 4, 5, one sprite each"}},
        {{1, 8, false},
         cellsOfColours(8, 32, {{2, 3, 4}, {5, 6, 7}}),
         {"lines 32-39 of the picture need up to 6 sprites; sprite mode 1 shows 4",
          "cell at (0, 32): colours 2, 3, 4, one sprite each", "cell at (8, 32): colours 5, 6, 7, one sprite each"}},
        {{1, 8, true}, cellsOfColours(8, 32, {{2, 3}, {5, 6}}), {}},
        {{2, 8, false}, cellsOfColours(8, 32, {{2, 3, 4}, {5, 6, 7}}), {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(kindName(row.kind));
        Project project;
        makeProjectOfKind(project, row.kind);
        const Plan plan = planImport(project, pictureOf(row.drawn), import_fixture::withPalette(distinct));
        if (row.reasons.empty()) {
            ASSERT_TRUE(plan.ok) << joined(plan.reasons);
            import_fixture::applyThroughDocument(project, plan);
            EXPECT_EQ(importedCodes(project, plan), codesOf(row.drawn));
        } else {
            EXPECT_FALSE(plan.ok);
            EXPECT_EQ(plan.reasons, row.reasons);
            EXPECT_TRUE(plan.gfx.empty());
        }
    }
}

// A sheet says which frame breaks the limit, in the frame's own lines.
TEST(PictureImportKinds, ASheetNamesTheFrameOverTheLimit)
{
    std::vector<std::vector<int>> drawn(8, std::vector<int>(16, -1));
    for (int i = 0; i < 5; ++i)
        drawn[size_t(i)][size_t(8 + i)] = 1 + i;
    drawn[0][0] = 3;
    Project project;
    makeProjectOfKind(project, {1, 8, false});
    Options options = import_fixture::withPalette(distinct);
    options.frameWidth = 8;
    options.frameHeight = 8;
    const Plan plan = planImport(project, pictureOf(drawn), options);
    EXPECT_FALSE(plan.ok);
    EXPECT_EQ(plan.reasons, (std::vector<std::string>{
                                "frame 2: lines 0-7 of the frame need up to 5 sprites; sprite mode 1 shows 4",
                                "frame 2: cell at (0, 0): colours 1, 2, 3, 4, 5, one sprite each"}));
}

// An 8x8 bank holds 256 patterns: a sheet of 100 different 8x8 frames
// fills slots past the 64 of a 16x16 bank, and a full bank says its size.
TEST(PictureImportKinds, EightByEightImportsFillTheBankOf256)
{
    std::vector<std::vector<int>> drawn(8, std::vector<int>(800, -1));
    for (int frame = 0; frame < 100; ++frame)
        for (int bit = 0; bit < 7; ++bit)
            drawn[size_t(bit)][size_t(frame * 8 + ((frame >> bit) & 1))] = 4;
    for (int frame = 0; frame < 100; ++frame)
        drawn[7][size_t(frame * 8)] = 4;
    Options options = import_fixture::withPalette(distinct);
    options.frameWidth = 8;
    options.frameHeight = 8;

    Project project;
    makeProjectOfKind(project, {2, 8, false});
    const Plan plan = planImport(project, pictureOf(drawn), options);
    ASSERT_TRUE(plan.ok) << joined(plan.reasons);
    EXPECT_EQ(plan.newPatterns.size(), 100u);
    EXPECT_EQ(plan.newPatterns.back().first, 99);
    EXPECT_EQ(plan.freePatternsLeft, 156);
    import_fixture::applyThroughDocument(project, plan);
    for (size_t f = 0; f < plan.gfx.size(); ++f) {
        const std::vector<int> codes = importedCodes(project, plan, f);
        for (int x = 0; x < 8; ++x)
            for (int y = 0; y < 8; ++y)
                ASSERT_EQ(codes[size_t(x * 256 + y)], drawn[size_t(y)][f * 8 + size_t(x)]) << "frame " << f + 1;
    }

    Project full;
    makeProjectOfKind(full, {2, 8, false});
    for (size_t k = 0; k < 200; ++k)
        full.patterns[k].setPixel(7, 7, 1);
    const Plan refused = planImport(full, pictureOf(drawn), options);
    EXPECT_FALSE(refused.ok);
    EXPECT_NE(joined(refused.reasons).find("needs 100 new patterns, 56 blank in the bank of 256 (44 too many)"),
              std::string::npos)
        << joined(refused.reasons);
}

// The import window's picture of what the import makes is composed with
// the project's rules: a sprite mode 1 import, whose shared pattern shows
// in two colours, shows the picture unchanged.
TEST(PictureImportKinds, TheImportWindowComposesInTheProjectsKind)
{
    for (const SpriteKind kind : {SpriteKind{1, 8, false}, SpriteKind{1, 16, true}}) {
        SCOPED_TRACE(kindName(kind));
        const std::vector<std::vector<int>> drawn = shapesInColours(kind.spriteSize);
        Project project;
        makeProjectOfKind(project, kind);
        ImportSession session;
        session.start(pictureOf(drawn), "cells", distinct);
        ASSERT_TRUE(session.plan(project).ok) << joined(session.plan(project).reasons);
        EXPECT_EQ(session.result(project).changedPixels, 0);
    }
}

}  // namespace
