#include "tools/palettes/tool_palettes.h"

#include <cstdio>
#include <cstring>
#include <string>

#include <imgui.h>

#include "app/ui_probe.h"
#include "project/utf8.h"
#include "tools/palettes/core/preset_palettes.h"
#include "tools/palettes/palette_editor.h"

ToolPalettes::ToolPalettes(Document& document) : document(document) {}

void ToolPalettes::init()
{
    title = "Palettes";
    windowFlags = ImGuiWindowFlags_NoResize | ImGuiWindowFlags_AlwaysAutoResize;
    hue = 0.2f;
    deleteIndex = 1;
    // A question asked about the palettes of the project just replaced must not
    // delete a palette of the new one.
    deletePending = false;
}

void ToolPalettes::drawPaletteEntry(int index)
{
    const Palette& palette = document.project().palettes[size_t(index)];
    ImGui::PushID(index);
    ImGui::BeginGroup();
    ImGui::Text("ID:%02i   ", index);
    ImGui::SameLine();
    ImGui::TextUnformatted("Name:");
    ImGui::SameLine();

    // The field edits a copy; the name takes it only when Enter confirms it.
    char nameBuffer[12] = {};
    std::memcpy(nameBuffer, palette.name.data(), utf8PrefixLength(palette.name, sizeof nameBuffer - 1));
    ImGui::SetNextItemWidth(90);
    if (ImGui::InputText("##Name", nameBuffer, sizeof nameBuffer,
                         ImGuiInputTextFlags_CharsUppercase | ImGuiInputTextFlags_EnterReturnsTrue)) {
        document.editPalettes("Palette Name", index,
                              [&](std::vector<Palette>& palettes) { palettes[size_t(index)].name = nameBuffer; });
    }
    ui_probe::capture("Palettes/Name", index);

    ColourEdit edit;
    {
        PaletteRowProbe probe("Palettes/Row", index);
        paletteRow(palette.entries, &edit);
    }
    // `palette` may have moved: the edit below replaces the list.
    applyColourEdit(index, edit);
    ImGui::EndGroup();
    ImGui::SameLine();

    ImGui::BeginGroup();
    pushButtonHue(0.0f);
    if (ImGui::Button("DELETE")) {
        raiseAttention("Are you sure to DELETE " + document.project().palettes[size_t(index)].name +
                       " Palette from Project ?");
        deleteIndex = index;
        deletePending = true;
    }
    ui_probe::capture("Palettes/DELETE", index);
    ImGui::PopStyleColor(3);
    ImGui::EndGroup();
    ImGui::PopID();
    ImGui::Dummy(ImVec2(20, 20));
}

// One slider drag of the colour editor is one step.
void ToolPalettes::applyColourEdit(int index, const ColourEdit& edit)
{
    if (edit.dragStarted)
        document.beginStep("Palette Colour");
    if (edit.changed)
        document.editPalettes("Palette Colour", index, [&](std::vector<Palette>& palettes) {
            std::vector<PaletteEntry>& entries = palettes[size_t(index)].entries;
            if (edit.index >= 0 && size_t(edit.index) < entries.size())
                entries[size_t(edit.index)] = edit.word;
        });
    if (edit.dragEnded)
        document.endStep();
}

void ToolPalettes::afterWindow()
{
    if (!deletePending || !attentionAnswered)
        return;
    attentionAnswered = false;
    deletePending = false;
    if (!attentionAccepted)
        return;
    const int index = deleteIndex;
    document.editPalettes("Delete Palette", index,
                          [&](std::vector<Palette>& palettes) { erasePalette(palettes, index); });
}

void ToolPalettes::drawContent()
{
    ImGui::BeginChild("AllPalettes", ImVec2(500, 400), true);
    for (size_t i = 1; i < document.project().palettes.size(); ++i)
        drawPaletteEntry(int(i));
    ImGui::EndChild();

    if (ImGui::Button("Add Palette")) {
        const size_t count = document.project().palettes.size();
        document.editPalettes("Add Palette", int(count),
                              [&](std::vector<Palette>& palettes) { palettes.push_back(addedPalette(count)); });
    }
    ui_probe::capture("Add Palette");
}
