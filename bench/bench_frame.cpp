#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "frame_fixture.h"

// One frame of the start-up interface: the sprite editor and the menu bar.
static void BM_StartupFrame(benchmark::State& state)
{
    BenchApp bench;
    for (int i = 0; i < 100; ++i)
        bench.frame();  // steady state: every buffer has grown to its size
    const uint64_t before = alloc_counter::count();
    int64_t frames = 0;
    for (auto _ : state) {
        bench.frame();
        ++frames;
    }
    state.counters["allocs_per_frame"] = double(alloc_counter::count() - before) / double(frames);
}
BENCHMARK(BM_StartupFrame)->Unit(benchmark::kMicrosecond);

// Every tool window open.
static void BM_AllToolsFrame(benchmark::State& state)
{
    BenchApp bench;
    for (ToolBase* tool : bench.app().tools)
        tool->open = true;
    for (int i = 0; i < 100; ++i)
        bench.frame();
    const uint64_t before = alloc_counter::count();
    int64_t frames = 0;
    for (auto _ : state) {
        bench.frame();
        ++frames;
    }
    state.counters["allocs_per_frame"] = double(alloc_counter::count() - before) / double(frames);
}
BENCHMARK(BM_AllToolsFrame)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
