// The animated GIF of the largest project's first animation (255 frames of
// 32-layer Sprite GFX) holds no more memory than the same GIF cut to 24
// frames: its frames are composed, encoded and given away one at a time.
// The heap in use (glibc's count, giflib's allocations included) is sampled
// while the bytes go out.
#include <malloc.h>

#include <gtest/gtest.h>

#include "gui/largest_project.h"
#include "msx/animation_gif.h"
#include "project/project_storage.h"

namespace {

size_t heapInUse()
{
    const struct mallinfo2 info = ::mallinfo2();
    return info.uordblks + info.hblkhd;
}

constexpr int zoom = 4;
constexpr size_t gifPicture = size_t(spriteGeometry.spaceSide * zoom) * size_t(spriteGeometry.spaceSide * zoom);

struct Measured {
    size_t peakGrowth = 0;  // bytes above the heap in use at the start
    size_t bytes = 0;
    bool ok = false;
};

Measured writeGif(const Project& project, const Animation& animation)
{
    Measured measured;
    std::string error;
    const size_t start = heapInUse();
    size_t peak = start;
    int calls = 0;
    measured.ok = writeAnimationGif(project, animation, project.palettes[1], {CompositionMode::OrDraw, zoom},
                                    [&](std::string_view piece) {
                                        measured.bytes += piece.size();
                                        if (++calls % 8 == 0)
                                            peak = std::max(peak, heapInUse());
                                        return true;
                                    },
                                    error);
    measured.peakGrowth = peak - start;
    return measured;
}

}  // namespace

TEST(GifMemory, DoesNotGrowWithTheFrameCount)
{
    Project project;
    ASSERT_TRUE(storage::read(project, largestProjectFile()).ok());
    const Animation& full = project.animations[0];
    ASSERT_EQ(full.frames.size(), size_t(maxAnimationFrames));
    Animation cut = full;
    cut.frames.resize(24);

    const Measured few = writeGif(project, cut);
    const Measured many = writeGif(project, full);
    ASSERT_TRUE(few.ok && many.ok);
    EXPECT_GT(many.bytes, 8 * few.bytes) << "every frame is in the file";
    EXPECT_LT(many.peakGrowth, 4 * gifPicture) << "at most 4 frames' pictures";
    EXPECT_LT(many.peakGrowth, few.peakGrowth + gifPicture / 4)
        << "255 frames peak at " << many.peakGrowth << " bytes, 24 at " << few.peakGrowth;
    RecordProperty("peak_bytes_24_frames", std::to_string(few.peakGrowth));
    RecordProperty("peak_bytes_255_frames", std::to_string(many.peakGrowth));
    std::printf("peak heap above the start: 24 frames %zu bytes, 255 frames %zu bytes (GIF %zu bytes)\n",
                few.peakGrowth, many.peakGrowth, many.bytes);
}
