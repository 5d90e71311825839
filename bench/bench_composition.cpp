// Composition of a full Sprite GFX and the headless frame of the sprite editor
// showing it. The frame benchmarks also count heap allocations per frame, both
// through ImGui's allocator and through operator new.
#include <atomic>
#include <cstdlib>
#include <new>

#include <benchmark/benchmark.h>

#include "gui/headless.h"
#include "tools/sprite_editor/core/composition.h"

namespace {
std::atomic<long long> compositionBenchNewCount{0};
std::atomic<long long> compositionBenchImGuiAllocCount{0};

void* compositionBenchImGuiAlloc(size_t size, void*)
{
    ++compositionBenchImGuiAllocCount;
    return std::malloc(size);
}

void compositionBenchImGuiFree(void* block, void*) { std::free(block); }
}  // namespace

// Counting replacement of the global allocation functions of this binary.
void* operator new(size_t size)
{
    ++compositionBenchNewCount;
    if (void* block = std::malloc(size == 0 ? 1 : size))
        return block;
    throw std::bad_alloc();
}
void* operator new[](size_t size) { return operator new(size); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, size_t) noexcept { std::free(block); }
void operator delete[](void* block, size_t) noexcept { std::free(block); }

namespace {

// 32 layers of full 16 x 16 patterns, all overlapping around (100, 100), with
// every other line carrying the OR bit.
void buildOverlappingGfx(std::vector<SpritePattern>& patterns, SpriteGfx& gfx)
{
    patterns.assign(patternCount, SpritePattern::blank());
    for (int p = 0; p < maxLayers; ++p)
        for (int x = 0; x < 16; ++x)
            for (int y = 0; y < 16; ++y) {
                patterns[size_t(p)].setPixel(x, y, 1);
                patterns[size_t(p)].lineColour[size_t(y)] = (p + y) % 16;
                patterns[size_t(p)].lineOr[size_t(y)] = (p + y) % 2 == 1;
            }
    gfx.name = "bench";
    gfx.layers.clear();
    for (int i = 0; i < maxLayers; ++i)
        gfx.layers.push_back(SpriteLayer{100 + i % 4, 100 + i / 8, i, true});
}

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
    const long long before = compositionBenchNewCount;
    for (auto _ : state) {
        composeStacks(gfx, patterns, stacks, filled);
        int sum = 0;
        for (const int32_t cell : filled)
            sum += composeColourCode(stacks[size_t(cell)], orDraw);
        benchmark::DoNotOptimize(sum);
    }
    state.counters["cells"] = benchmark::Counter(double(filled.size()));
    state.counters["allocs_per_iteration"] =
        benchmark::Counter(double(compositionBenchNewCount - before) / double(state.iterations()));
}
BENCHMARK(BM_ComposeSpriteGfx32Overlapping)->Arg(0)->Arg(1)->ArgName("orDraw")->Unit(benchmark::kMicrosecond);

// One headless frame of the program with the sprite editor showing the
// 32-layer Sprite GFX at zoom state.range(0).
void BM_SpriteEditorFrame(benchmark::State& state)
{
    ImGui::SetAllocatorFunctions(compositionBenchImGuiAlloc, compositionBenchImGuiFree, nullptr);
    {
        HeadlessGui gui;
        ui_probe::setEnabled(false);  // the program never records widgets
        resetProject();
        App app;
        app.start();
        Project& project = *Project::instance();
        SpriteGfx gfx;
        buildOverlappingGfx(project.sprites, gfx);
        project.spritesGFX.assign(1, gfx);
        ToolSpriteEditor& editor = app.spriteEditor;
        editor.previewZoom = int(state.range(0));
        editor.currentLayer = 31;
        editor.centreOnLayer();
        ImGui::GetIO().MousePos = ImVec2(-1, -1);
        const auto oneFrame = [&app] {
            app.beforeGuiFrame(false);
            ImGui::NewFrame();
            app.drawTools();
            ImGui::Render();
        };
        for (int i = 0; i < 20; ++i)  // windows, tables and stacks reach their steady size
            oneFrame();
        const long long newBefore = compositionBenchNewCount, imguiBefore = compositionBenchImGuiAllocCount;
        for (auto _ : state)
            oneFrame();
        const double frames = double(state.iterations());
        state.counters["new_per_frame"] = benchmark::Counter(double(compositionBenchNewCount - newBefore) / frames);
        state.counters["imgui_allocs_per_frame"] =
            benchmark::Counter(double(compositionBenchImGuiAllocCount - imguiBefore) / frames);
        resetProject();
    }
    ImGui::SetAllocatorFunctions(nullptr, nullptr, nullptr);
}
BENCHMARK(BM_SpriteEditorFrame)->Arg(1)->Arg(16)->ArgName("zoom")->Unit(benchmark::kMicrosecond);

}  // namespace
