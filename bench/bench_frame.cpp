#include <chrono>

#include <benchmark/benchmark.h>
#include <imgui.h>

#include "alloc_counter.h"
#include "frame_fixture.h"
#include "gui/heavy_project.h"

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
        tool->setOpen(true);
    measureSteadyFrames(state, bench);
}
BENCHMARK(BM_AllToolsFrame)->Unit(benchmark::kMicrosecond);

namespace {

// The floor: CPU seconds of one empty GUI frame (NewFrame, Render) in a
// context of its own, measured over `count` frames.
double emptyFrameSeconds(int count)
{
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGuiContext* empty = ImGui::CreateContext();
    ImGui::SetCurrentContext(empty);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(1920, 1080);
    io.DeltaTime = 1.0f / 60.0f;
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    for (int i = 0; i < 100; ++i) {
        ImGui::NewFrame();
        ImGui::Render();
    }
    const std::clock_t start = std::clock();
    for (int i = 0; i < count; ++i) {
        ImGui::NewFrame();
        ImGui::Render();
    }
    const double seconds = double(std::clock() - start) / CLOCKS_PER_SEC / count;
    ImGui::DestroyContext(empty);
    ImGui::SetCurrentContext(previous);
    return seconds;
}

int largestDrawList(const ImDrawData& data)
{
    int largest = 0;
    for (int i = 0; i < data.CmdListsCount; ++i)
        largest = std::max(largest, data.CmdLists[i]->VtxBuffer.Size);
    return largest;
}

}  // namespace

// The heaviest view: all 64 patterns filled (every pixel, or every other pixel
// for the most runs), every tool window and the OR table open, the preview
// showing a 32-layer Sprite GFX spread over the sprite space at x16 (or x1).
// Next to it, in the same run, an empty GUI frame: the floor, and the ratio.
static void BM_HeaviestViewFrame(benchmark::State& state)
{
    const PatternFill fill = state.range(0) == 0 ? PatternFill::Full : PatternFill::Checker;
    BenchApp bench;
    ImGui::GetIO().BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;  // as the GL 3.2+ renderer
    showHeaviestView(bench.program(), fill, int(state.range(1)));
    for (int i = 0; i < 100; ++i)
        bench.frame();
    const uint64_t before = alloc_counter::count();
    const std::clock_t start = std::clock();
    int64_t frames = 0;
    for (auto _ : state) {
        bench.frame();
        ++frames;
    }
    const double frameSeconds = double(std::clock() - start) / CLOCKS_PER_SEC / double(frames);
    state.counters["allocs_per_frame"] = double(alloc_counter::count() - before) / double(frames);
    const ImDrawData& data = *ImGui::GetDrawData();
    state.counters["vertices"] = data.TotalVtxCount;
    state.counters["largest_list"] = largestDrawList(data);
    const double floorSeconds = emptyFrameSeconds(20000);
    state.counters["floor_us"] = floorSeconds * 1e6;
    state.counters["ratio"] = frameSeconds / floorSeconds;
}
BENCHMARK(BM_HeaviestViewFrame)
    ->ArgsProduct({{0, 1}, {16, 1}})
    ->ArgNames({"checker", "zoom"})
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
