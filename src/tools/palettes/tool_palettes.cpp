#include "tools/palettes/tool_palettes.h"

#include <imgui.h>

#include "tools/palettes/core/preset_palettes.h"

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
}

void ToolPalettes::draw()
{
    ToolBase::draw();
    if (!open)
        return;
    pushToolColours();
    ImGui::Begin(title.c_str(), &open, windowFlags);
    ImGui::End();
    popToolColours();
}
