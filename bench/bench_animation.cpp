// The animated GIF of a 64-frame animation at zoom 4, against giflib
// encoding the same 64 magnified images that are already laid out (the
// floor: what the GIF itself costs); the GIF of the largest project's first
// animation cut to 24 and whole (255 frames) with the heap it holds, in GIF
// pictures (side x side bytes), against the frame count; and the editor's
// steady frame while an animation of 32-layer Sprite GFX plays, against the
// same frame at rest.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <gif_lib.h>

#include "frame_fixture.h"
#include "gui/largest_project.h"
#include "msx/animation_gif.h"
#include "msx/gif_writer.h"
#include "msx/composition.h"
#include "project/project_storage.h"

namespace {

constexpr int frameCount = 64;
constexpr int zoom = 4;
constexpr int side = spriteGeometry.spaceSide * zoom;

// A different busy picture per frame: stripes of all 16 codes moving along.
std::vector<GifFrame> animationFrames()
{
    std::vector<GifFrame> frames(frameCount);
    for (int f = 0; f < frameCount; ++f) {
        frames[size_t(f)].codes.assign(size_t(pixelStackCount), -1);
        for (int x = 0; x < spriteGeometry.spaceSide; ++x)
            for (int y = 40; y < 200; ++y)
                frames[size_t(f)].codes[size_t(stackIndex(x, y))] = (x / 3 + y / 5 + f) % 17 - 1;
        frames[size_t(f)].delay = 4;
    }
    return frames;
}

Palette benchPalette()
{
    Palette palette{"bench", {}};
    for (int c = 0; c < 16; ++c)
        palette.entries.push_back(packPaletteEntry(c % 8, (c * 3) % 8, (c * 5) % 8));
    return palette;
}

void BM_GifOf64FramesAtZoom4(benchmark::State& state)
{
    const std::vector<GifFrame> frames = animationFrames();
    const Palette palette = benchPalette();
    size_t bytes = 0;
    for (auto _ : state) {
        std::string error;
        const std::string gif = encodeAnimatedGif(frames, palette, zoom, true, error);
        bytes = gif.size();
        benchmark::DoNotOptimize(gif.data());
    }
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_GifOf64FramesAtZoom4)->Unit(benchmark::kMillisecond);

int discard(GifFileType*, const GifByteType*, int length) { return length; }

void BM_GifFloorGiflibOnLaidOutImages(benchmark::State& state)
{
    const std::vector<GifFrame> frames = animationFrames();
    std::vector<std::vector<GifPixelType>> images(frameCount, std::vector<GifPixelType>(size_t(side) * side));
    for (int f = 0; f < frameCount; ++f)
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                const int code = frames[size_t(f)].codes[size_t(stackIndex(x / zoom, y / zoom))];
                images[size_t(f)][size_t(y) * side + size_t(x)] = GifPixelType(code < 0 ? 16 : code);
            }
    GifColorType colours[32] = {};
    for (auto _ : state) {
        int error = 0;
        GifFileType* gif = EGifOpen(nullptr, discard, &error);
        ColorMapObject* map = GifMakeMapObject(32, colours);
        EGifPutScreenDesc(gif, side, side, 8, 16, map);
        for (const auto& image : images) {
            EGifPutImageDesc(gif, 0, 0, side, side, false, nullptr);
            for (int y = 0; y < side; ++y)
                EGifPutLine(gif, const_cast<GifPixelType*>(&image[size_t(y) * side]), side);
        }
        GifFreeMapObject(map);
        EGifCloseFile(gif, &error);
    }
}
BENCHMARK(BM_GifFloorGiflibOnLaidOutImages)->Unit(benchmark::kMillisecond);

size_t heapInUse()
{
    const struct mallinfo2 info = ::mallinfo2();
    return info.uordblks + info.hblkhd;
}

void BM_GifOfTheLargestAnimationAtZoom4(benchmark::State& state)
{
    Project project;
    if (!storage::read(project, largestProjectFile()).ok()) {
        state.SkipWithError("the largest project did not open");
        return;
    }
    Animation animation = project.animations[0];
    animation.frames.resize(size_t(state.range(0)));
    size_t bytes = 0;
    size_t peakGrowth = 0;
    for (auto _ : state) {
        bytes = 0;
        const size_t start = heapInUse();
        size_t peak = start;
        int calls = 0;
        std::string error;
        const bool ok = writeAnimationGif(project, animation, project.palettes[1], {CompositionMode::OrDraw, zoom},
                                          [&](std::string_view piece) {
                                              bytes += piece.size();
                                              if (++calls % 8 == 0)
                                                  peak = std::max(peak, heapInUse());
                                              return true;
                                          },
                                          error);
        if (!ok)
            state.SkipWithError(error.c_str());
        peakGrowth = std::max(peakGrowth, peak - start);
    }
    state.counters["bytes"] = double(bytes);
    state.counters["peak_heap"] = double(peakGrowth);
    state.counters["peak_in_pictures"] = double(peakGrowth) / (double(side) * side);
}
BENCHMARK(BM_GifOfTheLargestAnimationAtZoom4)->Arg(24)->Arg(255)->ArgName("frames")->Unit(benchmark::kMillisecond);

// Two 32-layer Sprite GFX, one frame each of one tick at 60 Hz, so the
// preview and the onion skin change Sprite GFX on every editor frame while
// playing (state.range(0) 1) and stay on the current one at rest (0).
void BM_EditorFrameWhileAnimationPlays(benchmark::State& state)
{
    BenchApp bench;
    Project& project = bench.project();
    SpriteGfx gfx;
    buildOverlappingGfx(project.patterns, gfx);
    project.spritesGFX.assign(2, gfx);
    for (SpriteLayer& layer : project.spritesGFX[1].layers)
        layer.x += 40;
    project.animations = {Animation{"bench", 60, true, {{0, 1}, {1, 1}}}};
    ToolAnimations& animations = bench.program().animations;
    animations.setOpen(true);
    animations.onionSkin = true;
    if (state.range(0) != 0)
        animations.player.play();
    bench.program().spriteEditor.preview.zoom = 2;
    measureSteadyFrames(state, bench);
    state.counters["playing"] = double(animations.player.playing());
}
BENCHMARK(BM_EditorFrameWhileAnimationPlays)->Arg(0)->Arg(1)->ArgName("playing")->Unit(benchmark::kMicrosecond);

}  // namespace
