#include "tools/properties_export/tool_export_asm.h"

ToolExportAsm::ToolExportAsm() : exportDirectory(Project::instance()->getDocString("exportDirectory")) {}

void ToolExportAsm::init()
{
    title = "Export to ASM";
    windowFlags = ImGuiWindowFlags_NoResize | ImGuiWindowFlags_AlwaysAutoResize;
    hue = 0.8f;
    exportDirectory = Project::instance()->getDocString("exportDirectory");
}

void ToolExportAsm::update()
{
    for (float& fade : doneFade)
        if (fade > 0.0f)
            fade = fade - 0.02f < 0.0f ? 0.0f : fade - 0.02f;
}

void ToolExportAsm::draw()
{
    ToolBase::draw();
    if (!open)
        return;
    pushToolColours();
    ImGui::Begin(title.c_str(), &open, windowFlags);
    ImGui::End();
    popToolColours();
}
