/*
 * Runs the application's frame loop without a real window and prepares the data that frame
 * benchmarks draw. A BenchApp builds the GUI, then the program, and draws a few frames at once, so
 * callers get an app already started. Steady-frame measuring reads the shared allocation counter
 * around its timed loop, after a warm-up.
 */
#include "frame_fixture.h"

#include <cstdlib>
#include <filesystem>

#include "alloc_counter.h"
#include "gui/headless.h"
#include "gui/largest_project.h"

BenchApp::BenchApp()
{
    // Must come before the GUI is built, so that ImGui's first allocations already go through the
    // counter.
    alloc_counter::installImGuiAllocator();
    gui = std::make_unique<HeadlessGui>();
    ui_probe::setEnabled(false);
    application = std::make_unique<OwnedProgram>();
    app().start();
    for (int i = 0; i < 5; ++i)
        frame();
}

BenchApp::~BenchApp()
{
    // The program goes first, while the GUI it was started under still exists.
    application.reset();
    gui.reset();
}

App& BenchApp::app() { return application->program.frameLoop; }
Program& BenchApp::program() { return application->program; }
Project& BenchApp::project() { return application->project; }

void BenchApp::frame()
{
    app().beforeGuiFrame(false);
    ImGui::NewFrame();
    app().drawTools();
    ImGui::Render();
}

void measureSteadyFrames(benchmark::State& state, BenchApp& bench)
{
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

void buildOverlappingGfx(std::vector<SpritePattern>& patterns, SpriteGfx& gfx)
{
    patterns.assign(spriteGeometry.patternsPerBank(), SpritePattern::blank());
    for (int p = 0; p < spriteGeometry.layersPerGfx(); ++p)
        for (int x = 0; x < 16; ++x)
            for (int y = 0; y < 16; ++y) {
                patterns[size_t(p)].setPixel(x, y, 1);
                patterns[size_t(p)].lineColour[size_t(y)] = (p + y) % 16;
                patterns[size_t(p)].lineOr[size_t(y)] = (p + y) % 2 == 1;
            }
    gfx.name = "bench";
    gfx.layers.clear();
    for (int i = 0; i < spriteGeometry.layersPerGfx(); ++i)
        gfx.layers.push_back(SpriteLayer{100 + i % 4, 100 + i / 8, i, true});
}

LargestProjectCopy::LargestProjectCopy()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "korvane-largest-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern holds the real folder name only after this
    // call.
    if (!::mkdtemp(pattern.data()))
        std::abort();
    folder = pattern;
    path = (std::filesystem::path(folder) / "largest.vedrak").string();
    std::filesystem::copy_file(largestProjectFile(), path);
}

LargestProjectCopy::~LargestProjectCopy() { std::filesystem::remove_all(folder); }
