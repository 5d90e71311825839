// Paint mode's rebuild of a 32x32 and a 64x64 Sprite GFX after one stroke,
// beside its floor in the same run: the import planner on the same painted
// picture (which plans every cell and composes the result once, as the
// rebuild does for the cells the stroke touched).
#include <benchmark/benchmark.h>

#include "msx/exact_composition.h"
#include "msx/paint_rebuild.h"
#include "msx/picture_import.h"

namespace {

Palette benchPalette()
{
    Palette palette{"bench", {}};
    for (int code = 0; code < 16; ++code)
        palette.entries.push_back(packPaletteEntry(code & 7, (code * 3) & 7, code >> 1));
    return palette;
}

// A square of `side` pixels whose lines mix three colours that OR (1, 2, 3):
// two planes a cell.
std::vector<int> blocks(int side)
{
    std::vector<int> codes(size_t(256) * 256, -1);
    for (int x = 0; x < side; ++x)
        for (int y = 0; y < side; ++y) {
            const int pick = (x * 3 + y * 5 + x * y) % 4;
            if (pick < 3)
                codes[size_t(x) * 256 + size_t(y)] = pick + 1;
        }
    return codes;
}

Picture pictureOf(const std::vector<int>& codes, int side, const Palette& palette)
{
    Picture picture = Picture::blank(side, side);
    for (int x = 0; x < side; ++x)
        for (int y = 0; y < side; ++y) {
            const int code = codes[size_t(x) * 256 + size_t(y)];
            if (code <= 0)
                continue;
            const PaletteEntry word = palette.entries[size_t(code)];
            picture.setPixel(x, y, channelLevel(paletteRed(word)), channelLevel(paletteGreen(word)),
                             channelLevel(paletteBlue(word)));
        }
    return picture;
}

// A project holding the square as its one Sprite GFX (made by the importer)
// and the square with one stroke of colour 1 across the first cell's line 5.
struct PaintBench {
    Project project;
    std::vector<int> painted;
    Picture paintedPicture;

    explicit PaintBench(int side)
    {
        project.palettes.assign(1, Palette{});
        project.palettes.push_back(benchPalette());
        project.patterns.assign(size_t(spriteGeometry.patternsPerBank()), SpritePattern::blank());
        painted = blocks(side);
        picture_import::Options options;
        options.palette = 1;
        const picture_import::Plan plan = picture_import::planImport(project, pictureOf(painted, side, project.palettes[1]), options);
        if (plan.ok) {
            picture_import::putImportedPatterns(project.patterns, plan);
            picture_import::addImportedGfx(project.spritesGFX, plan);
        }
        for (int x = 2; x < 9; ++x)
            painted[size_t(x) * 256 + 5] = 1;
        paintedPicture = pictureOf(painted, side, project.palettes[1]);
    }
    bool ready() const { return !project.spritesGFX.empty(); }
};

void BM_PaintRebuildAfterOneStroke(benchmark::State& state)
{
    PaintBench bench(int(state.range(0)));
    if (!bench.ready()) {
        state.SkipWithError("the bench square was refused");
        return;
    }
    int kept = 0;
    for (auto _ : state) {
        const paint_rebuild::Rebuild rebuild = paint_rebuild::planRepaint(bench.project, 0, bench.painted);
        if (!rebuild.ok)
            state.SkipWithError("the stroke was refused");
        kept = rebuild.keptLayers;
        benchmark::DoNotOptimize(rebuild.layers.data());
    }
    state.counters["layers"] = double(bench.project.spritesGFX[0].layers.size());
    state.counters["kept"] = kept;
}
BENCHMARK(BM_PaintRebuildAfterOneStroke)->Arg(32)->Arg(64)->Unit(benchmark::kMillisecond);

// Floor: the import planner on the same painted picture.
void BM_ImportPlannerOnThePaintedPictureFloor(benchmark::State& state)
{
    PaintBench bench(int(state.range(0)));
    picture_import::Options options;
    options.palette = 1;
    for (auto _ : state) {
        const picture_import::Plan plan = picture_import::planImport(bench.project, bench.paintedPicture, options);
        if (!plan.ok)
            state.SkipWithError("the painted picture was refused");
        benchmark::DoNotOptimize(plan.gfx.data());
    }
}
BENCHMARK(BM_ImportPlannerOnThePaintedPictureFloor)->Arg(32)->Arg(64)->Unit(benchmark::kMillisecond);

}  // namespace
