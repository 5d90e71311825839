/*
 * Shows the project's title, sprite kind, versions and file name, read from the document every
 * frame. The widgets work on local copies, and a change reaches the project only through the
 * document's setters.
 */
#include "tools/project_properties/tool_project_properties.h"

#include <string_view>

#include <imgui.h>

#include "base/display_text.h"
#include "app/ui_probe.h"

namespace {
constexpr const char* appVersion = "0.95";
}

void ToolProjectProperties::init()
{
    setTitle("Project Properties");
    setWindowFlags(ImGuiWindowFlags_NoResize | ImGuiWindowFlags_AlwaysAutoResize);
    setHue(0.9f);
    // About 300 x 175, under Export.
    setFirstPosition(ImVec2(1420, 340));
}

// Combo positions are translated both ways: mode 1 is position 0 and mode 2 position 1. A stored
// mode other than 1 shows as Mode 2, and a size other than 8 as 16x16.
void ToolProjectProperties::drawSpriteKind(const SpriteKind& kind)
{
    // Mode and size combos list their choices in this order.
    int mode = kind.spriteMode == 1 ? 0 : 1;
    if (ImGui::Combo("Sprite Mode", &mode, "Mode 1 (MSX1, TMS9918)\0Mode 2 (MSX2, V9938)\0"))
        document.setSpriteMode(mode == 0 ? 1 : 2);
    ui_probe::capture("Project Properties/Sprite Mode");
    int size = kind.spriteSize == 8 ? 0 : 1;
    // The literal is split because "\016" would be read as one octal escape, losing the separator
    // and the "16".
    if (ImGui::Combo("Sprite Size", &size, "8x8\0" "16x16\0"))
        document.setSpriteSize(size == 0 ? 8 : 16);
    ui_probe::capture("Project Properties/Sprite Size");
    bool magnified = kind.magnified;
    if (ImGui::Checkbox("Magnified", &magnified))
        document.setMagnified(magnified);
    ui_probe::capture("Project Properties/Magnified");
}

void ToolProjectProperties::drawContent()
{
    const Project& project = document.project();

    ImGui::TextUnformatted("Name");
    ImGui::SameLine();
    // The first 99 bytes of the title; read without a copy, as every frame does.
    char name[100] = {};
    const std::string_view projectTitle = project.docStringView("title");
    controlsAsSpaces(projectTitle, name, sizeof name);
    const bool edited = ImGui::InputText("##ProjectName", name, sizeof name);
    // One active edit of the field, however many keys it takes, is one step.
    if (ImGui::IsItemActivated())
        document.beginStep("Title");
    // Stands between the activation and deactivation checks, so an edit made in the same frame as
    // either still falls inside the step.
    if (edited)
        document.setProperty("Title", "title", name);
    if (ImGui::IsItemDeactivated())
        document.endStep();
    ui_probe::capture("##ProjectName");

    drawSpriteKind(project.spriteKind);

    const std::string_view version = project.docStringView("version");
    // A string_view need not end in a null character, so its length is passed along.
    ImGui::Text("Schema Version: %.*s", int(version.size()), version.data());
    ui_probe::capture("Project Properties/Schema Version");
    ImGui::Text("App Version: %s", appVersion);
    ui_probe::capture("Project Properties/App Version");
    controlsAsSpaces(project.fileName, shownFileName);
    ImGui::Text("Filename: %s", shownFileName.c_str());
    ui_probe::capture("Project Properties/Filename");
}
