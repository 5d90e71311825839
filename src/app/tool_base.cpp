#include "app/tool_base.h"

#include <imgui.h>

#include <imgui_internal.h>

#include "app/ui_probe.h"

void ToolBase::update()
{
    if (!changed)
        return;
    changed = false;
    Project::instance()->unsaved = true;
}

static ImVec4 hsv(float h, float s, float v, float a = 1.0f)
{
    ImVec4 colour(0, 0, 0, a);
    ImGui::ColorConvertHSVtoRGB(h, s, v, colour.x, colour.y, colour.z);
    return colour;
}

void ToolBase::pushToolColours() const
{
    ImGui::PushStyleColor(ImGuiCol_TitleBgActive, hsv(hue, 0.6f, 0.6f));
    ImGui::PushStyleColor(ImGuiCol_TitleBgCollapsed, hsv(hue, 0.6f, 0.4f));
    ImGui::PushStyleColor(ImGuiCol_TitleBg, hsv(hue, 0.6f, 0.3f));
    ImGui::PushStyleColor(ImGuiCol_WindowBg, hsv(hue, 0.6f, 0.2f));
}

void ToolBase::popToolColours() { ImGui::PopStyleColor(4); }

void pushButtonHue(float h)
{
    ImGui::PushStyleColor(ImGuiCol_Button, hsv(h, 0.6f, 0.6f));
    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, hsv(h, 0.7f, 0.7f));
    ImGui::PushStyleColor(ImGuiCol_ButtonActive, hsv(h, 0.8f, 0.8f));
}

void ToolBase::raiseError(const std::string& text)
{
    errorText = text;
    showError = true;
}

void ToolBase::raiseDone(const std::string& text)
{
    doneText = text;
    showDone = true;
}

void ToolBase::raiseAttention(const std::string& text)
{
    showAttention = true;
    attentionAnswered = false;
    attentionAccepted = false;
    attentionText = text;
}

// Popups are begun outside any window, where every tool shares one ID stack:
// the tool's address keeps two tools' "Error" popups apart.
bool ToolBase::beginMessagePopup(const char* name)
{
    ImGui::PushID(this);
    ImGui::OpenPopup(name);
    const ImGuiIO& io = ImGui::GetIO();
    ImGui::SetNextWindowPos(ImVec2(io.DisplaySize.x * 0.5f, io.DisplaySize.y * 0.5f), ImGuiCond_Appearing,
                            ImVec2(0.5f, 0.5f));
    bool begun = ImGui::BeginPopupModal(name, nullptr, ImGuiWindowFlags_AlwaysAutoResize);
    // While the popup is begun it is the current window: the ID pushed on the
    // window behind it is popped after EndPopup.
    if (!begun)
        ImGui::PopID();
    return begun;
}

void ToolBase::draw()
{
    if (showError && beginMessagePopup("Error")) {
        ImGui::TextUnformatted(errorText.c_str());
        if (ImGui::Button("Understood")) {
            showError = false;
            ImGui::CloseCurrentPopup();
        }
        ImGui::EndPopup();
        ImGui::PopID();
    }
    if (showDone && beginMessagePopup("Done !")) {
        ImGui::TextUnformatted(doneText.c_str());
        if (ImGui::Button("OK")) {
            showDone = false;
            ImGui::CloseCurrentPopup();
        }
        ImGui::EndPopup();
        ImGui::PopID();
    }
    if (showAttention && beginMessagePopup("Atention !")) {
        ImGui::TextUnformatted(attentionText.c_str());
        if (ImGui::Button("OK")) {
            showAttention = false;
            attentionAnswered = true;
            attentionAccepted = true;
            ImGui::CloseCurrentPopup();
        }
        ui_probe::capture("Atention !/OK");
        ImGui::SameLine();
        if (ImGui::Button("Cancel")) {
            showAttention = false;
            attentionAnswered = true;
            attentionAccepted = false;
            ImGui::CloseCurrentPopup();
        }
        ui_probe::capture("Atention !/Cancel");
        ImGui::EndPopup();
        ImGui::PopID();
    }
}

void openOrFocus(ToolBase& tool)
{
    if (!tool.open) {
        tool.open = true;
        return;
    }
    if (ImGui::GetCurrentContext() != nullptr && ImGui::FindWindowByName(tool.title.c_str()) != nullptr)
        ImGui::SetWindowFocus(tool.title.c_str());
}
