// The palette row against the row of ImGui buttons it replaces: the same draw
// list, the same IDs under the mouse, the same clicks and the same popup, at
// rest, hovered, held, dragged and clicked, at 100% and 200%.
#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <vector>

#include "app/core/ui_scale.h"
#include "app/ui_fonts.h"
#include "base/number_text.h"
#include "gui/headless.h"
#include "msx/preset_palettes.h"
#include "tools/palettes/palette_editor.h"

namespace {

// The row as it was drawn: a button per entry; its popup reports only that it is open.
int buttonRow(const std::vector<PaletteEntry>& entries, bool withPopup, const char* probeKey, int* openEntry)
{
    int clicked = -1;
    // Longer palettes are cut to 16 buttons, and an empty one draws none and returns -1.
    const int count = std::min(int(entries.size()), 16);
    // The spacing is applied by the SameLine after each button, so it stays pushed until the loop
    // is done.
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(ui_scale::px(2), ui_scale::px(4)));
    for (int i = 0; i < count; ++i) {
        // Scopes the button and its popup to this entry. OpenPopup and BeginPopup must both run
        // inside it with the same label, or their IDs would not match.
        ImGui::PushID(i);
        // Fits the longest int, 11 characters, and the terminating zero.
        char label[12];
        numberText(i, label, sizeof label);
        const ImVec4 rgb = ImGui::ColorConvertU32ToFloat4(paletteEntryToRgba(entries[size_t(i)]));
        float h = 0, s = 0, v = 0;
        ImGui::ColorConvertRGBtoHSV(rgb.x, rgb.y, rgb.z, h, s, v);
        ImGui::PushStyleColor(ImGuiCol_Button, ImVec4(ImColor::HSV(h, s, v)));
        ImGui::PushStyleColor(ImGuiCol_ButtonHovered, ImVec4(ImColor::HSV(h, 0.7f * s, 0.7f * v)));
        ImGui::PushStyleColor(ImGuiCol_ButtonActive, ImVec4(ImColor::HSV(h, 0.8f * s, 0.8f * v)));
        // The text takes the opposite brightness so that it stands out: on a black entry v is 0
        // and the text white, on a white entry v is 1 and the text black.
        ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(ImColor::HSV(h, s, 1.0f - v)));
        // ImGui reports the click on release over the button that was pressed, so a drag to a
        // neighbour returns false for both.
        if (ImGui::Button(label, ImVec2(ui_scale::px(20), ui_scale::px(20)))) {
            if (withPopup)
                ImGui::OpenPopup(label);
            clicked = i;
        }
        // Has to follow the button directly, before another item takes its place as the last one.
        // The key joins row and entry, as in "Row 0#5".
        ui_probe::capture(probeKey, i);
        // The four colours go before the popup begins, so its contents are not drawn in the
        // entry's colours.
        ImGui::PopStyleColor(4);
        if (withPopup && ImGui::BeginPopup(label)) {
            *openEntry = i;
            ImGui::EndPopup();
        }
        ImGui::PopID();
        // Runs after the last button too, which leaves the cursor on the row's line; the caller
        // ends it with NewLine.
        ImGui::SameLine();
    }
    ImGui::PopStyleVar();
    return clicked;
}

// What one frame of two rows (a palette with its popups, and a short one
// without, as the selector draws) left behind.
struct Seen {
    // Copies, because ImGui refills its buffers each frame and they go with the context at the end
    // of run().
    std::vector<ImDrawVert> vertices;
    std::vector<ImDrawIdx> indices;
    std::vector<unsigned> commands;  // each command's index count
    int clicked[2] = {-1, -1};
    int openEntry = -1;
    // 0 means that no popup is open, or nothing is hovered or held.
    ImGuiID popup = 0, hovered = 0, active = 0;
    std::map<std::string, std::array<float, 4>> probed;
};

