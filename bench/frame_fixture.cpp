#include "frame_fixture.h"

#include "alloc_counter.h"
#include "gui/headless.h"

BenchApp::BenchApp()
{
    alloc_counter::installImGuiAllocator();
    gui = std::make_unique<HeadlessGui>();
    ui_probe::setEnabled(false);
    resetProject();
    application = std::make_unique<Program>(*Project::instance());
    app().start();
    for (int i = 0; i < 5; ++i)
        frame();
}

BenchApp::~BenchApp()
{
    application.reset();
    gui.reset();
}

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
