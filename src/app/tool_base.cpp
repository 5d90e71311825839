#include "app/tool_base.h"

#include <cstdio>
#include <cstring>

#include <imgui.h>

#include <imgui_internal.h>

#include "app/tool_window_reach.h"
#include "app/ui_probe.h"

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

// Gives a tool window its place in the first layout (side by side, under the
// main menu bar) when no settings file has placed it yet.
static void placeOnFirstUse(const char* windowName)
{
    // Each window's largest size: Sprite Editor about 815 x 730, Palettes 515 x 460,
    // OR Colors Table 505 x 480 (wider with its "2 Colors" tab), Export to ASM
    // 373 x 196 (about 220 high while it shows why a prefix was not taken),
    // Project Properties 260 x 105, Animations about 460 x 290.
    struct Place {
        const char* name;
        ImVec2 pos;
    };
    static const Place places[] = {
        {"Sprite Editor", ImVec2(60, 60)},      {"Palettes", ImVec2(890, 60)},
        {"OR Colors Table", ImVec2(890, 530)},  {"Export to ASM", ImVec2(1420, 60)},
        {"Project Properties", ImVec2(1420, 300)}, {"Animations", ImVec2(1420, 440)},
    };
    for (const Place& place : places) {
        if (std::strcmp(place.name, windowName) == 0) {
            ImGui::SetNextWindowPos(place.pos, ImGuiCond_FirstUseEver);
            return;
        }
    }
}

bool ToolBase::beginToolWindow(const char* name, bool* isOpen)
{
    pushToolColours();
    placeOnFirstUse(name);
    keepToolWindowReachable(name);
    return ImGui::Begin(name, isOpen, windowFlags);
}

void ToolBase::endToolWindow()
{
    ImGui::End();
    popToolColours();
}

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

bool ToolBase::takeAnswer(bool& pending)
{
    if (!pending || !attentionAnswered)
        return false;
    attentionAnswered = false;
    pending = false;
    return attentionAccepted;
}

namespace {
// The message popup on screen. All message popups open at the same level, where
// each open request closes the other one: two raised at once would close each
// other every frame and neither could be answered. One shows at a time; the
// others wait until it is answered.
ImGuiID shownMessage = 0;
}  // namespace

// Popups are begun outside any window, where every tool shares one ID stack:
// a hidden suffix with the tool's address keeps two tools' "Error" popups apart.
bool ToolBase::beginMessagePopup(const char* name)
{
    char id[64];
    std::snprintf(id, sizeof id, "%s##%p", name, static_cast<const void*>(this));
    const ImGuiID popupId = ImGui::GetID(id);
    if (shownMessage != 0 && shownMessage != popupId && ImGui::IsPopupOpen(shownMessage, ImGuiPopupFlags_None))
        return false;
    // Another window on top (Import Image, a chooser) would be replaced by
    // this one and could no longer be answered: the message waits for it.
    if (!ImGui::IsPopupOpen(popupId, ImGuiPopupFlags_None) && ImGui::IsPopupOpen(ImGuiID(0), ImGuiPopupFlags_AnyPopupId))
        return false;
    shownMessage = popupId;
    ImGui::OpenPopup(id);
    const ImGuiIO& io = ImGui::GetIO();
    ImGui::SetNextWindowPos(ImVec2(io.DisplaySize.x * 0.5f, io.DisplaySize.y * 0.5f), ImGuiCond_Appearing,
                            ImVec2(0.5f, 0.5f));
    // Centred every time and named after the tool's address: nothing to keep in imgui.ini.
    return ImGui::BeginPopupModal(id, nullptr, ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings);
}

// Popup buttons are recorded as "<tool title>/<button>".
void ToolBase::captureButton(const char* name) const
{
    if (ui_probe::enabled())
        ui_probe::capture((title + "/" + name).c_str());
}

void ToolBase::draw()
{
    drawWindows();
    drawModals();
}

void ToolBase::drawWindows()
{
    if (open)
        drawWindow(title.c_str(), &open, [this] { drawContent(); });
    drawSideWindows();
}

// The answers of the messages are taken in the frame they are given.
void ToolBase::drawModals()
{
    drawMessages();
    drawModalWindows();
    if (open)
        afterWindow();
}

void ToolBase::drawMessages()
{
    if (showError && beginMessagePopup("Error")) {
        ImGui::TextUnformatted(errorText.c_str());
        const bool understood = ImGui::Button("Understood");
        captureButton("Understood");
        if (understood) {
            showError = false;
            ImGui::CloseCurrentPopup();
        }
        ImGui::EndPopup();
    }
    if (showDone && beginMessagePopup("Done !")) {
        ImGui::TextUnformatted(doneText.c_str());
        const bool ok = ImGui::Button("OK");
        captureButton("Done/OK");
        if (ok) {
            showDone = false;
            ImGui::CloseCurrentPopup();
        }
        ImGui::EndPopup();
    }
    if (showAttention && beginMessagePopup("Attention !")) {
        ImGui::TextUnformatted(attentionText.c_str());
        const bool ok = ImGui::Button("OK");
        captureButton("Attention/OK");
        if (ok) {
            showAttention = false;
            attentionAnswered = true;
            attentionAccepted = true;
            ImGui::CloseCurrentPopup();
        }
        ImGui::SameLine();
        const bool cancel = ImGui::Button("Cancel");
        captureButton("Attention/Cancel");
        if (cancel) {
            showAttention = false;
            attentionAnswered = true;
            attentionAccepted = false;
            ImGui::CloseCurrentPopup();
        }
        ImGui::EndPopup();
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
