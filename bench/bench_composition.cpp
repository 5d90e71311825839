// Composition of a full Sprite GFX and the headless frame of the sprite editor
// showing it, with the heap allocations per frame (shared counter).
#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "frame_fixture.h"
#include "msx/composition.h"

namespace {

// Filling the stacks alone, walking the whole table to empty it (the form a
// one-off caller uses).
void BM_ComposeStacksFullClear(benchmark::State& state)
{
    std::vector<SpritePattern> patterns;
    SpriteGfx gfx;
    buildOverlappingGfx(patterns, gfx);
    std::vector<PixelStack> stacks(pixelStackCount);
    composeStacks(gfx, patterns, stacks);
    for (auto _ : state) {
        composeStacks(gfx, patterns, stacks);
        benchmark::DoNotOptimize(stacks.data());
    }
}
BENCHMARK(BM_ComposeStacksFullClear)->Unit(benchmark::kMicrosecond);

// What the preview computes per frame: the stacks, emptied through the list
// of filled cells, then the colour of every filled cell.
void BM_ComposeSpriteGfx32Overlapping(benchmark::State& state)
{
    std::vector<SpritePattern> patterns;
    SpriteGfx gfx;
    buildOverlappingGfx(patterns, gfx);
    std::vector<PixelStack> stacks(pixelStackCount);
    std::vector<int32_t> filled;
    composeStacks(gfx, patterns, stacks, filled);
    const bool orDraw = state.range(0) != 0;
    const uint64_t before = alloc_counter::count();
    for (auto _ : state) {
        composeStacks(gfx, patterns, stacks, filled);
        int sum = 0;
        for (const int32_t cell : filled)
            sum += composeColourCode(stacks[size_t(cell)], orDraw);
        benchmark::DoNotOptimize(sum);
    }
    state.counters["cells"] = benchmark::Counter(double(filled.size()));
    state.counters["allocs_per_iteration"] =
        benchmark::Counter(double(alloc_counter::count() - before) / double(state.iterations()));
}
BENCHMARK(BM_ComposeSpriteGfx32Overlapping)->Arg(0)->Arg(1)->ArgName("orDraw")->Unit(benchmark::kMicrosecond);

// One headless frame of the program with the sprite editor showing the
// 32-layer Sprite GFX at zoom state.range(0), centred on its last layer.
void BM_SpriteEditorFrame(benchmark::State& state)
{
    BenchApp bench;
    Project& project = bench.project();
    SpriteGfx gfx;
    buildOverlappingGfx(project.patterns, gfx);
    project.spritesGFX.assign(1, gfx);
    ToolSpriteEditor& editor = bench.program().spriteEditor;
    editor.preview.zoom = int(state.range(0));
    editor.state.currentLayer = spriteGeometry.layersPerGfx() - 1;
    editor.preview.centreOnLayer();
    measureSteadyFrames(state, bench);
}
BENCHMARK(BM_SpriteEditorFrame)->Arg(1)->Arg(16)->ArgName("zoom")->Unit(benchmark::kMicrosecond);

}  // namespace
