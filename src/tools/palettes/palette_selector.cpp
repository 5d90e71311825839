/*
 * Draws the palette chooser of the sprite editor: the current palette's name, its colours between
 * two arrow buttons, and a button that asks for the Palettes window. Palette 0 is never offered,
 * so there is nothing to choose until the project holds two palettes. A picked colour is stored as
 * both an index and an RGBA value.
 */
#include <cstdio>

#include "app/pending_action.h"
#include "app/ui_probe.h"
#include "tools/palettes/palette_editor.h"
#include "tools/sprite_editor/tool_sprite_editor.h"

void ToolSpriteEditor::paletteSelector()
{
    const int32_t count = int32_t(project->palettes.size());
    if (count <= 1) {
        static const char* const noPalette = "No Palette to paint\nCreate one in PALETTES Window";
        ImGui::TextUnformatted(noPalette);
        ui_probe::capture(noPalette);
    } else {
        // The list may have shrunk since the last frame. With 3 palettes an index of 5 becomes 2;
        // count is at least 2 here, so 1 is a valid lower bound.
        if (currentPalette > count - 1)
            currentPalette = count - 1;
        if (currentPalette < 1)
            currentPalette = 1;
        const Palette& palette = project->palettes[size_t(currentPalette)];
        char label[128];
        std::snprintf(label, sizeof label, "Palette %02i [%s]", currentPalette, palette.name.c_str());
        ImGui::TextUnformatted(label);
        ui_probe::capture(label);

        // The button call stands first so that the arrow is drawn even at the end of the range. A
        // step taken here is why the palette is looked up again below.
        if (ImGui::ArrowButton("##leftPalette", ImGuiDir_Left) && currentPalette > 1)
            --currentPalette;
        ui_probe::capture("##leftPalette");
        ImGui::SameLine();

        // The row draws a copy: a click picks a colour and never edits the palette.
        const Palette& shown = project->palettes[size_t(currentPalette)];
        selectorEntries.assign(shown.entries.begin(), shown.entries.end());
        int picked;
        {
            PaletteRowProbe probe("Sprite Editor/Row");
            picked = editPalette(selectorEntries, false);
        }
        if (picked >= 0 && size_t(picked) < shown.entries.size()) {
            paintColourIndex = picked;
            paintColour = paletteEntryToRgba(shown.entries[size_t(picked)]);
        }

        ImGui::SameLine();
        if (ImGui::ArrowButton("##rightPalette", ImGuiDir_Right) && currentPalette < count - 1)
            ++currentPalette;
        ui_probe::capture("##rightPalette");
    }

    pushButtonHue(0.2f);
    if (ImGui::Button("PALETTES", ImVec2(144, 24)))
        requestPendingAction(pendingAction, PendingAction::OpenPalettes);
    ui_probe::capture("PALETTES");
    ImGui::PopStyleColor(3);
}