// ImDrawVert has no comparison of its own. Floats are compared exactly, as both rows should
// compute the same numbers, and lists of different length are unequal.
bool sameVertices(const std::vector<ImDrawVert>& a, const std::vector<ImDrawVert>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const ImDrawVert& v, const ImDrawVert& w) {
        return v.pos.x == w.pos.x && v.pos.y == w.pos.y && v.uv.x == w.uv.x && v.uv.y == w.uv.y && v.col == w.col;
    });
}

class PaletteRowTest : public ::testing::TestWithParam<int> {
protected:
    const std::vector<PaletteEntry> palette = presetPalettes()[1].entries;
    const std::vector<PaletteEntry> shortPalette = {0x0000, 0x7707, 0x2405};

    Seen frame(bool buttons)
    {
        Seen seen;
        // Drops the rectangles of the frame before, so that only widgets drawn now are counted.
        ui_probe::clear();
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(10, 10));
        ImGui::SetNextWindowSize(ImVec2(1000, 300));
        ImGui::Begin("Rows", nullptr, ImGuiWindowFlags_NoMove);
        for (int row = 0; row < 2; ++row) {
            // Both rows number their entries from 0, so each needs its own ID scope. It is the
            // same for either way of drawing, which lets the IDs be compared.
            ImGui::PushID(row);
            const std::vector<PaletteEntry>& entries = row == 0 ? palette : shortPalette;
            const std::string key = "Row " + std::to_string(row);
            if (buttons) {
                seen.clicked[row] = buttonRow(entries, row == 0, key.c_str(), &seen.openEntry);
            } else {
                ColourEdit edit;
                PaletteRowProbe probe("Row", row);
                // A null edit stands for the row without popups, matching withPopup being false
                // for the buttons.
                seen.clicked[row] = paletteRow(entries, row == 0 ? &edit : nullptr);
                // Only the first row can have an open entry; the second keeps what the first one
                // found.
                seen.openEntry = row == 0 ? edit.index : seen.openEntry;
            }
            ImGui::PopID();
            ImGui::NewLine();
        }
        // Taken while "Rows" is still the current window, and read after Render has completed the
        // list. A popup is a window with its own draw list, so its contents stay out of the
        // comparison.
        const ImDrawList& list = *ImGui::GetWindowDrawList();
        ImGui::End();
        ImGui::Render();
        seen.vertices.assign(list.VtxBuffer.begin(), list.VtxBuffer.end());
        seen.indices.assign(list.IdxBuffer.begin(), list.IdxBuffer.end());
        for (const ImDrawCmd& command : list.CmdBuffer)
            seen.commands.push_back(command.ElemCount);
        const ImGuiContext& g = *ImGui::GetCurrentContext();
        seen.popup = g.OpenPopupStack.empty() ? 0 : g.OpenPopupStack[0].PopupId;
        seen.hovered = g.HoveredId;
        seen.active = g.ActiveId;
        // Keeps only keys that begin with "Row ", leaving out whatever else was probed.
        for (const ui_probe::Entry& entry : ui_probe::all())
            if (entry.key.rfind("Row ", 0) == 0)
                seen.probed[entry.key] = {entry.rect.min.x, entry.rect.min.y, entry.rect.max.x, entry.rect.max.y};
        return seen;
    }

    // The mouse steps on a fresh context; what each frame left behind.
    std::vector<Seen> run(const std::vector<std::pair<std::string, bool>>& steps, bool buttons)
    {
        HeadlessGui gui;
        ui_fonts::apply(GetParam());
        // Asking for the pixels builds the font atlas, which ImGui needs before its first frame.
        unsigned char* pixels = nullptr;
        int width = 0, height = 0;
        ImGui::GetIO().Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = ImVec2(5, 1000);
        // Two frames settle the layout with the mouse outside the window; the third gives the
        // rectangles to aim at.
        for (int i = 0; i < 2; ++i)
            frame(buttons);
        const std::map<std::string, std::array<float, 4>> places = frame(buttons).probed;
        std::vector<Seen> seen;
        // A name with no recorded rectangle, such as "away", puts the mouse outside the window;
        // the others aim at the centre of their swatch.
        for (const auto& [at, down] : steps) {
            const auto place = places.find(at);
            io.MousePos = place == places.end() ? ImVec2(5, 1000)
                                                : ImVec2((place->second[0] + place->second[2]) / 2,
                                                         (place->second[1] + place->second[3]) / 2);
            io.MouseDown[0] = down;
            seen.push_back(frame(buttons));
        }
        // Puts the scale back so that the 200% run does not carry over into later tests.
        ui_scale::setPercent(100);
        return seen;
    }
};

