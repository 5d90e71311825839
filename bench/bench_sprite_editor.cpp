// Headless frames of the sprite editor with the "OR Colors Table" window open,
// with a count of the allocations a steady frame makes (GUI allocator and
// operator new).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>

#include "gui/headless.h"

namespace {

size_t spriteBenchGuiAllocations = 0;
size_t spriteBenchNewCalls = 0;

void* spriteBenchGuiAlloc(size_t size, void*)
{
    ++spriteBenchGuiAllocations;
    return std::malloc(size);
}

void spriteBenchGuiFree(void* block, void*) { std::free(block); }

}  // namespace

// Weak, so that another counting operator new in the same binary takes over;
// the benchmark then notices that its own count no longer moves.
__attribute__((weak)) void* operator new(size_t size)
{
    ++spriteBenchNewCalls;
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr)
        throw std::bad_alloc();
    return block;
}
__attribute__((weak)) void operator delete(void* block) noexcept { std::free(block); }
__attribute__((weak)) void operator delete(void* block, size_t) noexcept { std::free(block); }

namespace {

bool newIsCounted()
{
    const size_t before = spriteBenchNewCalls;
    void* probe = ::operator new(16);
    benchmark::DoNotOptimize(probe);
    ::operator delete(probe);
    return spriteBenchNewCalls != before;
}

enum class Scene { FullOrTable, TwoColourTab, Painting };

// The program's frame without SDL and GL: the sprite editor (all 64 patterns
// drawn in the bank) and the OR table window, nothing else open.
class EditorScene {
public:
    explicit EditorScene(Scene scene)
    {
        ImGui::SetAllocatorFunctions(spriteBenchGuiAlloc, spriteBenchGuiFree);
        gui = std::make_unique<HeadlessGui>();
        ui_probe::setEnabled(false);
        resetProject();
        app = std::make_unique<App>();
        app->start();
        for (ToolBase* tool : app->tools)
            if (tool != &app->spriteEditor)
                tool->open = false;
        ToolSpriteEditor& editor = app->spriteEditor;
        for (size_t k = 0; k < editor.patterns->size(); ++k) {
            SpritePattern& pattern = (*editor.patterns)[k];
            for (int i = 0; i < 256; ++i)
                pattern.pixels[size_t(i)] = (i * 7 + int(k)) % 3 == 0 ? 1 : 0;
            for (int y = 0; y < 16; ++y) {
                pattern.lineColour[size_t(y)] = (y + int(k)) % 16;
                pattern.lineOr[size_t(y)] = y % 2 == 0;
            }
        }
        editor.showOrTable = true;
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = ImVec2(1900, 1070);
        frames(3);
        ImGui::SetWindowPos("OR Colors Table", ImVec2(1150, 40));
        frames(3);
        if (scene == Scene::TwoColourTab)
            selectTwoColourTab();
        if (scene == Scene::Painting) {
            const ImVec2 origin = editor.canvasOrigin;
            io.MousePos = ImVec2(origin.x + 15 * 6 + 7, origin.y + 15 * 9 + 7);
            io.MouseDown[0] = true;
        }
        frames(30);  // everything the GUI sizes once is sized now
    }

    ~EditorScene()
    {
        app.reset();
        gui.reset();
        resetProject();
    }

    void frame()
    {
        app->beforeGuiFrame(false);
        ImGui::NewFrame();
        app->drawTools();
        ImGui::Render();
    }

    // The same frame with the sprite editor as the only thing drawn (no main
    // menu bar), to tell its cost and allocations from the rest.
    void editorFrame()
    {
        app->updateTools();
        ImGui::NewFrame();
        app->spriteEditor.draw();
        ImGui::Render();
    }

    void frames(int count)
    {
        for (int i = 0; i < count; ++i)
            frame();
    }

    int vertices() const { return ImGui::GetDrawData()->TotalVtxCount; }

private:
    void selectTwoColourTab()
    {
        ui_probe::setEnabled(true);
        frame();
        const std::optional<ui_probe::Rect> tab = ui_probe::find("OR Colors Table/2 Colors");
        ui_probe::setEnabled(false);
        ui_probe::clear();
        if (!tab)
            return;
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = tab->centre();
        frame();
        io.MouseDown[0] = true;
        frame();
        io.MouseDown[0] = false;
        frame();
        io.MousePos = ImVec2(1900, 1070);
    }

    std::unique_ptr<HeadlessGui> gui;
    std::unique_ptr<App> app;
};

// With `wholeFrame` the program's whole frame runs, main menu bar included;
// otherwise only the sprite editor's part of it, which must not allocate.
void runScene(benchmark::State& state, Scene scene, bool wholeFrame)
{
    if (!newIsCounted()) {
        state.SkipWithError("operator new is not counted by this file's counter");
        return;
    }
    EditorScene editor(scene);
    const size_t guiBefore = spriteBenchGuiAllocations, newBefore = spriteBenchNewCalls;
    if (wholeFrame)
        for (auto _ : state)
            editor.frame();
    else
        for (auto _ : state)
            editor.editorFrame();
    const double frames = double(state.iterations());
    const double guiAllocations = double(spriteBenchGuiAllocations - guiBefore);
    const double newCalls = double(spriteBenchNewCalls - newBefore);
    state.counters["gui_allocs_per_frame"] = guiAllocations / frames;
    state.counters["new_per_frame"] = newCalls / frames;
    state.counters["vertices"] = editor.vertices();
    if (!wholeFrame && guiAllocations + newCalls > 0) {
        static char message[128];
        std::snprintf(message, sizeof message, "a steady frame allocates: %.2f GUI, %.2f new per frame",
                      guiAllocations / frames, newCalls / frames);
        state.SkipWithError(message);
    }
}

void BM_WholeFrameWithFullOrTable(benchmark::State& state) { runScene(state, Scene::FullOrTable, true); }
void BM_SpriteEditorWithFullOrTable(benchmark::State& state) { runScene(state, Scene::FullOrTable, false); }
void BM_SpriteEditorWithTwoColourTab(benchmark::State& state) { runScene(state, Scene::TwoColourTab, false); }
void BM_SpriteEditorPaintingWithOrTable(benchmark::State& state) { runScene(state, Scene::Painting, false); }

}  // namespace

BENCHMARK(BM_WholeFrameWithFullOrTable)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SpriteEditorWithFullOrTable)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SpriteEditorWithTwoColourTab)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SpriteEditorPaintingWithOrTable)->Unit(benchmark::kMicrosecond);

