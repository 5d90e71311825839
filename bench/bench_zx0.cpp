// ZX0 compression of 64 KB (the largest input it is meant for) and of a
// pattern table, against zlib's deflate at level 9 on the same bytes (the
// floor: an LZ77 compressor that searches by hash chains, not every offset).
#include <benchmark/benchmark.h>

#include <zlib.h>

#include "msx/zx0.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Half sprite-like data (runs of zeros between repeated noise), half noise.
Bytes input(size_t size)
{
    Bytes bytes(size);
    uint32_t seed = 1;
    Bytes noise(4096);
    for (uint8_t& b : noise) {
        seed = seed * 1664525u + 1013904223u;
        b = uint8_t(seed >> 24);
    }
    for (size_t i = 0; i < size; ++i) {
        seed = seed * 1664525u + 1013904223u;
        bytes[i] = i < size / 2 ? (i % 512 < 300 ? 0 : noise[i % noise.size()]) : uint8_t(seed >> 24);
    }
    return bytes;
}

void BM_Zx0Compress(benchmark::State& state)
{
    const Bytes bytes = input(size_t(state.range(0)));
    size_t packed = 0;
    for (auto _ : state) {
        const Bytes stream = zx0::compress(bytes);
        packed = stream.size();
        benchmark::DoNotOptimize(stream.data());
    }
    state.counters["bytes"] = double(packed);
}
BENCHMARK(BM_Zx0Compress)->Arg(3072)->Arg(65536)->Unit(benchmark::kMillisecond);

void BM_Zx0FloorDeflate9(benchmark::State& state)
{
    const Bytes bytes = input(size_t(state.range(0)));
    Bytes out(compressBound(uLong(bytes.size())));
    uLongf packed = 0;
    for (auto _ : state) {
        packed = uLongf(out.size());
        compress2(out.data(), &packed, bytes.data(), uLong(bytes.size()), 9);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = double(packed);
}
BENCHMARK(BM_Zx0FloorDeflate9)->Arg(3072)->Arg(65536)->Unit(benchmark::kMillisecond);

}  // namespace
