// The composition entry in its three modes and the sprite-line warnings, on
// a full Sprite GFX, with the heap allocations per iteration. The floor is
// BM_ComposeSpriteGfx32Overlapping (the stacks alone) in the same run.
#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "frame_fixture.h"
#include "msx/composition_mode.h"
#include "msx/sprite_line_warnings.h"

namespace {

// 32 full 16 x 16 layers, every other line with the OR bit; `spread` puts
// them in a grid over sprite space, else they overlap around (100, 100).
void buildGfx(bool spread, std::vector<SpritePattern>& patterns, SpriteGfx& gfx)
{
    patterns.assign(spriteGeometry.patternsPerBank(), SpritePattern::blank());
    for (int p = 0; p < spriteGeometry.layersPerGfx(); ++p) {
        patterns[size_t(p)].pixels.fill(1);
        for (int y = 0; y < 16; ++y) {
            patterns[size_t(p)].lineColour[size_t(y)] = (p + y) % 16;
            patterns[size_t(p)].lineOr[size_t(y)] = (p + y) % 2 == 1;
        }
    }
    gfx.layers.clear();
    for (int i = 0; i < spriteGeometry.layersPerGfx(); ++i)
        gfx.layers.push_back(spread ? SpriteLayer{(i % 8) * 30, (i / 8) * 60, i, true}
                                    : SpriteLayer{100 + i % 4, 100 + i / 8, i, true});
}

void BM_ComposeMode(benchmark::State& state)
{
    std::vector<SpritePattern> patterns;
    SpriteGfx gfx;
    buildGfx(state.range(1) != 0, patterns, gfx);
    const CompositionMode mode = CompositionMode(state.range(0));
    ComposedGfx composed;
    compose(mode, gfx, patterns, composed);
    const uint64_t before = alloc_counter::count();
    for (auto _ : state) {
        compose(mode, gfx, patterns, composed);
        benchmark::DoNotOptimize(composed.codes.data());
    }
    state.counters["cells"] = benchmark::Counter(double(composed.filled.size()));
    state.counters["allocs_per_iteration"] =
        benchmark::Counter(double(alloc_counter::count() - before) / double(state.iterations()));
}
// mode: 0 plain, 1 OR draw, 2 exact.
BENCHMARK(BM_ComposeMode)
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->ArgNames({"mode", "spread"})
    ->Unit(benchmark::kMicrosecond);

void BM_SpriteLineWarnings(benchmark::State& state)
{
    std::vector<SpritePattern> patterns;
    SpriteGfx gfx;
    buildGfx(state.range(0) != 0, patterns, gfx);
    size_t count = 0;
    for (auto _ : state) {
        const std::vector<SpriteLineWarning> warnings = spriteLineWarnings(gfx, patterns);
        count = warnings.size();
        benchmark::DoNotOptimize(warnings.data());
    }
    state.counters["warnings"] = benchmark::Counter(double(count));
}
BENCHMARK(BM_SpriteLineWarnings)->Arg(0)->Arg(1)->ArgName("spread")->Unit(benchmark::kMicrosecond);

// One headless frame of the program with the sprite editor showing the
// overlapping 32-layer Sprite GFX at zoom 1 in each preview mode (the warnings
// are listed in every mode).
void BM_SpriteEditorFrameInMode(benchmark::State& state)
{
    BenchApp bench;
    Project& project = bench.project();
    SpriteGfx gfx;
    buildGfx(false, project.patterns, gfx);
    project.spritesGFX.assign(1, gfx);
    ToolSpriteEditor& editor = bench.program().spriteEditor;
    editor.preview.zoom = 1;
    editor.preview.orDraw = state.range(0) != 0;
    editor.preview.exact = state.range(0) == 2;
    editor.preview.centreOnLayer();
    measureSteadyFrames(state, bench);
}
BENCHMARK(BM_SpriteEditorFrameInMode)->Arg(0)->Arg(1)->Arg(2)->ArgName("mode")->Unit(benchmark::kMicrosecond);

}  // namespace
