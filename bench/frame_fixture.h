// A headless App for frame benchmarks: counted allocations, a new project,
// and one frame of the real frame-loop steps.
#pragma once

#include <memory>

#include "app/app.h"

class HeadlessGui;

class BenchApp {
public:
    BenchApp();
    ~BenchApp();
    void frame();
    App& app() { return *application; }

private:
    std::unique_ptr<HeadlessGui> gui;
    std::unique_ptr<App> application;
};
