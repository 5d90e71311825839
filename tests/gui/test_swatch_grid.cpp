// The swatch grid against the table of ImGui buttons it replaces: the same
// vertices, the same clicks, under each state of the mouse and at 100% and 300%.
#include <algorithm>
#include <cstdio>
#include <tuple>
#include <vector>

#include "app/ui_fonts.h"
#include "gui/headless.h"
#include "app/swatch_grid.h"

namespace {

// Draws the same table twice, once with an ImGui button per cell and once through SwatchGrid, and
// compares vertices and clicks frame by frame. Both ways share the layout in tableOf and the
// colours in rgba; frame() turns one drawn frame into sorted vertices plus the clicked code, and
// run() plays a list of mouse steps through it. The mouse positions come from centreOf, which asks
// the probe where the grid put a swatch. The suite runs with the fonts set for 100 and for 300.
constexpr int columns = 16;

// Neighbouring cells can share a code: row 1 gives 3 for column 2 and for column 3, since 1|2 and
// 1|3 are both 3. A code therefore does not identify a cell.
int codeOf(int r, int c) { return (r | c) & 15; }

// One frame's vertices, sorted: the grid writes its swatches after the table
// instead of cell by cell, so only the order of the draw list may differ.
using Vertices = std::vector<std::tuple<float, float, float, float, ImU32>>;

class SwatchGridTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        gui = std::make_unique<HeadlessGui>();
        ui_fonts::apply(GetParam());
        unsigned char* pixels = nullptr;
        int width = 0, height = 0;
        // Asking for the texture builds the font atlas, which has to exist before the first
        // NewFrame when no renderer backend builds it. The pixels themselves are not used.
        ImGui::GetIO().Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
        // Sixteen distinct opaque colours; code 1, for example, becomes red 16, green 247, blue
        // 37.
        for (int code = 0; code < 16; ++code)
            rgba[size_t(code)] = IM_COL32(code * 16, 255 - code * 8, (code * 37) % 256, 255);
    }

    // The table as it was drawn: a 20 x 20 button per swatch.
    int drawButtons()
    {
        int clicked = -1;
        tableOf([&](int r, int c) {
            const SwatchColours colours = swatchColours(rgba[size_t(codeOf(r, c))]);
            // The label is the code, which repeats within a row, so the cell number has to supply
            // a unique ID. Otherwise cells 1,2 and 1,3 would both be button "03" under one parent.
            ImGui::PushID(r * 16 + c);
            ImGui::PushStyleColor(ImGuiCol_Button, colours.face);
            ImGui::PushStyleColor(ImGuiCol_ButtonHovered, colours.hovered);
            ImGui::PushStyleColor(ImGuiCol_ButtonActive, colours.active);
            ImGui::PushStyleColor(ImGuiCol_Text, colours.text);
            char label[8];
            std::snprintf(label, sizeof label, "%02i", codeOf(r, c));
            if (ImGui::Button(label, ImVec2(20, 20)))
                clicked = codeOf(r, c);
            ImGui::PopStyleColor(4);
            ImGui::PopID();
        });
        return clicked;
    }

    // Cells are added while the table is open, and finish runs after EndTable. Like drawButtons,
    // it gives the clicked code or -1.
    int drawGrid()
    {
        grid.prepare(rgba);
        tableOf([&](int r, int c) { grid.addCell(codeOf(r, c)); });
        return grid.finish("Swatch");
    }

    template <typename Cell>
    void tableOf(Cell cell)
    {
        constexpr ImGuiTableFlags flags =
            ImGuiTableFlags_Borders | ImGuiTableFlags_NoBordersInBody | ImGuiTableFlags_SizingFixedFit;
        // EndTable belongs inside the branch: ImGui allows it only after a BeginTable that
        // returned true.
        if (ImGui::BeginTable("swatches", columns + 1, flags)) {
            for (int r = 0; r < 4; ++r) {
                ImGui::TableNextRow();
                ImGui::TableNextColumn();
                ImGui::Text("%02i", r);
                for (int c = 0; c < columns; ++c) {
                    ImGui::TableNextColumn();
                    cell(r, c);
                }
            }
            ImGui::EndTable();
        }
    }

    // A frame of the window with `draw` inside; its vertices and what was clicked.
    template <typename Draw>
    std::pair<Vertices, int> frame(Draw draw)
    {
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(10, 10));
        ImGui::SetNextWindowSize(ImVec2(1200, 900));
        // NoMove keeps a press between swatches from dragging the window, which would shift the
        // vertices under comparison.
        ImGui::Begin("Swatches", nullptr, ImGuiWindowFlags_NoMove);
        const int clicked = draw();
        // Fetched before End, after which another window is current. Its draw list stays readable
        // after Render, until the next NewFrame.
        ImGuiWindow* window = ImGui::GetCurrentWindow();
        ImGui::End();
        ImGui::Render();
        Vertices vertices;
        for (const ImDrawVert& v : window->DrawList->VtxBuffer)
            vertices.emplace_back(v.pos.x, v.pos.y, v.uv.x, v.uv.y, v.col);
        std::sort(vertices.begin(), vertices.end());
        return {vertices, clicked};
    }

    // Runs `steps` (mouse position and button per frame) on one way of drawing.
    template <typename Draw>
    std::vector<std::pair<Vertices, int>> run(const std::vector<std::pair<ImVec2, bool>>& steps, Draw draw)
    {
        std::vector<std::pair<Vertices, int>> seen;
        ImGuiIO& io = ImGui::GetIO();
        // Three idle frames with the mouse outside the window let the layout settle, and hover
        // from an earlier run fade, before anything is recorded.
        io.MousePos = ImVec2(5, 1000);
        io.MouseDown[0] = false;
        for (int i = 0; i < 3; ++i)
            frame(draw);
        for (const auto& [pos, down] : steps) {
            io.MousePos = pos;
            io.MouseDown[0] = down;
            seen.push_back(frame(draw));
        }
        // Releases the button away from the table, so a case that ends with it held cannot leave
        // an active item to the next run.
        io.MouseDown[0] = false;
        io.MousePos = ImVec2(5, 1000);
        frame(draw);
        return seen;
    }

    // Where the grid put a swatch, from a frame of it.
    ImVec2 centreOf(int r, int c)
    {
        ui_probe::clear();
        for (int i = 0; i < 3; ++i)  // a table sizes its columns in its first frames
            frame([&] { return drawGrid(); });
        // Swatches are keyed by their place in drawing order: row 1, column 3 is Swatch#19.
        const std::optional<ui_probe::Rect> rect = ui_probe::find("Swatch#" + std::to_string(r * columns + c));
        EXPECT_TRUE(rect.has_value());
        return rect ? rect->centre() : ImVec2();
    }

    std::unique_ptr<HeadlessGui> gui;
    std::array<uint32_t, 16> rgba{};
    SwatchGrid grid;
};

