#include <benchmark/benchmark.h>

#include "frame_fixture.h"

// One frame of the start-up interface: the sprite editor and the menu bar.
static void BM_StartupFrame(benchmark::State& state)
{
    BenchApp bench;
    measureSteadyFrames(state, bench);
}
BENCHMARK(BM_StartupFrame)->Unit(benchmark::kMicrosecond);

// Every tool window open.
static void BM_AllToolsFrame(benchmark::State& state)
{
    BenchApp bench;
    for (ToolBase* tool : bench.app().tools)
        tool->open = true;
    measureSteadyFrames(state, bench);
}
BENCHMARK(BM_AllToolsFrame)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
