// The full OR table laid out by hand against the ImGui table it replaces: the
// same draw list (vertices, indices, commands), the same room taken in its
// window, the same swatch rectangles and the same clicks, frame by frame,
// with the mouse away, hovering, clicking and dragging, whole and clipped on
// every side, at 100% to 300%.
#include <string>
#include <vector>

#include "app/core/keys.h"
#include "app/ui_fonts.h"
#include "gui/headless.h"
#include "msx/or_colours.h"
#include "tools/sprite_editor/or_full_table.h"
#include "app/swatch_grid.h"

namespace {

constexpr const char* labels[16] = {"00", "01", "02", "03", "04", "05", "06", "07",
                                    "08", "09", "10", "11", "12", "13", "14", "15"};

// The table as it was drawn: an ImGui table of text headers and laid-out swatches.
int drawAsTable(SwatchGrid& grid)
{
    constexpr ImGuiTableFlags flags =
        ImGuiTableFlags_Borders | ImGuiTableFlags_NoBordersInBody | ImGuiTableFlags_SizingFixedFit;
    if (!ImGui::BeginTable("dataTable", 17, flags))
        return -1;
    ImGui::TableNextRow();
    ImGui::TableNextColumn();
    ImGui::TextUnformatted(" ");
    for (int c = 0; c < 16; ++c) {
        ImGui::TableNextColumn();
        ImGui::TextUnformatted(labels[c]);
    }
    for (int r = 0; r < 16; ++r) {
        ImGui::TableNextRow();
        ImGui::TableNextColumn();
        ImGui::TextUnformatted(labels[r]);
        for (int c = 0; c < 16; ++c) {
            ImGui::TableNextColumn();
            grid.addCell(or_colours::orCode(r, c));
        }
    }
    ImGui::EndTable();
    return grid.finish("OR Full");
}

int drawByHand(SwatchGrid& grid) { return or_full_table::draw(grid, "OR Full"); }

// What one frame showed: the window's draw list and layout as numbers, and the code clicked.
struct Seen {
    std::vector<float> numbers;
    int clicked = -1;
};

void add(std::vector<float>& to, ImVec2 v)
{
    to.push_back(v.x);
    to.push_back(v.y);
}

struct Step {
    ImVec2 mouse;
    bool down = false;
    int key = -1;  // held during the step
};

class OrFullTableTest : public ::testing::TestWithParam<int> {
protected:
    // A fresh context at the scale; `steps` after a few frames to settle, on
    // one way of drawing, in an auto-sized window (or a narrow one), the table
    // clipped on every side or not.
    std::vector<Seen> run(int (*draw)(SwatchGrid&), const std::vector<Step>& steps, bool clipped, bool narrow = false)
    {
        HeadlessGui gui;
        ui_fonts::apply(GetParam());
        unsigned char* pixels = nullptr;
        int width = 0, height = 0;
        ImGui::GetIO().Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
        SwatchGrid grid;
        std::vector<Step> all(6, Step{away});  // a table sizes its columns in its first frames
        all.insert(all.end(), steps.begin(), steps.end());
        all.push_back(Step{away});
        std::vector<Seen> seen;
        for (const Step& step : all) {
            ImGuiIO& io = ImGui::GetIO();
            io.MousePos = step.mouse;
            io.MouseDown[0] = step.down;
            for (bool& key : io.KeysDown)
                key = false;
            if (step.key >= 0)
                io.KeysDown[step.key] = true;
            seen.push_back(frame(draw, grid, clipped, narrow));
        }
        seen.erase(seen.begin(), seen.begin() + 6);
        cells.clear();
        for (int i = 0; i < 256; ++i) {
            const std::optional<ui_probe::Rect> rect = ui_probe::find("OR Full#" + std::to_string(i));
            cells.push_back(rect ? rect->centre() : ImVec2(-1, -1));
        }
        return seen;
    }

    Seen frame(int (*draw)(SwatchGrid&), SwatchGrid& grid, bool clipped, bool narrow)
    {
        std::array<uint32_t, 16> rgba{};
        for (int code = 0; code < 16; ++code)
            rgba[size_t(code)] = IM_COL32(code * 16, 255 - code * 8, (code * 37) % 256, 255);
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(30, 20));
        if (narrow)
            ImGui::SetNextWindowSize(ImVec2(260, 200));
        const ImGuiWindowFlags flags = ImGuiWindowFlags_HorizontalScrollbar
                                       | (narrow ? 0 : ImGuiWindowFlags_NoResize | ImGuiWindowFlags_AlwaysAutoResize);
        ImGui::Begin("OR Colors Table", nullptr, flags);
        ImGui::Button("Order by ID Color");
        grid.prepare(rgba);
        const ImVec2 at = ImGui::GetCursorScreenPos();
        if (clipped)  // cuts the table on every side
            ImGui::PushClipRect(ImVec2(at.x + 45, at.y + 70), ImVec2(at.x + 300, at.y + 250), true);
        Seen seen;
        seen.clicked = draw(grid);
        if (clipped)
            ImGui::PopClipRect();
        ImGuiWindow* window = ImGui::GetCurrentWindow();
        std::vector<float>& n = seen.numbers;
        add(n, window->DC.CursorPos);
        add(n, window->DC.CursorMaxPos);
        add(n, window->DC.IdealMaxPos);
        add(n, window->DC.CursorPosPrevLine);
        add(n, window->DC.PrevLineSize);
        add(n, ImGui::GetItemRectMin());
        add(n, ImGui::GetItemRectMax());
        ImGui::End();
        ImGui::Render();
        scrollMaxX = window->ScrollMax.x;
        innerRight = window->InnerRect.Max.x;
        add(n, window->Size);
        add(n, window->ContentSize);
        add(n, window->ContentSizeIdeal);
        // What is drawn: each command's clip rectangle, then its triangles'
        // corners in the order drawn (where they sit in the buffer does not show).
        const ImDrawList& list = *window->DrawList;
        n.push_back(float(list.VtxBuffer.Size));
        for (const ImDrawCmd& cmd : list.CmdBuffer) {
            add(n, ImVec2(cmd.ClipRect.x, cmd.ClipRect.y));
            add(n, ImVec2(cmd.ClipRect.z, cmd.ClipRect.w));
            for (unsigned int i = cmd.IdxOffset; i < cmd.IdxOffset + cmd.ElemCount; ++i) {
                const ImDrawVert& v = list.VtxBuffer[int(cmd.VtxOffset + list.IdxBuffer[int(i)])];
                add(n, v.pos);
                add(n, v.uv);
                n.push_back(float(v.col >> 16));  // exact in a float
                n.push_back(float(v.col & 0xFFFF));
            }
        }
        return seen;
    }

