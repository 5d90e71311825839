// Headless frames of the sprite editor with the "OR Colors Table" window open
// (about 420 buttons), with the allocations a steady frame makes.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <optional>

#include "alloc_counter.h"
#include "frame_fixture.h"
#include "gui/headless.h"

namespace {

enum class Scene { FullOrTable, TwoColourTab, Painting, DraggingEllipse };

// The program's frame without SDL and GL (BenchApp): the sprite editor (all 64 patterns
// drawn in the bank) and the OR table window, nothing else open.
class EditorScene {
public:
    explicit EditorScene(Scene scene) : app(&bench.app()), program(&bench.program())
    {
        for (ToolBase* tool : app->tools)
            if (tool != &program->spriteEditor)
                tool->setOpen(false);
        ToolSpriteEditor& editor = program->spriteEditor;
        std::vector<SpritePattern>& patterns = bench.project().patterns;
        for (size_t k = 0; k < patterns.size(); ++k) {
            SpritePattern& pattern = patterns[k];
            for (int i = 0; i < 256; ++i)
                pattern.pixels[size_t(i)] = (i * 7 + int(k)) % 3 == 0 ? 1 : 0;
            for (int y = 0; y < 16; ++y) {
                pattern.lineColour[size_t(y)] = (y + int(k)) % 16;
                pattern.lineOr[size_t(y)] = y % 2 == 0;
            }
        }
        editor.orColours.open = true;
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = ImVec2(1900, 1070);
        frames(3);
        ImGui::SetWindowPos("OR Colors Table", ImVec2(1150, 40));
        frames(3);
        if (scene == Scene::TwoColourTab)
            selectTwoColourTab();
        if (scene == Scene::Painting) {
            const ImVec2 origin = editor.canvas.origin;
            io.MousePos = ImVec2(origin.x + 15 * 6 + 7, origin.y + 15 * 9 + 7);
            io.MouseDown[0] = true;
        }
        if (scene == Scene::DraggingEllipse) {
            // A filled ellipse held from cell (2, 2) to cell (13, 11): its preview every frame.
            editor.canvas.chooseTool(editor.canvas.ellipse);
            editor.canvas.filledShapes = true;
            const ImVec2 origin = editor.canvas.origin;
            io.MousePos = ImVec2(origin.x + 15 * 2 + 7, origin.y + 15 * 2 + 7);
            io.MouseDown[0] = true;
            frames(2);
            io.MousePos = ImVec2(origin.x + 15 * 13 + 7, origin.y + 15 * 11 + 7);
        }
        frames(30);  // everything the GUI sizes once is sized now
    }

    void frame() { bench.frame(); }

    // The same frame with the sprite editor as the only thing drawn (no main
    // menu bar), to tell its cost and allocations from the rest.
    void editorFrame()
    {
        app->updateTools();
        ImGui::NewFrame();
        program->spriteEditor.draw();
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

    BenchApp bench;
    App* app;
    Program* program;
};

// With `wholeFrame` the program's whole frame runs, main menu bar included;
// otherwise only the sprite editor's part of it.
void runScene(benchmark::State& state, Scene scene, bool wholeFrame)
{
    EditorScene editor(scene);
    const uint64_t before = alloc_counter::count();
    if (wholeFrame)
        for (auto _ : state)
            editor.frame();
    else
        for (auto _ : state)
            editor.editorFrame();
    const double allocations = double(alloc_counter::count() - before);
    state.counters["allocs_per_frame"] = allocations / double(state.iterations());
    state.counters["vertices"] = editor.vertices();
    if (allocations > 0) {
        static char message[96];
        std::snprintf(message, sizeof message, "a steady frame allocates: %.2f per frame",
                      allocations / double(state.iterations()));
        state.SkipWithError(message);
    }
}

void BM_WholeFrameWithFullOrTable(benchmark::State& state) { runScene(state, Scene::FullOrTable, true); }
void BM_SpriteEditorWithFullOrTable(benchmark::State& state) { runScene(state, Scene::FullOrTable, false); }
void BM_SpriteEditorWithTwoColourTab(benchmark::State& state) { runScene(state, Scene::TwoColourTab, false); }
void BM_SpriteEditorPaintingWithOrTable(benchmark::State& state) { runScene(state, Scene::Painting, false); }
void BM_SpriteEditorDraggingAnEllipse(benchmark::State& state) { runScene(state, Scene::DraggingEllipse, false); }

}  // namespace

BENCHMARK(BM_WholeFrameWithFullOrTable)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SpriteEditorWithFullOrTable)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SpriteEditorWithTwoColourTab)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SpriteEditorPaintingWithOrTable)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SpriteEditorDraggingAnEllipse)->Unit(benchmark::kMicrosecond);
