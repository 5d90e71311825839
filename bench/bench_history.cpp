// The edit history: one undo and one redo of the largest steps on the largest
// project the editors can build, against the copy of the same records that
// any snapshot costs; the memory of 500 pattern steps; and a steady frame of
// the program with a full history, which must allocate nothing.
#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "document/document.h"
#include "frame_fixture.h"
#include "msx/layer_edits.h"
#include "msx/pattern_ops.h"

namespace {

// 64 busy patterns and 100 Sprite GFX of 32 layers each.
void buildLargestProject(Project& project)
{
    for (size_t k = 0; k < project.patterns.size(); ++k) {
        SpritePattern& pattern = project.patterns[k];
        for (int i = 0; i < 256; ++i)
            pattern.pixels[size_t(i)] = (i * 7 + int(k)) % 3 == 0 ? 1 : 0;
        for (int y = 0; y < 16; ++y)
            pattern.lineColour[size_t(y)] = (y + int(k)) % 16;
    }
    project.spritesGFX.clear();
    for (int g = 0; g < maxSpriteGfx; ++g) {
        SpriteGfx gfx{"Sprite GFX " + std::to_string(g + 1), {}};
        for (int l = 0; l < spriteGeometry.layersPerGfx(); ++l)
            gfx.layers.push_back(SpriteLayer{l * 7 % 241, l * 5 % 241, (g + l) % 64, true});
        project.spritesGFX.push_back(std::move(gfx));
    }
}

enum class Kind { Pattern, Bank, GfxList };

void makeStep(Document& document, Kind kind)
{
    switch (kind) {
    case Kind::Pattern:
        document.editPattern("INV", 5, [](SpritePattern& pattern) { pattern_ops::invert(pattern, 16); });
        break;
    case Kind::Bank:
        document.editBank("Exchange Patterns", 1, [](std::vector<SpritePattern>& bank) {
            SpritePattern temp;
            pattern_ops::exchangePatterns(bank, 1, 2, temp);
        });
        break;
    case Kind::GfxList:
        document.editGfxList("Delete Sprite GFX", 50, [](std::vector<SpriteGfx>& list) {
            int32_t gfx = 50, layer = 0;
            deleteSpriteGfx(list, gfx, layer);
        });
        break;
    }
}

void BM_UndoAndRedo(benchmark::State& state)
{
    Project project;
    Document document(project);
    document.newProject();
    buildLargestProject(project);
    const Kind kind = Kind(state.range(0));
    makeStep(document, kind);
    for (auto _ : state) {
        document.undo();
        document.redo();
    }
    benchmark::DoNotOptimize(project.patterns.data());
    state.counters["step_bytes"] = double(document.steps().bytes());
}
BENCHMARK(BM_UndoAndRedo)->Arg(int(Kind::Pattern))->Arg(int(Kind::Bank))->Arg(int(Kind::GfxList))->ArgName("kind");

// The floor: copying the record the step holds, which making the step costs anyway.
void BM_CopyOfTheRecord(benchmark::State& state)
{
    Project project;
    Document document(project);
    document.newProject();
    buildLargestProject(project);
    const Kind kind = Kind(state.range(0));
    for (auto _ : state) {
        if (kind == Kind::Pattern) {
            SpritePattern copy = project.patterns[5];
            benchmark::DoNotOptimize(copy);
        } else if (kind == Kind::Bank) {
            std::vector<SpritePattern> copy = project.patterns;
            benchmark::DoNotOptimize(copy.data());
        } else {
            std::vector<SpriteGfx> copy = project.spritesGFX;
            benchmark::DoNotOptimize(copy.data());
        }
    }
}
BENCHMARK(BM_CopyOfTheRecord)->Arg(int(Kind::Pattern))->Arg(int(Kind::Bank))->Arg(int(Kind::GfxList))->ArgName("kind");

// 500 pattern edits: the history's own count of its bytes, per step and in all.
void BM_MemoryOf500PatternSteps(benchmark::State& state)
{
    size_t bytes = 0;
    for (auto _ : state) {
        Project project;
        Document document(project);
        document.newProject();
        for (int i = 0; i < 500; ++i)
            document.editPattern("Paint", i % 64, [i](SpritePattern& p) { p.setPixel(i % 16, i / 64 % 16, 1); });
        bytes = document.steps().bytes();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["history_bytes"] = double(bytes);
    state.counters["bytes_per_step"] = double(bytes) / 500.0;
    state.counters["pattern_bytes"] = double(sizeof(SpritePattern));
}
BENCHMARK(BM_MemoryOf500PatternSteps)->Unit(benchmark::kMillisecond);

// 500 exchanges of two patterns of a full bank: each step against the two
// patterns it changed (the goal: at most twice them plus 256 bytes).
void BM_MemoryOf500Exchanges(benchmark::State& state)
{
    size_t bytes = 0;
    for (auto _ : state) {
        Project project;
        Document document(project);
        document.newProject();
        document.editBank("Fill", 0, [](std::vector<SpritePattern>& bank) {
            for (size_t k = 0; k < bank.size(); ++k)
                bank[k].setPixel(int(k % 16), int(k / 16), 1);
        });
        const size_t filled = document.steps().bytes();
        SpritePattern temp;
        for (int i = 0; i < 500; ++i)
            document.editBank("Exchange Patterns", 1, [&](std::vector<SpritePattern>& bank) {
                pattern_ops::exchangePatterns(bank, i % 64, (i + 1) % 64, temp);
            });
        bytes = document.steps().bytes() - filled;
        benchmark::DoNotOptimize(bytes);
    }
    const double perStep = double(bytes) / 500.0;
    state.counters["history_bytes"] = double(bytes);
    state.counters["bytes_per_step"] = perStep;
    state.counters["changed_bytes"] = double(2 * sizeof(SpritePattern));
    state.counters["ratio_to_goal"] = perStep / double(4 * sizeof(SpritePattern) + 256);
}
BENCHMARK(BM_MemoryOf500Exchanges)->Unit(benchmark::kMillisecond);

// A steady frame with 500 steps to undo and the undo menu's names in place
// allocates nothing while nothing is edited.
void BM_SteadyFrameWithAFullHistory(benchmark::State& state)
{
    BenchApp bench;
    Document& document = bench.program().document;
    for (int i = 0; i < 500; ++i)
        document.editPattern("Paint", i % 64, [i](SpritePattern& p) { p.setPixel(i % 16, i / 64 % 16, 1); });
    document.undo();
    measureSteadyFrames(state, bench);
    if (state.counters["allocs_per_frame"] > 0)
        state.SkipWithError("a steady frame allocates");
}
BENCHMARK(BM_SteadyFrameWithAFullHistory)->Unit(benchmark::kMicrosecond);

}  // namespace
