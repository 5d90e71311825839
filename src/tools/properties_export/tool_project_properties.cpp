/*
 * Gives a self-sizing window its title, flags and hue, and begins and ends it under the tool
 * colours only while it is open.
 */
#include "tools/properties_export/tool_project_properties.h"

#include <imgui.h>

void ToolProjectProperties::init()
{
    title = "Project Properties";
    windowFlags = ImGuiWindowFlags_NoResize | ImGuiWindowFlags_AlwaysAutoResize;
    hue = 0.9f;
}

void ToolProjectProperties::draw()
{
    ToolBase::draw();
    if (!open)
        return;
    pushToolColours();
    ImGui::Begin(title.c_str(), &open, windowFlags);
    ImGui::End();
    popToolColours();
}
