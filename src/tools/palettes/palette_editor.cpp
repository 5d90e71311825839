/*
 * Draws up to 16 palette entries as a row of buttons and, when the caller passes a ColourEdit, a
 * popup with three sliders for the clicked entry. Data flows one way: the entries are read, the
 * click is returned, and a slider's result leaves through the ColourEdit for the caller to store.
 * The probe key, labels, colour cache and grid are statics shared by the rows, so rows must be
 * drawn one at a time on one thread.
 */
#include "tools/palettes/palette_editor.h"

#include <algorithm>
#include <array>
#include <string>

#include <imgui.h>

#include "app/core/ui_scale.h"
#include "app/swatch_grid.h"
#include "app/ui_probe.h"
#include "base/number_text.h"

namespace {

// Empty means that no recording is wanted. There is one slot and no stack: the end of an inner
// probe would also clear the outer one's key, so probes must not nest.
std::string& rowProbeKey()
{
    static std::string key;
    return key;
}

constexpr int paletteRowLength = 16;

// An entry's button label: its number.
const SwatchGrid::Labels& entryLabels()
{
    // The labels point into this buffer, so it has to be static too; 4 bytes hold "15" and its
    // terminator.
    static char text[paletteRowLength][4];
    static const SwatchGrid::Labels labels = [] {
        SwatchGrid::Labels made{};
        for (int i = 0; i < paletteRowLength; ++i) {
            numberText(i, text[i], sizeof text[i]);
            made[size_t(i)] = text[i];
        }
        return made;
    }();
    return labels;
}

// A colour button's colours, worked out once for each of the 512 colours a word can show.
const SwatchColours& buttonColours(PaletteEntry word)
{
    static std::array<SwatchColours, 512> table;
    static std::array<bool, 512> made{};
    // The three channels form a base-8 number, which needs each to be 0 to 7: red 7, green 0, blue
    // 7 gives 455, and the largest key is 511.
    const size_t key = size_t(paletteRed(word) * 64 + paletteGreen(word) * 8 + paletteBlue(word));
    if (!made[key]) {
        table[key] = swatchColours(paletteEntryToRgba(word));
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
    // Key "Palettes/Row" with row 3 gives "Palettes/Row 3".
    if (ui_probe::enabled())
        rowProbeKey() = std::string(key) + " " + std::to_string(row);
}

PaletteRowProbe::~PaletteRowProbe() { rowProbeKey().clear(); }

int paletteRow(const std::vector<PaletteEntry>& entries, ColourEdit* edit)
{
    static SwatchGrid grid(entryLabels());
    // A hand-edited file can hold a palette of fewer than 16 words: only the
    // words present get a button.
    const int count = std::min(int(entries.size()), paletteRowLength);
    grid.setSide(ui_scale::px(20));
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(ui_scale::px(2), ui_scale::px(4)));
    for (int i = 0; i < count; ++i) {
        grid.setColours(i, buttonColours(entries[size_t(i)]));
        grid.addCell(i);
        ImGui::SameLine();
    }
    const int clicked = grid.finish(rowProbeKey().empty() ? nullptr : rowProbeKey().c_str());
    ImGui::PopStyleVar();
    if (edit == nullptr)
        return clicked;
    // Each entry's popup under the ID its button had.
    if (clicked >= 0) {
        // OpenPopup here and BeginPopup below must see the same ID stack and label, or the popup
        // would not appear.
        ImGui::PushID(clicked);
        ImGui::OpenPopup(entryLabels()[size_t(clicked)]);
        ImGui::PopID();
    }
    // With this flag the name is ignored; the test spares up to 16 BeginPopup calls while no popup
    // is open.
    if (ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId))
        for (int i = 0; i < count; ++i) {
            ImGui::PushID(i);
            colourEditorPopup(entryLabels()[size_t(i)], i, entries[size_t(i)], *edit);
            ImGui::PopID();
        }
    return clicked;
}

namespace {

// The sliders start from the entry's stored word each frame, so a change lasts only if the caller
// writes edit.word back.
void colourEditorPopup(const char* popupId, int index, PaletteEntry word, ColourEdit& edit)
{
    if (!ImGui::BeginPopup(popupId))
        return;
    int channel[3] = {paletteRed(word), paletteGreen(word), paletteBlue(word)};
    bool moved = false;
    static const char* const sliderIds[3] = {"##intR", "##intG", "##intB"};
    for (int c = 0; c < 3; ++c) {
        const float level = float(channelLevel(channel[c])) / 255.0f;
        // The grab takes the complement of the level, so a dark frame gets a bright grab and a
        // bright frame a dark one.
        ImVec4 frame(0, 0, 0, 1), grab(0, 0, 0, 1);
        (&frame.x)[c] = level;
        (&grab.x)[c] = 1.0f - level;
        ImGui::PushStyleColor(ImGuiCol_FrameBg, frame);
        ImGui::PushStyleColor(ImGuiCol_FrameBgHovered, frame);
        ImGui::PushStyleColor(ImGuiCol_FrameBgActive, frame);
        ImGui::PushStyleColor(ImGuiCol_SliderGrab, grab);
        ImGui::PushStyleColor(ImGuiCol_SliderGrabActive, grab);
        if (ImGui::VSliderInt(sliderIds[c], ImVec2(ui_scale::px(16), ui_scale::px(48)), &channel[c], 0, 7, "%d"))
            moved = true;
        // Or-ed, because a plain assignment would let a later slider wipe the flag of an earlier
        // one.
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
    // Reported while the popup is open, even if nothing moved; edit.word counts only with
    // `changed`.
    edit.index = index;
    if (moved) {
        edit.changed = true;
        edit.word = edited;
    }
    ImGui::EndPopup();
}

}  // namespace
