// Loading and saving the largest project the editors can make (64 patterns,
// 100 Sprite GFX of 32 layers, 100 animations of 255 frames, 50 palettes:
// bench/data/largest.vedrak), next to nlohmann json's own parse and dump of
// the same text.
//
// Files go to $KORVANE_BENCH_DIR, or to the system's temporary folder.
#include <chrono>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include <benchmark/benchmark.h>

#include "gui/largest_project.h"
#include "project/project.h"
#include "project/project_storage.h"

namespace {

namespace fs = std::filesystem;

// Returns the bytes unchanged, as the stream is binary. A file that can't be opened gives an empty
// string, not an error.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A folder for the benchmark's files, removed afterwards.
struct BenchFolder {
    // The object owns this folder: destroying a copy would delete it while the original still uses
    // it.
    fs::path path;
    BenchFolder()
    {
        const char* base = std::getenv("KORVANE_BENCH_DIR");
        // An unset or empty variable falls back to the temporary folder. mkdtemp replaces the six
        // X's in place, so the name needs a writable string.
        std::string pattern = ((base && *base) ? fs::path(base) : fs::temp_directory_path()) / "korvane-bench-XXXXXX";
        if (!::mkdtemp(pattern.data()))
            std::abort();
        path = pattern;
    }
    ~BenchFolder() { fs::remove_all(path); }
    std::string operator/(const char* name) const { return (path / name).string(); }
};

// The largest project's file, copied where its loads can write their backups.
struct LargestFile {
    BenchFolder folder;
    std::string path = folder / "largest.vedrak";
    std::string text;
    LargestFile()
    {
        fs::copy_file(largestProjectFile(), path);
        text = readFile(path);
        if (text.empty())
            std::abort();
    }
};

// The reference: nlohmann json's parse and dump of the same text.
size_t referenceParseDump(const std::string& text)
{
    // parse throws on malformed text. dump without arguments writes compact JSON, and
    // DoNotOptimize keeps the compiler from dropping the work.
    const nlohmann::json value = nlohmann::json::parse(text);
    const std::string out = value.dump();
    benchmark::DoNotOptimize(out.data());
    return out.size();
}

}  // namespace

// load (with its backup) and save, through real files.
static void BM_StorageLoadSave(benchmark::State& state)
{
    LargestFile file;
    Project project;
    for (auto _ : state) {
        if (storage::load(project, file.path).code() != 0 || storage::save(project, file.folder / "saved.vedrak", false).code() != 0)
            state.SkipWithError("storage failed");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(file.text.size()) * 2);
    state.counters["file_kB"] = double(file.text.size()) / 1000.0;
}
BENCHMARK(BM_StorageLoadSave)->Unit(benchmark::kMillisecond);

static void BM_StorageLoad(benchmark::State& state)
{
    LargestFile file;
    Project project;
    for (auto _ : state) {
        if (storage::load(project, file.path).code() != 0)
            state.SkipWithError("load failed");
    }
}
BENCHMARK(BM_StorageLoad)->Unit(benchmark::kMillisecond);

static void BM_StorageSave(benchmark::State& state)
{
    LargestFile file;
    Project project;
    if (storage::load(project, file.path).code() != 0)
        state.SkipWithError("load failed");
    for (auto _ : state) {
        if (storage::save(project, file.folder / "saved.vedrak", false).code() != 0)
            state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_StorageSave)->Unit(benchmark::kMillisecond);

static void BM_ReferenceParseDump(benchmark::State& state)
{
    // Works on the text already in memory, so no file access is timed.
    LargestFile file;
    for (auto _ : state)
        benchmark::DoNotOptimize(referenceParseDump(file.text));
}
BENCHMARK(BM_ReferenceParseDump)->Unit(benchmark::kMillisecond);

// Both in the same iterations: load + save against parse + dump, in wall time
// (the save's flush to the disk included) and in CPU time.
static void BM_StorageAgainstReference(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    LargestFile file;
    Project project;
    double storage = 0, reference = 0;
    std::clock_t storageCpu = 0, referenceCpu = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        const std::clock_t cpuStart = std::clock();
        if (storage::load(project, file.path).code() != 0 || storage::save(project, file.folder / "saved.vedrak", false).code() != 0)
            state.SkipWithError("storage failed");
        const auto middle = Clock::now();
        const std::clock_t cpuMiddle = std::clock();
        benchmark::DoNotOptimize(referenceParseDump(file.text));
        const auto end = Clock::now();
        const std::clock_t cpuEnd = std::clock();
        storage += std::chrono::duration<double, std::milli>(middle - start).count();
        reference += std::chrono::duration<double, std::milli>(end - middle).count();
        storageCpu += cpuMiddle - cpuStart;
        referenceCpu += cpuEnd - cpuMiddle;
    }
    const double n = double(state.iterations());
    state.counters["storage_ms"] = storage / n;
    state.counters["reference_ms"] = reference / n;
    state.counters["ratio"] = storage / reference;
    state.counters["storage_cpu_ms"] = double(storageCpu) * 1000.0 / CLOCKS_PER_SEC / n;
    state.counters["reference_cpu_ms"] = double(referenceCpu) * 1000.0 / CLOCKS_PER_SEC / n;
    state.counters["cpu_ratio"] = double(storageCpu) / double(referenceCpu);
}
BENCHMARK(BM_StorageAgainstReference)->Unit(benchmark::kMillisecond);