TEST_P(PaletteRowTest, LooksAndActsLikeARowOfButtons)
{
    // One frame per step, and the indices below refer to this order: entry 5 is pressed at step 2
    // and released at step 4. Inserting a step shifts the checks that follow it.
    const std::vector<std::pair<std::string, bool>> steps = {
        {"away", false},      {"Row 0#5", false},   {"Row 0#5", true},  {"Row 0#5", true},
        {"Row 0#5", false},   {"Row 0#5", false},   {"Row 1#2", false}, {"away", true},
        {"away", false},      {"Row 0#15", false},  {"Row 0#15", true}, {"Row 0#14", true},
        {"Row 0#14", false},  {"Row 1#2", false},   {"Row 1#2", true},  {"Row 1#2", false},
        {"Row 1#2", false},   {"Row 0#0", true},    {"Row 0#0", false}, {"Row 0#0", false},
    };
    const std::vector<Seen> buttons = run(steps, true);
    const std::vector<Seen> row = run(steps, false);
    ASSERT_EQ(buttons.size(), row.size());
    for (size_t i = 0; i < buttons.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i) + " at " + steps[i].first);
        EXPECT_EQ(row[i].vertices.size(), buttons[i].vertices.size());
        EXPECT_TRUE(sameVertices(row[i].vertices, buttons[i].vertices)) << "the vertices";
        EXPECT_TRUE(row[i].indices == buttons[i].indices) << "the indices";
        EXPECT_EQ(row[i].commands, buttons[i].commands);
        EXPECT_EQ(row[i].clicked[0], buttons[i].clicked[0]);
        EXPECT_EQ(row[i].clicked[1], buttons[i].clicked[1]);
        EXPECT_EQ(row[i].openEntry, buttons[i].openEntry);
        // Popup IDs come from the label and the ID stack, so equal values show that both ways push
        // the same scopes.
        EXPECT_EQ(row[i].popup, buttons[i].popup);
        EXPECT_EQ(row[i].hovered, buttons[i].hovered);
        EXPECT_EQ(row[i].active, buttons[i].active);
        EXPECT_TRUE(row[i].probed == buttons[i].probed) << "the probed rectangles";
    }
    // The steps reach what they are meant to: a click on entry 5 opens its
    // popup, one away closes it, a drag from 15 to 14 clicks nothing, a short
    // row's entry clicks without a popup, entry 0 opens its own.
    EXPECT_EQ(row[4].clicked[0], 5);
    // The click at step 4 opens the popup, and the next frame finds it still open.
    EXPECT_EQ(row[5].openEntry, 5);
    EXPECT_NE(row[5].popup, 0u);
    EXPECT_EQ(row[9].popup, 0u);
    EXPECT_EQ(row[12].clicked[0], -1);
    EXPECT_EQ(row[15].clicked[1], 2);
    EXPECT_EQ(row[16].popup, 0u);
    EXPECT_EQ(row[18].clicked[0], 0);
    EXPECT_EQ(row[19].openEntry, 0);
    EXPECT_NE(row[19].popup, row[5].popup);
    // Guards against two empty records comparing as equal: 16 entries in the full row and 3 in the
    // short one.
    EXPECT_EQ(row[0].probed.size(), 16u + 3u);
    EXPECT_NE(row[1].hovered, 0u);
}

INSTANTIATE_TEST_SUITE_P(Scales, PaletteRowTest, ::testing::Values(100, 200));

}  // namespace
