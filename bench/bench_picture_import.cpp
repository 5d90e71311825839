// Import of a 256x256 picture and of a 16-frame sheet, beside the floors
// measured in the same run: matching the pixels to the palette alone, and one
// exact composition of the result (the import composes every frame once to
// check it).
#include <benchmark/benchmark.h>

#include "msx/exact_composition.h"
#include "msx/picture_import.h"

namespace {

Palette benchPalette()
{
    Palette palette{"bench", {}};
    for (int code = 0; code < 16; ++code)
        palette.entries.push_back(packPaletteEntry(code & 7, (code * 3) & 7, code >> 1));
    return palette;
}

void paint(Picture& picture, int x, int y, const Palette& palette, int code)
{
    const PaletteEntry word = palette.entries[size_t(code)];
    picture.setPixel(x, y, channelLevel(paletteRed(word)), channelLevel(paletteGreen(word)),
                     channelLevel(paletteBlue(word)));
}

// 16 blocks of 16x16 spread over 256x256, four to a cell row, each line with
// three colours that OR (a, b, a|b): two planes a block, 32 layers, 8 planes a
// line. `variant` changes the blocks' shapes.
Picture spreadBlocks(const Palette& palette, int size = 256, int variant = 0)
{
    Picture picture = Picture::blank(size, size);
    const int step = size / 4;
    for (int block = 0; block < 16; ++block) {
        const int left = (block % 4) * step;
        const int top = (block / 4) * step;
        for (int x = 0; x < 16; ++x)
            for (int y = 0; y < 16; ++y) {
                const int pick = (x * (3 + variant) + y * (block + 1)) % 4;
                if (pick < 3)
                    paint(picture, left + x, top + y, palette, pick == 0 ? 1 : pick == 1 ? 2 : 3);
            }
    }
    return picture;
}

struct BenchProject {
    Project project;
    BenchProject()
    {
        project.newProject();
        project.palettes.assign(1, Palette{});
        project.palettes.push_back(benchPalette());
        project.patterns.assign(size_t(spriteGeometry.patternsPerBank()), SpritePattern::blank());
    }
};

picture_import::Options benchOptions()
{
    picture_import::Options options;
    options.palette = 1;
    options.name = "bench";
    return options;
}

void BM_ImportPicture256(benchmark::State& state)
{
    BenchProject bench;
    const Picture picture = spreadBlocks(bench.project.palettes[1]);
    int layers = 0;
    for (auto _ : state) {
        const picture_import::Plan plan = picture_import::planImport(bench.project, picture, benchOptions());
        if (!plan.ok)
            state.SkipWithError("the bench picture was refused");
        layers = plan.ok ? plan.made[0].layers : 0;
        benchmark::DoNotOptimize(plan.gfx.data());
    }
    state.counters["layers"] = layers;
}
BENCHMARK(BM_ImportPicture256)->Unit(benchmark::kMillisecond);

// Floor: only the palette match of the same 65,536 pixels.
void BM_MatchColours256Floor(benchmark::State& state)
{
    BenchProject bench;
    const Picture picture = spreadBlocks(bench.project.palettes[1]);
    for (auto _ : state) {
        const picture_import::ColourMatch match = picture_import::matchColours(picture, bench.project.palettes[1], false);
        benchmark::DoNotOptimize(match.grid.codes.data());
    }
}
BENCHMARK(BM_MatchColours256Floor)->Unit(benchmark::kMillisecond);

// Floor: one exact composition of the imported Sprite GFX.
void BM_ComposeExactOfImportFloor(benchmark::State& state)
{
    BenchProject bench;
    const picture_import::Plan plan =
        picture_import::planImport(bench.project, spreadBlocks(bench.project.palettes[1]), benchOptions());
    if (!plan.ok) {
        state.SkipWithError("the bench picture was refused");
        return;
    }
    std::vector<SpritePattern> bank = bench.project.patterns;
    for (const auto& [slot, pattern] : plan.newPatterns)
        bank[size_t(slot)] = pattern;
    std::vector<int> codes;
    for (auto _ : state) {
        composeExactCodes(plan.gfx[0], bank, codes);
        benchmark::DoNotOptimize(codes.data());
    }
}
BENCHMARK(BM_ComposeExactOfImportFloor)->Unit(benchmark::kMillisecond);

// A 4x4 sheet of 16 frames of 128x128 in two shapes that alternate: 16
// Sprite GFX of 32 layers, sharing patterns between equal frames (two shapes
// of 32 patterns fill the bank).
void BM_ImportSheet16Frames(benchmark::State& state)
{
    BenchProject bench;
    const Palette& palette = bench.project.palettes[1];
    Picture sheet = Picture::blank(512, 512);
    for (int frame = 0; frame < 16; ++frame) {
        const Picture one = spreadBlocks(palette, 128, frame % 2);
        for (int x = 0; x < 128; ++x)
            for (int y = 0; y < 128; ++y) {
                const uint8_t* p = one.pixel(x, y);
                sheet.setPixel((frame % 4) * 128 + x, (frame / 4) * 128 + y, p[0], p[1], p[2], p[3]);
            }
    }
    picture_import::Options options = benchOptions();
    options.frameWidth = 128;
    options.frameHeight = 128;
    int patterns = 0;
    for (auto _ : state) {
        const picture_import::Plan plan = picture_import::planImport(bench.project, sheet, options);
        if (!plan.ok)
            state.SkipWithError("the bench sheet was refused");
        patterns = int(plan.newPatterns.size());
        benchmark::DoNotOptimize(plan.gfx.data());
    }
    state.counters["frames"] = 16;
    state.counters["new_patterns"] = patterns;
}
BENCHMARK(BM_ImportSheet16Frames)->Unit(benchmark::kMillisecond);

// Sprite mode 1 with 8x8 sprites: 32 cells of 8x8 spread over 256x256, four
// to a cell row, each of one colour: 32 layers, 4 planes a line. Beside it,
// the floor of one exact composition in sprite mode 1 of what it makes.
Picture spreadSingleColourCells(const Palette& palette)
{
    Picture picture = Picture::blank(256, 256);
    for (int cell = 0; cell < 32; ++cell) {
        const int left = (cell % 4) * 64;
        const int top = (cell / 4) * 32;
        for (int x = 0; x < 8; ++x)
            for (int y = 0; y < 8; ++y)
                if ((x * (cell + 1) + y) % 3 != 0 || (x == 0 && y == 0))
                    paint(picture, left + x, top + y, palette, 1 + cell % 15);
    }
    return picture;
}

struct SmallSpritesProject : BenchProject {
    SmallSpritesProject()
    {
        project.spriteKind = {1, 8, false};
        project.patterns.assign(size_t(geometryOf(project).patternsPerBank()), SpritePattern::blank());
    }
};

void BM_ImportPicture256SpriteMode1Small(benchmark::State& state)
{
    SmallSpritesProject bench;
    const Picture picture = spreadSingleColourCells(bench.project.palettes[1]);
    int layers = 0;
    for (auto _ : state) {
        const picture_import::Plan plan = picture_import::planImport(bench.project, picture, benchOptions());
        if (!plan.ok)
            state.SkipWithError("the bench picture was refused");
        layers = plan.ok ? plan.made[0].layers : 0;
        benchmark::DoNotOptimize(plan.gfx.data());
    }
    state.counters["layers"] = layers;
}
BENCHMARK(BM_ImportPicture256SpriteMode1Small)->Unit(benchmark::kMillisecond);

void BM_ComposeExactSpriteMode1SmallFloor(benchmark::State& state)
{
    SmallSpritesProject bench;
    const picture_import::Plan plan = picture_import::planImport(
        bench.project, spreadSingleColourCells(bench.project.palettes[1]), benchOptions());
    if (!plan.ok) {
        state.SkipWithError("the bench picture was refused");
        return;
    }
    std::vector<SpritePattern> bank = bench.project.patterns;
    for (const auto& [slot, pattern] : plan.newPatterns)
        bank[size_t(slot)] = pattern;
    const SpriteGeometry geometry = geometryOf(bench.project);
    std::vector<int> codes;
    for (auto _ : state) {
        composeExactCodes(plan.gfx[0], bank, codes, geometry);
        benchmark::DoNotOptimize(codes.data());
    }
}
BENCHMARK(BM_ComposeExactSpriteMode1SmallFloor)->Unit(benchmark::kMillisecond);

}  // namespace
