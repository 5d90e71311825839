// A headless App for frame benchmarks: counted allocations, a new project,
// and one frame of the real frame-loop steps.
#pragma once

#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "app/app.h"
#include "program/program.h"

class HeadlessGui;
struct OwnedProgram;

class BenchApp {
public:
    BenchApp();
    ~BenchApp();
    void frame();
    App& app();
    Program& program();
    Project& project();

private:
    std::unique_ptr<HeadlessGui> gui;
    std::unique_ptr<OwnedProgram> application;
};

// Runs `bench` for 100 frames until every buffer has its steady size, then
// times its frames and reports the heap allocations of a steady frame as the
// counter "allocs_per_frame".
void measureSteadyFrames(benchmark::State& state, BenchApp& bench);

// 32 layers of full 16 x 16 patterns, all overlapping around (100, 100), with
// every other line carrying the OR bit.
void buildOverlappingGfx(std::vector<SpritePattern>& patterns, SpriteGfx& gfx);

// A copy of bench/data/largest.vedrak in a temporary folder of its own (an
// Open writes its backup next to the file), removed afterwards.
struct LargestProjectCopy {
    LargestProjectCopy();
    ~LargestProjectCopy();
    std::string folder;
    std::string path;
};
