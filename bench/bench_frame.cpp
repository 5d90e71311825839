#include <chrono>
#include <cmath>

#include <benchmark/benchmark.h>
#include <imgui.h>

#include "alloc_counter.h"
#include "frame_fixture.h"
#include "app/core/frame_pacer.h"
#include "gui/heavy_project.h"
#include "gui/largest_project.h"

// One frame of the start-up interface: the sprite editor and the menu bar.
static void BM_StartupFrame(benchmark::State& state)
{
    BenchApp bench;
    measureSteadyFrames(state, bench);
}
BENCHMARK(BM_StartupFrame)->Unit(benchmark::kMicrosecond);

// Every tool window open.
static void BM_AllToolsFrame(benchmark::State& state)
{
    BenchApp bench;
    for (ToolBase* tool : bench.app().tools)
        tool->setOpen(true);
    measureSteadyFrames(state, bench);
}
BENCHMARK(BM_AllToolsFrame)->Unit(benchmark::kMicrosecond);

namespace {

int largestDrawList(const ImDrawData& data)
{
    int largest = 0;
    for (int i = 0; i < data.CmdListsCount; ++i)
        largest = std::max(largest, data.CmdLists[i]->VtxBuffer.Size);
    return largest;
}

// The floor: a GUI frame (NewFrame, Render) that emits `vertices` vertices
// with AddRectFilled into one list and draws no window, in a context of its
// own. Its blocks are run between the measured frame's blocks, so that both
// meet the same machine: a busy or throttled spell slows both alike.
class VertexFloor {
public:
    explicit VertexFloor(int vertices) : rects(vertices / 4), previous(ImGui::GetCurrentContext())
    {
        context = ImGui::CreateContext();
        ImGui::SetCurrentContext(context);
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.DisplaySize = ImVec2(1920, 1080);
        io.DeltaTime = 1.0f / 60.0f;
        io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
        unsigned char* pixels = nullptr;
        int width = 0, height = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
        for (int i = 0; i < 100; ++i)
            frame();
        ImGui::SetCurrentContext(previous);
    }
    ~VertexFloor() { ImGui::DestroyContext(context); }
    VertexFloor(const VertexFloor&) = delete;
    VertexFloor& operator=(const VertexFloor&) = delete;

    // CPU seconds a frame over `count` frames.
    double block(int count)
    {
        ImGui::SetCurrentContext(context);
        const std::clock_t start = std::clock();
        for (int i = 0; i < count; ++i)
            frame();
        const double seconds = double(std::clock() - start) / CLOCKS_PER_SEC / count;
        ImGui::SetCurrentContext(previous);
        return seconds;
    }

private:
    void frame() const
    {
        ImGui::NewFrame();
        ImDrawList* list = ImGui::GetBackgroundDrawList();
        for (int r = 0; r < rects; ++r) {
            const float x = float(r % 400) * 4.0f, y = float(r / 400 % 250) * 4.0f;
            list->AddRectFilled(ImVec2(x, y), ImVec2(x + 3.0f, y + 3.0f), IM_COL32(r & 255, 128, 64, 255));
        }
        ImGui::Render();
    }

    int rects;
    ImGuiContext* previous;
    ImGuiContext* context = nullptr;
};

}  // namespace

