/*
 * Lets the user step through the project's palettes and pick a paint colour from the current one.
 * The palette index lives in the shared editor state, and palette 0 is never offered here. A pick
 * stores both the colour's index and its RGBA value, so the two stay in step. The button at the
 * end sends its request through the shared requests reference.
 */
#include "tools/sprite_editor/palette_selector.h"

#include <cstdio>

#include <imgui.h>

#include "base/display_text.h"
#include "app/tool_base.h"
#include "app/ui_probe.h"
#include "tools/palettes/palette_editor.h"

PaletteSelector::PaletteSelector(Document& document, EditorState& state, CommandId& requests)
    : EditorPanel(document, state), requests(requests)
{
}

void PaletteSelector::draw()
{
    const int32_t count = int32_t(project().palettes.size());
    if (count <= 1) {
        static const char* const noPalette = "No Palette to paint\nCreate one in PALETTES Window";
        ImGui::TextUnformatted(noPalette);
        ui_probe::capture(noPalette);
    } else {
        int32_t& current = state.currentPalette;
        // At least two palettes exist here, so both limits can hold: with 3 palettes, 5 becomes 2
        // and 0 becomes 1.
        if (current > count - 1)
            current = count - 1;
        if (current < 1)
            current = 1;
        const Palette& palette = project().palettes[size_t(current)];
        char label[128];
        controlsAsSpaces(palette.name, shownName);
        std::snprintf(label, sizeof label, "Palette %02i [%s]", current, shownName.c_str());
        ImGui::TextUnformatted(label);
        ui_probe::capture(label);

        if (ImGui::ArrowButton("##leftPalette", ImGuiDir_Left) && current > 1)
            --current;
        ui_probe::capture("##leftPalette");
        ImGui::SameLine();

        // The row only picks a colour: it has no editor popup.
        const Palette& shown = project().palettes[size_t(current)];
        // The palette was looked up again after the left arrow, so the row and the pick already
        // use the new index, while the label above follows next frame.
        int picked;
        {
            PaletteRowProbe probe("Sprite Editor/Row");
            picked = paletteRow(shown.entries, nullptr);
        }
        // The range check also drops the negative result of a row without a click.
        if (picked >= 0 && size_t(picked) < shown.entries.size()) {
            state.paintColourIndex = picked;
            state.paintColour = paletteEntryToRgba(shown.entries[size_t(picked)]);
        }

        ImGui::SameLine();
        if (ImGui::ArrowButton("##rightPalette", ImGuiDir_Right) && current < count - 1)
            ++current;
        ui_probe::capture("##rightPalette");
    }

    pushButtonHue(0.2f);
    if (ImGui::Button("PALETTES", ImVec2(144, 24)))
        requestPendingAction(requests, CommandId::OpenPalettes);
    ui_probe::capture("PALETTES");
    ImGui::PopStyleColor(3);
}
