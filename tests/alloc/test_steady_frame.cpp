// A steady frame of the largest project (bench/data/largest.vedrak, opened
// through the program's Open, every window shown) allocates nothing, at rest
// (also as 8x8 sprites) and while its first animation (255 frames) plays,
// and every draw list stays under 65,536 vertices. Its own binary: every
// operator new and every ImGui allocation is counted (bench/alloc_counter.cpp).
#include <filesystem>

#include <gtest/gtest.h>

#include "alloc_counter.h"
#include "gui/headless.h"
#include "gui/largest_project.h"

namespace {

const bool countingImGui = (alloc_counter::installImGuiAllocator(), true);

class SteadyFrame : public TempDirAppTest {
protected:
    void openLargest()
    {
        const std::string path = (std::filesystem::current_path() / "largest.vedrak").string();
        std::filesystem::copy_file(largestProjectFile(), path);
        ui_probe::setEnabled(false);  // the probe's records are the tests' own
        ImGui::GetIO().BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
        app->mainMenuBar.openProjectFile(path);
        ASSERT_EQ(project().animations.size(), size_t(maxAnimations));
        showEveryWindow(*program, 16);
    }

    // Allocations over `count` frames after `warmUp` frames.
    uint64_t allocationsOver(int warmUp, int count)
    {
        frames(warmUp);
        const uint64_t before = alloc_counter::count();
        frames(count);
        return alloc_counter::count() - before;
    }
};

}  // namespace

TEST_F(SteadyFrame, TheLargestProjectAllocatesNothingAtRest)
{
    ASSERT_TRUE(countingImGui);
    openLargest();
    EXPECT_EQ(allocationsOver(100, 120), 0u);
    const ImDrawData& data = *ImGui::GetDrawData();
    for (int i = 0; i < data.CmdListsCount; ++i)
        EXPECT_LT(data.CmdLists[i]->VtxBuffer.Size, 65536) << data.CmdLists[i]->_OwnerName;
}

// Once a whole pass of the animation has been shown (every picture met once).
TEST_F(SteadyFrame, TheLargestProjectAllocatesNothingWhileItsAnimationPlays)
{
    openLargest();
    program->animations.player.play();
    int ticks = 0;
    for (const AnimationFrame& frame : project().animations[0].frames)
        ticks += frame.ticks;
    EXPECT_EQ(allocationsOver(ticks + 10, 240), 0u);
    EXPECT_TRUE(program->animations.player.playing());
    const ImDrawData& data = *ImGui::GetDrawData();
    for (int i = 0; i < data.CmdListsCount; ++i)
        EXPECT_LT(data.CmdLists[i]->VtxBuffer.Size, 65536) << data.CmdLists[i]->_OwnerName;
}

// The same project as 8x8 sprites: 256 patterns in the bank, each with its
// runs kept between frames.
TEST_F(SteadyFrame, TheLargestProjectAs8x8SpritesAllocatesNothingAtRest)
{
    openLargest();
    ASSERT_TRUE(program->document.setSpriteSize(8));
    ASSERT_EQ(geometryOf(project()).patternsPerBank(), 256);
    EXPECT_EQ(allocationsOver(100, 120), 0u);
}