// The heaviest real view: the largest project (bench/data/largest.vedrak)
// opened through the program's Open, every tool window and the OR table open,
// the preview on the last layer of the first Sprite GFX at x16 (or x1), the
// first animation (255 frames) at rest or playing. Next to it, in the same
// run and in blocks between the frame's, the floor: a window-less frame
// emitting as many vertices with AddRectFilled, and the ratio.
static void BM_HeaviestViewFrame(benchmark::State& state)
{
    const bool playing = state.range(0) == 1;
    LargestProjectCopy file;
    BenchApp bench;
    ImGui::GetIO().BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;  // as the GL 3.2+ renderer
    bench.app().mainMenuBar.openProjectFile(file.path);
    if (bench.program().document.project().animations.size() != size_t(maxAnimations))
        state.SkipWithError("the largest project did not open");
    showEveryWindow(bench.program(), int(state.range(1)));
    // Steady: 100 frames, and while playing a whole pass of the animation
    // first (one frame a tick), so that every buffer has met every picture.
    int warmUp = 100;
    if (playing) {
        bench.program().animations.player.play();
        for (const AnimationFrame& frame : bench.program().document.project().animations[0].frames)
            warmUp += frame.ticks;
    }
    for (int i = 0; i < warmUp; ++i)
        bench.frame();
    VertexFloor floor(ImGui::GetDrawData()->TotalVtxCount);
    // CPU time a frame, of the frame and of its floor: the quickest of their
    // alternating blocks of 10 frames (a loaded machine slows blocks, never
    // speeds them).
    constexpr int block = 10;
    double frameSeconds = 1e9, floorSeconds = 1e9;
    uint64_t allocations = 0;
    int64_t frames = 0;
    std::clock_t blockStart = std::clock();
    uint64_t blockAllocations = alloc_counter::count();
    for (auto _ : state) {
        bench.frame();
        if (++frames % block != 0)
            continue;
        const std::clock_t now = std::clock();
        allocations += alloc_counter::count() - blockAllocations;
        frameSeconds = std::min(frameSeconds, double(now - blockStart) / CLOCKS_PER_SEC / block);
        state.PauseTiming();
        floorSeconds = std::min(floorSeconds, floor.block(block));
        state.ResumeTiming();
        blockStart = std::clock();
        blockAllocations = alloc_counter::count();
    }
    if (frames < block) {
        frameSeconds = double(std::clock() - blockStart) / CLOCKS_PER_SEC / double(std::max<int64_t>(frames, 1));
        floorSeconds = floor.block(block);
    }
    allocations += alloc_counter::count() - blockAllocations;
    state.counters["allocs_per_frame"] = double(allocations) / double(std::max<int64_t>(frames, 1));
    const ImDrawData& data = *ImGui::GetDrawData();
    state.counters["vertices"] = data.TotalVtxCount;
    state.counters["largest_list"] = largestDrawList(data);
    state.counters["frame_cpu_us"] = frameSeconds * 1e6;
    state.counters["floor_us"] = floorSeconds * 1e6;
    state.counters["ratio"] = frameSeconds / floorSeconds;
}
BENCHMARK(BM_HeaviestViewFrame)
    ->ArgsProduct({{0, 1}, {16, 1}})
    ->ArgNames({"playing", "zoom"})
    ->Unit(benchmark::kMicrosecond);

// Playback as the frame loop paces it: an animation of 24 frames, each
// `ticks` long, at 50 or 60 Hz, played for 10 s of a simulated clock through
// the real frame pacer and frames of the real program (each taking 1 ms).
// Counted: frames drawn against the pictures the animation needs (its first
// and one per change), and how late the latest frame started after its
// picture was due, in display frames.
static void BM_PlaybackFrames(benchmark::State& state)
{
    const int rate = int(state.range(0));
    const int ticks = int(state.range(1));
    constexpr double duration = 10.0;
    BenchApp bench;
    Project& project = bench.project();
    project.spritesGFX.assign(2, SpriteGfx{"frame", {SpriteLayer{100, 100, 0, true}}});
    project.animations.assign(1, Animation{"paced", rate, true, {}});
    for (int f = 0; f < 24; ++f)
        project.animations[0].frames.push_back(AnimationFrame{f % 2, ticks});
    ToolAnimations& animations = bench.program().animations;
    animations.setOpen(true);
    for (int i = 0; i < 10; ++i)
        bench.frame();
    int64_t frames = 0;
    double late = 0.0;
    for (auto _ : state) {
        animations.player.rewind();
        animations.player.play();
        frame_pacing::FramePacer pacer;
        const auto wholeMs = [](double seconds) { return std::ceil(seconds * 1000.0) / 1000.0; };
        double now = 0.0, previousStart = -1.0;
        int64_t shownStart = -1;
        frames = 0;
        late = 0.0;
        while (now < duration) {
            const frame_pacing::Wait wait = pacer.nextWait(now);
            if (wait.kind == frame_pacing::WaitKind::Input)
                break;  // resting: no frame comes without input
            if (wait.kind == frame_pacing::WaitKind::InputOrTimeout)
                now += wholeMs(wait.seconds);
            now += wholeMs(pacer.capDelay(now));
            const double start = now;
            ImGui::GetIO().DeltaTime = previousStart < 0.0 ? 1.0f / 60.0f : float(start - previousStart);
            previousStart = start;
            bench.frame();
            ++frames;
            // A new picture was due at the start of its first tick.
            const int64_t pictureStart = animations.player.tick(project.animations[0]) / ticks * ticks;
            if (pictureStart != shownStart)
                late = std::max(late, (start - double(pictureStart) / rate) * rate);
            shownStart = pictureStart;
            frame_pacing::FrameActivity activity;
            bench.app().noteChanges(activity);
            pacer.frameDrawn(start, activity);
            now += 0.001;
        }
    }
    const double needed = 1.0 + std::floor(duration * rate / ticks);
    state.counters["frames"] = double(frames);
    state.counters["pictures_needed"] = needed;
    state.counters["ratio"] = double(frames) / needed;
    state.counters["latest_frames_late"] = late;
}
BENCHMARK(BM_PlaybackFrames)
    ->ArgsProduct({{50, 60}, {1, 2, 3, 4, 5, 6, 7, 8}})
    ->ArgNames({"hz", "ticks"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