    // Both ways under the same steps: every frame the same.
    void expectTheSame(const char* name, const std::vector<Step>& steps, bool clipped)
    {
        const std::vector<Seen> table = run(drawAsTable, steps, clipped);
        const std::vector<ImVec2> tableCells = cells;
        const std::vector<Seen> byHand = run(drawByHand, steps, clipped);
        ASSERT_EQ(table.size(), byHand.size());
        for (size_t i = 0; i < table.size(); ++i) {
            EXPECT_EQ(byHand[i].clicked, table[i].clicked) << name << ", frame " << i;
            ASSERT_EQ(byHand[i].numbers.size(), table[i].numbers.size()) << name << ", frame " << i;
            for (size_t k = 0; k < table[i].numbers.size(); ++k)
                ASSERT_EQ(byHand[i].numbers[k], table[i].numbers[k]) << name << ", frame " << i << ", number " << k;
        }
        for (size_t i = 0; i < cells.size(); ++i) {
            EXPECT_EQ(cells[i].x, tableCells[i].x) << name << ", swatch " << i;
            EXPECT_EQ(cells[i].y, tableCells[i].y) << name << ", swatch " << i;
        }
    }

    // Where a swatch is, from a few frames of the table drawn by hand.
    ImVec2 centreOf(int r, int c, bool clipped = false)
    {
        run(drawByHand, {}, clipped);
        return cells[size_t(r * 16 + c)];
    }

    const ImVec2 away{5, 1000};
    std::vector<ImVec2> cells;  // the swatches' centres in the last frame run
    float scrollMaxX = 0, innerRight = 0;  // the window's, in that frame
};

TEST_P(OrFullTableTest, LooksAndBehavesLikeTheImGuiTable)
{
    const ImVec2 top = centreOf(0, 3), a = centreOf(1, 3), b = centreOf(9, 14);
    const ImVec2 header(top.x, top.y - (a.y - top.y));
    expectTheSame("nothing hovered", {{away}}, false);
    expectTheSame("hovered, clicked", {{a}, {a, true}, {a, true}, {a}}, false);
    expectTheSame("held, dragged off and back", {{a}, {a, true}, {b, true}, {a, true}, {a}}, false);
    expectTheSame("pressed on a header, released on a swatch", {{header}, {header, true}, {a, true}, {a}}, false);
    expectTheSame("a key after a click", {{a}, {a, true}, {a}, {a, false, keys::Down}, {a}}, false);
    const ImVec2 inView = centreOf(4, 3, true);
    expectTheSame("clipped on every side", {{away}, {inView}, {inView, true}, {inView}}, true);
}

TEST_P(OrFullTableTest, AClickPicksTheOrOfRowAndColumn)
{
    for (auto [r, c] : {std::pair{0, 0}, {1, 2}, {3, 12}, {10, 5}, {15, 15}}) {
        const ImVec2 at = centreOf(r, c);
        const std::vector<Seen> seen = run(drawByHand, {{at}, {at, true}, {at}}, false);
        EXPECT_EQ(seen[1].clicked, -1) << "a press alone picks nothing";
        EXPECT_EQ(seen[2].clicked, r | c) << r << "," << c;
    }
}

// Where ImGui's table squeezed its columns over one another, the table keeps
// them whole and the window scrolls sideways to the last of them.
TEST_P(OrFullTableTest, ANarrowWindowScrollsToTheColumnsItCannotShow)
{
    const ImVec2 first = centreOf(0, 0), last = centreOf(0, 15);
    run(drawByHand, {}, false, true);
    EXPECT_FLOAT_EQ(cells[15].x - cells[0].x, last.x - first.x) << "the same pitch";
    EXPECT_GE(scrollMaxX, cells[15].x + SwatchGrid().cellSide() / 2 - innerRight) << "scrolls to the last column";
}

INSTANTIATE_TEST_SUITE_P(Scales, OrFullTableTest, ::testing::Values(100, 150, 200, 300));

}  // namespace
