/*
 * Draws the content of a window that shows what pairs of colour codes give when ORed, and lets a
 * click choose the paint colour index. shows() comes before draw(), because it clamps the palette
 * index that the pair list uses on the project's palettes. draw() first works out the look of the
 * 16 codes, then the open tab reads it: the full grid from fullGrid, the pair buttons from
 * swatches. Both tabs write their pick to state.paintColourIndex, which also decides what the pair
 * list highlights.
 */
#include "tools/sprite_editor/or_colours_table.h"

#include <cmath>
#include <cstdio>

#include "app/ui_probe.h"
#include "msx/or_colours.h"
#include "tools/sprite_editor/or_full_table.h"
#include "app/core/ui_scale.h"

namespace {

constexpr const char* labels[16] = {"00", "01", "02", "03", "04", "05", "06", "07",
                                    "08", "09", "10", "11", "12", "13", "14", "15"};
constexpr ImU32 highlightFill = IM_COL32(127, 127, 127, 255);
constexpr ImU32 highlightOutline = IM_COL32(255, 0, 0, 255);

// The box behind the swatches of an entry that holds the paint colour.
void highlight(float width)
{
    const ImVec2 cursor = ImGui::GetCursorScreenPos();
    // The box starts 2 pixels outside the cursor, so its edge stays visible around a button drawn
    // there next.
    const ImVec2 min(cursor.x - 2, cursor.y - 2), max(cursor.x + width, cursor.y + 22);
    ImDrawList* drawList = ImGui::GetWindowDrawList();
    drawList->AddRectFilled(min, max, highlightFill);
    drawList->AddRect(min, max, highlightOutline);
}

}  // namespace

void OrColoursTable::prepareSwatches()
{
    std::array<uint32_t, 16> rgba{};
    for (int code = 0; code < int(rgba.size()); ++code) {
        rgba[size_t(code)] = state.paletteRgba(project(), code);
        swatches[size_t(code)] = swatchColours(rgba[size_t(code)]);
    }
    fullGrid.prepare(rgba);
}

void OrColoursTable::drawColourSwatchButton(int code)
{
    // Codes outside 0 to 15 have no entry in swatches or labels, so their look and text are worked
    // out on the spot.
    const bool prepared = code >= 0 && code < 16;
    const SwatchColours style = prepared ? swatches[size_t(code)] : swatchColours(state.paletteRgba(project(), code));
    ImGui::PushStyleColor(ImGuiCol_Button, style.face);
    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, style.hovered);
    ImGui::PushStyleColor(ImGuiCol_ButtonActive, style.active);
    ImGui::PushStyleColor(ImGuiCol_Text, style.text);
    char label[16];
    if (!prepared)
        std::snprintf(label, sizeof label, "%02i", code);
    if (ImGui::Button(prepared ? labels[code] : label, ImVec2(ui_scale::px(20), ui_scale::px(20))))
        state.paintColourIndex = code;
    ImGui::PopStyleColor(4);
}

bool OrColoursTable::shows()
{
    if (!open)
        return false;
    // Clearing the flag, not just hiding the window, keeps it from reappearing by itself once a
    // palette or another sprite mode is back.
    if (!EditorState::hasPaintablePalette(project()) || geometryOf(project()).spriteMode == 1) {
        open = false;
        return false;
    }
    state.clampPalette(project());
    return true;
}

void OrColoursTable::draw()
{
    prepareSwatches();
    {
        const char* orderLabel = orderByLuminosity ? "Order by Luminosity" : "Order by ID Color";
        if (ImGui::Button(orderLabel, ImVec2(std::ceil(ImGui::CalcTextSize(orderLabel).x) + ui_scale::px(10), ui_scale::px(20))))
            orderByLuminosity = !orderByLuminosity;
        ui_probe::capture("OR Colors Table/Order");

        if (ImGui::BeginTabBar("TabBarORColor")) {
            // The result is kept so that the probe captures the tab itself before its content adds
            // items; EndTabItem may run only after a true result.
            const bool fullTab = ImGui::BeginTabItem("Full OR Table");
            ui_probe::capture("OR Colors Table/Full OR Table");
            if (fullTab) {
                drawFullTable();
                ImGui::EndTabItem();
            }
            const bool pairTab = ImGui::BeginTabItem("2 Colors");
            ui_probe::capture("OR Colors Table/2 Colors");
            if (pairTab) {
                drawTwoColourTab();
                ImGui::EndTabItem();
            }
            ImGui::EndTabBar();
        }
    }
}

void OrColoursTable::drawFullTable()
{
    const int clicked = or_full_table::draw(fullGrid, "OR Full");
    // Code 0 is a valid pick, so no click is told by a negative value.
    if (clicked >= 0)
        state.paintColourIndex = clicked;
}

void OrColoursTable::drawTwoColourTab()
{
    constexpr ImGuiTableFlags pairFlags = ImGuiTableFlags_NoBordersInBody | ImGuiTableFlags_SizingFixedFit;
    if (ImGui::BeginTable("dataTable", 6, pairFlags)) {
        or_colours::Luminosities luminosities{};
        if (orderByLuminosity)
            luminosities =
                or_colours::paletteLuminosities(project().palettes[size_t(state.currentPalette)]);
        const or_colours::TwoColourList entries =
            or_colours::twoColourEntries(orderByLuminosity ? &luminosities : nullptr);
        ImGui::TableNextRow();
        int previousFirst = -1;
        for (int i = 0; i < or_colours::twoColourEntryCount; ++i) {
            const or_colours::TwoColourEntry& entry = entries[size_t(i)];
            const int d = entry.first, e = entry.second;
            // Entries with the same first code stack in one table cell, which relies on the list
            // keeping them adjacent. Starting from -1 makes the first entry open a column too.
            if (d != previousFirst) {
                previousFirst = d;
                // First code 7 begins a second block: one row holding a blank as a gap, then a
                // fresh row for the entries.
                if (d == 7) {
                    ImGui::TableNextRow();
                    ImGui::TableNextColumn();
                    ImGui::TextUnformatted(" ");
                    ImGui::TableNextRow();
                }
                ImGui::TableNextColumn();
            }
            const int a = entry.shown[0], b = entry.shown[1], z = entry.shown[2];
            ImGui::TextUnformatted(" ");
            ImGui::SameLine();
            // The box must be drawn before the buttons, or it would cover them.
            if (a == state.paintColourIndex || b == state.paintColourIndex)
                highlight(50);
            // A code can appear in several entries, and its label alone would give those buttons
            // the same ImGui ID. The pair is mixed in with a different factor per position: first
            // 1 and second 2 push 2016, 216 and 18.
            ImGui::PushID(d * 16 + e * 1000);
            drawColourSwatchButton(a);
            ui_probe::capture("OR Pair", i * 3);
            ImGui::PopID();
            ImGui::SameLine();
            ImGui::PushID(d * 16 + e * 100);
            drawColourSwatchButton(b);
            ui_probe::capture("OR Pair", i * 3 + 1);
            ImGui::PopID();
            ImGui::SameLine();
            ImGui::TextUnformatted("=");
            ImGui::SameLine();
            if (z == state.paintColourIndex)
                highlight(22);
            ImGui::PushID(d * 16 + e);
            drawColourSwatchButton(z);
            ui_probe::capture("OR Pair", i * 3 + 2);
            ImGui::PopID();
            ImGui::SameLine();
            ImGui::TextUnformatted(" ");
        }
        ImGui::EndTable();
    }
}
