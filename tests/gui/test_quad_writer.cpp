// QuadWriter against the draw list calls it stands in for: the same
// vertices, indices and next vertex index as PrimRect and PrimRectUV.
#include <cstring>
#include <vector>

#include "app/quad_writer.h"
#include "gui/headless.h"

namespace {

// uvMin and uvMax are read only when textured is true; the plain rectangles leave them zero.
struct Quad {
    ImVec2 min, max;
    bool textured;
    ImVec2 uvMin, uvMax;
    ImU32 colour;
};

// Order matters because the test draws the first count entries. The list mixes whole and
// fractional corners, negative positions, a rectangle with no area at (100, 200) and a u range
// that runs backwards from 0.9 to 0.
const std::vector<Quad> quads = {
    {ImVec2(0, 0), ImVec2(1, 1), false, {}, {}, IM_COL32(255, 0, 0, 255)},
    {ImVec2(10.5f, 3.25f), ImVec2(42, 7.75f), false, {}, {}, IM_COL32(1, 2, 3, 4)},
    {ImVec2(-5, -6), ImVec2(-1, 8), true, ImVec2(0.1f, 0.2f), ImVec2(0.3f, 0.4f), IM_COL32_WHITE},
    {ImVec2(100, 200), ImVec2(100, 200), false, {}, {}, IM_COL32(9, 9, 9, 128)},
    {ImVec2(3, 4), ImVec2(5, 6), true, ImVec2(0.9f, 0.0f), ImVec2(0.0f, 0.9f), IM_COL32(0, 255, 0, 255)},
};

class QuadWriterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The headless interface has to exist before NewFrame, which works on the current ImGui
        // context.
        gui = std::make_unique<HeadlessGui>();
        ImGui::NewFrame();  // the white pixel's UV and the full-screen clip rectangle
    }
    void TearDown() override { ImGui::EndFrame(); }

    // A list that already holds a rectangle, so that indices do not start at 0.
    static void start(ImDrawList& list)
    {
        // The reset empties the list's clip and texture stacks, so both are pushed again before
        // anything is drawn. The rectangle then takes vertices 0 to 3, leaving 4 as the next
        // vertex index.
        list._ResetForNewFrame();
        list.PushClipRectFullScreen();
        list.PushTextureID(ImGui::GetIO().Fonts->TexID);
        list.AddRectFilled(ImVec2(1, 1), ImVec2(2, 2), IM_COL32_BLACK);
    }

    static void expectSame(const ImDrawList& expected, const ImDrawList& actual)
    {
        // Sizes are asserted first, since the vertex loop and the memcmp below read both lists up
        // to the expected list's size.
        ASSERT_EQ(expected.VtxBuffer.Size, actual.VtxBuffer.Size);
        ASSERT_EQ(expected.IdxBuffer.Size, actual.IdxBuffer.Size);
        EXPECT_EQ(expected._VtxCurrentIdx, actual._VtxCurrentIdx);
        // Each list owns its buffers, so the write pointers are compared as offsets from their
        // start.
        EXPECT_EQ(expected._VtxWritePtr - expected.VtxBuffer.Data, actual._VtxWritePtr - actual.VtxBuffer.Data);
        EXPECT_EQ(expected._IdxWritePtr - expected.IdxBuffer.Data, actual._IdxWritePtr - actual.IdxBuffer.Data);
        for (int v = 0; v < expected.VtxBuffer.Size; ++v) {
            const ImDrawVert &e = expected.VtxBuffer[v], &a = actual.VtxBuffer[v];
            EXPECT_TRUE(e.pos.x == a.pos.x && e.pos.y == a.pos.y && e.uv.x == a.uv.x && e.uv.y == a.uv.y
                        && e.col == a.col)
                << "vertex " << v;
        }
        EXPECT_EQ(0, std::memcmp(expected.IdxBuffer.Data, actual.IdxBuffer.Data,
                                 sizeof(ImDrawIdx) * size_t(expected.IdxBuffer.Size)));
    }

    std::unique_ptr<HeadlessGui> gui;
};

TEST_F(QuadWriterTest, WritesWhatPrimRectAndPrimRectUVWrite)
{
    // Zero is included, so a writer that is made and ended without writing anything must leave the
    // list unchanged too.
    for (size_t count = 0; count <= quads.size(); ++count) {
        ImDrawList expected(ImGui::GetDrawListSharedData()), actual(ImGui::GetDrawListSharedData());
        start(expected);
        start(actual);
        // Each quad needs six indices and four vertices, so three quads reserve 18 and 12, exactly
        // what they fill.
        expected.PrimReserve(6 * int(count), 4 * int(count));
        actual.PrimReserve(6 * int(count), 4 * int(count));
        {
            // This block ends the writer's lifetime before the lists are compared or drawn to
            // again.
            QuadWriter writer(actual);
            for (size_t q = 0; q < count; ++q) {
                const Quad& quad = quads[q];
                if (quad.textured) {
                    expected.PrimRectUV(quad.min, quad.max, quad.uvMin, quad.uvMax, quad.colour);
                    writer.rectUV(quad.min, quad.max, quad.uvMin, quad.uvMax, quad.colour);
                } else {
                    expected.PrimRect(quad.min, quad.max, quad.colour);
                    writer.rect(quad.min, quad.max, quad.colour);
                }
            }
        }
        SCOPED_TRACE(count);
        expectSame(expected, actual);
        // The list goes on where the writer left it.
        expected.AddRectFilled(ImVec2(7, 7), ImVec2(9, 9), IM_COL32_WHITE);
        // With all five quads the next vertex index is 4 + 5 * 4 = 24, so this rectangle must use
        // 24 to 27 in both lists.
        actual.AddRectFilled(ImVec2(7, 7), ImVec2(9, 9), IM_COL32_WHITE);
        expectSame(expected, actual);
    }
}

}  // namespace
