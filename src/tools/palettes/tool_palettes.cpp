#include "tools/palettes/tool_palettes.h"

#include <cstdio>
#include <cstring>
#include <string>

#include <imgui.h>

#include "app/ui_probe.h"
#include "project/utf8.h"
#include "tools/palettes/core/preset_palettes.h"
#include "tools/palettes/palette_editor.h"

ToolPalettes::ToolPalettes() : project(Project::instance()) {}

void ToolPalettes::init()
{
    title = "Palettes";
    windowFlags = ImGuiWindowFlags_NoResize | ImGuiWindowFlags_AlwaysAutoResize;
    hue = 0.2f;
    if (project->fileName.empty()) {
        if (project->palettes.empty())
            project->palettes.push_back(Palette{});
        project->palettes.resize(1);
        for (const Palette& preset : presetPalettes())
            project->palettes.push_back(preset);
    }
    deleteIndex = 1;
    // A question asked about the palettes of the project just replaced must not
    // delete a palette of the new one.
    deletePending = false;
}

void ToolPalettes::drawPaletteEntry(int index)
{
    Palette& palette = project->palettes[size_t(index)];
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
        palette.name = nameBuffer;
        changed = true;
    }
    ui_probe::capture("Palettes/Name", index);

    {
        PaletteRowProbe probe("Palettes/Row", index);
        editPalette(palette.entries, true);
    }
    ImGui::EndGroup();
    ImGui::SameLine();

    ImGui::BeginGroup();
    pushButtonHue(0.0f);
    if (ImGui::Button("DELETE")) {
        raiseAttention("Are you sure to DELETE " + palette.name + " Palette from Project ?");
        deleteIndex = index;
        deletePending = true;
    }
    ui_probe::capture("Palettes/DELETE", index);
    ImGui::PopStyleColor(3);
    ImGui::EndGroup();
    ImGui::PopID();
    ImGui::Dummy(ImVec2(20, 20));
}

void ToolPalettes::finishDeletion()
{
    if (!deletePending || !attentionAnswered)
        return;
    attentionAnswered = false;
    deletePending = false;
    if (!attentionAccepted)
        return;
    if (erasePalette(project->palettes, deleteIndex))
        changed = true;
}

void ToolPalettes::draw()
{
    ToolBase::draw();
    if (!open)
        return;
    beginToolWindow();

    ImGui::BeginChild("AllPalettes", ImVec2(500, 400), true);
    for (size_t i = 1; i < project->palettes.size(); ++i)
        drawPaletteEntry(int(i));
    ImGui::EndChild();

    if (ImGui::Button("Add Palette")) {
        project->palettes.push_back(addedPalette(project->palettes.size()));
        changed = true;
    }
    ui_probe::capture("Add Palette");

    endToolWindow();
    finishDeletion();
}