TEST_P(SwatchGridTest, LooksAndClicksLikeATableOfButtons)
{
    // A swatch is 20 wide and reaches 10 from its centre, so 11 to the right lies just past its
    // edge.
    const ImVec2 a = centreOf(1, 3), b = centreOf(2, 7), gap(a.x + 11, a.y);
    const ImVec2 away(5, 1000);
    struct Case {
        const char* name;
        std::vector<std::pair<ImVec2, bool>> steps;
    };
    const Case cases[] = {
        {"nothing hovered", {{away, false}}},
        {"hovered", {{a, false}, {a, false}}},
        {"clicked", {{a, false}, {a, true}, {a, true}, {a, false}}},
        {"held and dragged off", {{a, false}, {a, true}, {b, true}, {b, false}, {b, false}}},
        {"held, dragged off and back", {{a, false}, {a, true}, {b, true}, {a, true}, {a, false}}},
        {"pressed between swatches", {{gap, false}, {gap, true}, {a, true}, {a, false}}},
        {"held and released over an earlier swatch", {{b, false}, {b, true}, {a, true}, {a, false}}},
    };
    int buttonClicks = 0;
    for (const Case& c : cases) {
        const auto buttons = run(c.steps, [&] { return drawButtons(); });
        const auto swatches = run(c.steps, [&] { return drawGrid(); });
        for (const auto& seen : buttons)
            buttonClicks += seen.second >= 0;
        ASSERT_EQ(buttons.size(), swatches.size());
        for (size_t i = 0; i < buttons.size(); ++i) {
            EXPECT_EQ(swatches[i].second, buttons[i].second) << c.name << ", frame " << i << ": the click";
            EXPECT_EQ(swatches[i].first.size(), buttons[i].first.size()) << c.name << ", frame " << i;
            EXPECT_TRUE(swatches[i].first == buttons[i].first) << c.name << ", frame " << i << ": the vertices";
        }
    }
    // Guards against two ways of drawing that agree because nothing was ever clicked.
    EXPECT_EQ(buttonClicks, 2) << "clicked, and dragged back";
}

TEST_P(SwatchGridTest, AClickPicksTheCodeUnderTheMouse)
{
    for (auto [r, c] : {std::pair{0, 0}, {1, 3}, {3, 15}, {2, 8}}) {
        const ImVec2 at = centreOf(r, c);
        const auto seen = run({{at, false}, {at, true}, {at, false}}, [&] { return drawGrid(); });
        EXPECT_EQ(seen.back().second, codeOf(r, c)) << r << "," << c;
        // The second frame holds the button down; the code comes with the release in the third.
        EXPECT_EQ(seen[1].second, -1) << "a press alone picks nothing";
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, SwatchGridTest, ::testing::Values(100, 300));

}  // namespace
