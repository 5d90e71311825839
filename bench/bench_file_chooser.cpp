#include <filesystem>
#include <fstream>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "alloc_counter.h"
#include "app/core/chooser_model.h"
#include "app/file_chooser.h"
#include "frame_fixture.h"

namespace fs = std::filesystem;

namespace {

// A temporary folder holding `count` project files and as many other files.
struct FilledFolder {
    explicit FilledFolder(int64_t count)
    {
        std::string pattern = (fs::temp_directory_path() / "korvane-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            return;
        path = pattern;
        for (int64_t i = 0; i < count; ++i) {
            std::ofstream(path / ("level" + std::to_string(i) + ".vedrak")) << "{}";
            std::ofstream(path / ("notes" + std::to_string(i) + ".txt")) << "";
        }
    }
    ~FilledFolder()
    {
        std::error_code error;
        if (!path.empty())
            fs::remove_all(path, error);
    }
    fs::path path;
};

}  // namespace

// Reading, filtering and sorting a folder, as the chooser does when it opens or changes folder.
static void BM_ListDirectory(benchmark::State& state)
{
    FilledFolder folder(state.range(0));
    if (folder.path.empty()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    std::error_code error;
    for (auto _ : state)
        benchmark::DoNotOptimize(chooser::listDirectory(folder.path, ".vedrak", error));
}
BENCHMARK(BM_ListDirectory)->Arg(10)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A frame with the save chooser showing a folder of `state.range(0)` project files.
static void BM_SaveChooserFrame(benchmark::State& state)
{
    FilledFolder folder(state.range(0));
    if (folder.path.empty()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const fs::path previous = fs::current_path();
    fs::current_path(folder.path);
    {
        BenchApp bench;
        bench.app().mainMenuBar.saveProjectCommand();
        measureSteadyFrames(state, bench);
        file_chooser::close();
    }
    fs::current_path(previous);
}
BENCHMARK(BM_SaveChooserFrame)->Arg(10)->Arg(10000)->Unit(benchmark::kMicrosecond);
