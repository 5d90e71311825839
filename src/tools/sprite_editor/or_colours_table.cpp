#include "tools/sprite_editor/or_colours_table.h"

#include <cmath>
#include <cstdio>

#include "app/ui_probe.h"
#include "tools/sprite_editor/core/or_colours.h"

namespace {

constexpr ImU32 highlightFill = IM_COL32(127, 127, 127, 255);
constexpr ImU32 highlightOutline = IM_COL32(255, 0, 0, 255);

// The box behind the swatches of an entry that holds the paint colour.
void highlight(float width)
{
    const ImVec2 cursor = ImGui::GetCursorScreenPos();
    const ImVec2 min(cursor.x - 2, cursor.y - 2), max(cursor.x + width, cursor.y + 22);
    ImDrawList* drawList = ImGui::GetWindowDrawList();
    drawList->AddRectFilled(min, max, highlightFill);
    drawList->AddRect(min, max, highlightOutline);
}

}  // namespace

void OrColoursTable::drawColourSwatchButton(int code)
{
    const ImVec4 rgb = ImGui::ColorConvertU32ToFloat4(state.paletteRgba(project(), code));
    float h = 0, s = 0, v = 0;
    ImGui::ColorConvertRGBtoHSV(rgb.x, rgb.y, rgb.z, h, s, v);
    ImGui::PushStyleColor(ImGuiCol_Button, ImVec4(ImColor::HSV(h, s, v, 1.0f)));
    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, ImVec4(ImColor::HSV(h, 0.7f * s, 0.7f * v, 1.0f)));
    ImGui::PushStyleColor(ImGuiCol_ButtonActive, ImVec4(ImColor::HSV(h, 0.8f * s, 0.8f * v, 1.0f)));
    ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(ImColor::HSV(h, s, 1.0f - v, 1.0f)));
    char label[16];
    std::snprintf(label, sizeof label, "%02i", code);
    if (ImGui::Button(label, ImVec2(20, 20)))
        state.paintColourIndex = code;
    ImGui::PopStyleColor(4);
}

bool OrColoursTable::shows()
{
    if (!open)
        return false;
    if (!EditorState::hasPaintablePalette(project())) {
        open = false;
        return false;
    }
    state.clampPalette(project());
    return true;
}

void OrColoursTable::draw()
{
    {
        const char* orderLabel = orderByLuminosity ? "Order by Luminosity" : "Order by ID Color";
        if (ImGui::Button(orderLabel, ImVec2(std::ceil(ImGui::CalcTextSize(orderLabel).x) + 10, 20)))
            orderByLuminosity = !orderByLuminosity;
        ui_probe::capture("OR Colors Table/Order");

        if (ImGui::BeginTabBar("TabBarORColor")) {
            const bool fullTab = ImGui::BeginTabItem("Full OR Table");
            ui_probe::capture("OR Colors Table/Full OR Table");
            if (fullTab) {
                constexpr ImGuiTableFlags fullFlags =
                    ImGuiTableFlags_Borders | ImGuiTableFlags_NoBordersInBody | ImGuiTableFlags_SizingFixedFit;
                if (ImGui::BeginTable("dataTable", 17, fullFlags)) {
                    ImGui::TableNextRow();
                    ImGui::TableNextColumn();
                    ImGui::TextUnformatted(" ");
                    for (int c = 0; c < or_colours::codeCount; ++c) {
                        ImGui::TableNextColumn();
                        ImGui::Text("%02i", c);
                    }
                    for (int r = 0; r < or_colours::codeCount; ++r) {
                        ImGui::TableNextRow();
                        ImGui::TableNextColumn();
                        ImGui::Text("%02i", r);
                        for (int c = 0; c < or_colours::codeCount; ++c) {
                            ImGui::TableNextColumn();
                            ImGui::PushID(r * 16 + c);
                            drawColourSwatchButton(or_colours::orCode(r, c));
                            ui_probe::capture("OR Full", r * 16 + c);
                            ImGui::PopID();
                        }
                    }
                    ImGui::EndTable();
                }
                ImGui::EndTabItem();
            }
            const bool pairTab = ImGui::BeginTabItem("2 Colors");
            ui_probe::capture("OR Colors Table/2 Colors");
            if (pairTab) {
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
                        if (d != previousFirst) {
                            previousFirst = d;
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
                        if (a == state.paintColourIndex || b == state.paintColourIndex)
                            highlight(50);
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
                ImGui::EndTabItem();
            }
            ImGui::EndTabBar();
        }
    }
}
