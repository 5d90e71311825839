#include "tools/palettes/palette_editor.h"

#include <algorithm>
#include <array>
#include "base/number_text.h"
#include <string>

#include <imgui.h>

#include "app/ui_probe.h"

namespace {

std::string& rowProbeKey()
{
    static std::string key;
    return key;
}

ImVec4 hsvColour(float h, float s, float v)
{
    ImVec4 colour(0, 0, 0, 1);
    ImGui::ColorConvertHSVtoRGB(h, s, v, colour.x, colour.y, colour.z);
    return colour;
}

ImVec4 rgbaToVec4(uint32_t rgba) { return ImGui::ColorConvertU32ToFloat4(rgba); }

constexpr int paletteRowLength = 16;

// A colour button's colours, worked out once for each of the 512 colours a word can show.
struct ButtonColours {
    ImVec4 button, hovered, active, text;
};

const ButtonColours& buttonColours(PaletteEntry word)
{
    static std::array<ButtonColours, 512> table;
    static std::array<bool, 512> made{};
    const size_t key = size_t(paletteRed(word) * 64 + paletteGreen(word) * 8 + paletteBlue(word));
    if (!made[key]) {
        const ImVec4 rgb = rgbaToVec4(paletteEntryToRgba(word));
        float h = 0, s = 0, v = 0;
        ImGui::ColorConvertRGBtoHSV(rgb.x, rgb.y, rgb.z, h, s, v);
        table[key] = {hsvColour(h, s, v), hsvColour(h, 0.7f * s, 0.7f * v), hsvColour(h, 0.8f * s, 0.8f * v),
                      hsvColour(h, s, 1.0f - v)};
        made[key] = true;
    }
    return table[key];
}

void colourEditorPopup(const char* popupId, int index, PaletteEntry word, ColourEdit& edit);

}  // namespace

PaletteRowProbe::PaletteRowProbe(const char* key)
{
    if (ui_probe::enabled())
        rowProbeKey() = key;
}

PaletteRowProbe::PaletteRowProbe(const char* key, int row)
{
    if (ui_probe::enabled())
        rowProbeKey() = std::string(key) + " " + std::to_string(row);
}

PaletteRowProbe::~PaletteRowProbe() { rowProbeKey().clear(); }

int paletteRow(const std::vector<PaletteEntry>& entries, ColourEdit* edit)
{
    int clicked = -1;
    // A hand-edited file can hold a palette of fewer than 16 words: only the
    // words present get a button.
    const int count = std::min(int(entries.size()), paletteRowLength);
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(2, 4));
    for (int i = 0; i < count; ++i) {
        ImGui::PushID(i);
        char label[12];
        numberText(i, label, sizeof label);

        const ButtonColours& colours = buttonColours(entries[size_t(i)]);
        ImGui::PushStyleColor(ImGuiCol_Button, colours.button);
        ImGui::PushStyleColor(ImGuiCol_ButtonHovered, colours.hovered);
        ImGui::PushStyleColor(ImGuiCol_ButtonActive, colours.active);
        ImGui::PushStyleColor(ImGuiCol_Text, colours.text);
        if (ImGui::Button(label, ImVec2(20, 20))) {
            if (edit != nullptr)
                ImGui::OpenPopup(label);
            clicked = i;
        }
        if (!rowProbeKey().empty())
            ui_probe::capture(rowProbeKey().c_str(), i);
        ImGui::PopStyleColor(4);

        if (edit != nullptr)
            colourEditorPopup(label, i, entries[size_t(i)], *edit);
        ImGui::PopID();
        ImGui::SameLine();
    }
    ImGui::PopStyleVar();
    return clicked;
}

namespace {

void colourEditorPopup(const char* popupId, int index, PaletteEntry word, ColourEdit& edit)
{
    if (!ImGui::BeginPopup(popupId))
        return;
    int channel[3] = {paletteRed(word), paletteGreen(word), paletteBlue(word)};
    bool moved = false;
    static const char* const sliderIds[3] = {"##intR", "##intG", "##intB"};
    for (int c = 0; c < 3; ++c) {
        const float level = float(channelLevel(channel[c])) / 255.0f;
        ImVec4 frame(0, 0, 0, 1), grab(0, 0, 0, 1);
        (&frame.x)[c] = level;
        (&grab.x)[c] = 1.0f - level;
        ImGui::PushStyleColor(ImGuiCol_FrameBg, frame);
        ImGui::PushStyleColor(ImGuiCol_FrameBgHovered, frame);
        ImGui::PushStyleColor(ImGuiCol_FrameBgActive, frame);
        ImGui::PushStyleColor(ImGuiCol_SliderGrab, grab);
        ImGui::PushStyleColor(ImGuiCol_SliderGrabActive, grab);
        if (ImGui::VSliderInt(sliderIds[c], ImVec2(16, 48), &channel[c], 0, 7, "%d"))
            moved = true;
        edit.dragStarted |= ImGui::IsItemActivated();
        edit.dragEnded |= ImGui::IsItemDeactivated();
        ui_probe::capture(sliderIds[c]);
        ImGui::PopStyleColor(5);
        ImGui::SameLine();
    }
    const PaletteEntry edited = packPaletteEntry(channel[0], channel[1], channel[2]);
    const ImVec2 corner = ImGui::GetCursorScreenPos();
    const ImVec2 farCorner(corner.x + 48, corner.y + 48);
    ImGui::GetWindowDrawList()->AddRectFilled(corner, farCorner, paletteEntryToRgba(edited));
    ImGui::SetCursorScreenPos(farCorner);
    edit.index = index;
    if (moved) {
        edit.changed = true;
        edit.word = edited;
    }
    ImGui::EndPopup();
}

}  // namespace
