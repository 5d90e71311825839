#include "app/tool_base.h"

#include <algorithm>
#include <cstdio>

#include <imgui.h>

#include <imgui_internal.h>

#include "app/core/ui_scale.h"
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
    ImGui::PushStyleColor(ImGuiCol_TitleBgActive, hsv(windowHue, 0.6f, 0.6f));
    ImGui::PushStyleColor(ImGuiCol_TitleBgCollapsed, hsv(windowHue, 0.6f, 0.4f));
    ImGui::PushStyleColor(ImGuiCol_TitleBg, hsv(windowHue, 0.6f, 0.3f));
    ImGui::PushStyleColor(ImGuiCol_WindowBg, hsv(windowHue, 0.6f, 0.2f));
}

void ToolBase::popToolColours() { ImGui::PopStyleColor(4); }

bool ToolBase::beginToolWindow(const char* name, bool* isOpen, std::optional<ImVec2> first)
{
    pushToolColours();
    if (first)
        ImGui::SetNextWindowPos(*first, ImGuiCond_FirstUseEver);
    keepToolWindowReachable(name, placedWindows, refitAfterScaleChange());
    // A window cut to a narrow screen scrolls sideways to what it cannot show.
    return ImGui::Begin(name, isOpen, flags | ImGuiWindowFlags_HorizontalScrollbar);
}

// After a change of scale, auto-resized windows take a frame or two to
// their new size: the windows are fitted again until then.
bool ToolBase::refitAfterScaleChange()
{
    constexpr int framesToSettle = 3;
    const int percent = ui_scale::percent();
    if (fittedPercent != 0 && percent != fittedPercent)
        refitUntilFrame = ImGui::GetFrameCount() + framesToSettle;
    fittedPercent = percent;
    return ImGui::GetFrameCount() < refitUntilFrame;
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
    error.text = text;
    error.shown = true;
    errorActionText.clear();
    errorAction = nullptr;
}

void ToolBase::raiseError(const std::string& text, const std::string& label, std::function<void()> action)
{
    raiseError(text);
    errorActionText = label;
    errorAction = std::move(action);
}

void ToolBase::raiseDone(const std::string& text)
{
    done.text = text;
    done.shown = true;
}

void ToolBase::raiseAttention(const std::string& text)
{
    attention.shown = true;
    answered = false;
    accepted = false;
    offersSave = false;
    saveChosen = false;
    attention.text = text;
}

void ToolBase::raiseSaveQuestion(const std::string& text)
{
    raiseAttention(text);
    offersSave = true;
}

bool ToolBase::takeAnswer(bool& pending)
{
    if (!pending || !answered)
        return false;
    answered = false;
    pending = false;
    return accepted;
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
        ui_probe::capture((windowTitle + "/" + name).c_str());
}

void ToolBase::draw()
{
    drawWindows();
    drawModals();
}

void ToolBase::drawWindows()
{
    if (windowOpen)
        drawWindow(windowTitle.c_str(), &windowOpen, firstPosition, [this] { drawContent(); });
    drawSideWindows();
}

// The answers of the messages are taken in the frame they are given.
void ToolBase::drawModals()
{
    drawMessages();
    drawModalWindows();
    if (windowOpen)
        afterWindow();
}

// A window that appears in this frame takes no key: the press was meant for
// what was there before (the field whose Enter raised it, the message it
// follows, answered by the same press).
DialogKey dialogKeyPressed()
{
    if (ImGui::IsWindowAppearing() || !ImGui::IsWindowFocused(ImGuiFocusedFlags_RootAndChildWindows))
        return DialogKey::None;
    if (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape), false))
        return DialogKey::Escape;
    if (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Enter), false)
        || ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_KeyPadEnter), false))
        return DialogKey::Enter;
    return DialogKey::None;
}

namespace {

// A text of many lines (the changes a repair made) in a scrolling area of
// its own, so the message stays on the screen.
void drawLongText(const std::string& text)
{
    constexpr int linesShownWhole = 20;
    if (std::count(text.begin(), text.end(), '\n') < linesShownWhole) {
        ImGui::TextUnformatted(text.c_str());
        return;
    }
    const ImGuiIO& io = ImGui::GetIO();
    const ImVec2 size = ImGui::CalcTextSize(text.c_str());
    const float width = std::min(size.x + ImGui::GetStyle().ScrollbarSize * 2, io.DisplaySize.x * 0.8f);
    const float height = std::min(ImGui::GetTextLineHeightWithSpacing() * linesShownWhole, io.DisplaySize.y * 0.6f);
    ImGui::BeginChild("##lines", ImVec2(width, height), true, ImGuiWindowFlags_HorizontalScrollbar);
    ImGui::TextUnformatted(text.c_str());
    ImGui::EndChild();
}

}  // namespace

// A message has one button (an error may offer a second): Enter and Escape
// both take the first.
void ToolBase::drawMessages()
{
    if (error.shown && beginMessagePopup("Error")) {
        ImGui::TextUnformatted(error.text.c_str());
        const bool understood = ImGui::Button("Understood");
        captureButton("Understood");
        bool act = false;
        if (!errorActionText.empty()) {
            ImGui::SameLine();
            act = ImGui::Button(errorActionText.c_str());
            captureButton(errorActionText.c_str());
        }
        std::function<void()> action;
        if (understood || act || dialogKeyPressed() != DialogKey::None) {
            error.shown = false;
            if (act)
                action = std::move(errorAction);
            errorAction = nullptr;
            errorActionText.clear();
            ImGui::CloseCurrentPopup();
        }
        ImGui::EndPopup();
        if (action)
            action();  // may raise another message
    }
    if (done.shown && beginMessagePopup("Done !")) {
        drawLongText(done.text);
        const bool ok = ImGui::Button("OK");
        captureButton("Done/OK");
        if (ok || dialogKeyPressed() != DialogKey::None) {
            done.shown = false;
            ImGui::CloseCurrentPopup();
        }
        ImGui::EndPopup();
    }
    if (attention.shown && beginMessagePopup("Attention !")) {
        drawAttention();
        ImGui::EndPopup();
    }
}

// OK, or Save, is the default button.
void ToolBase::drawAttention()
{
    ImGui::TextUnformatted(attention.text.c_str());
    bool save = false;
    bool goOn = false;
    if (offersSave) {
        save = ImGui::Button("Save");
        captureButton("Attention/Save");
        ImGui::SameLine();
        goOn = ImGui::Button("Don't Save");
        captureButton("Attention/Don't Save");
    } else {
        goOn = ImGui::Button("OK");
        captureButton("Attention/OK");
    }
    ImGui::SameLine();
    bool cancel = ImGui::Button("Cancel");
    captureButton("Attention/Cancel");
    const DialogKey key = dialogKeyPressed();
    if (key == DialogKey::Enter)
        (offersSave ? save : goOn) = true;
    cancel = cancel || key == DialogKey::Escape;
    if (save || goOn || cancel)
        answerAttention(!cancel && (save || goOn), !cancel && save);
}

void ToolBase::answerAttention(bool accept, bool save)
{
    attention.shown = false;
    answered = true;
    accepted = accept;
    saveChosen = save;
    ImGui::CloseCurrentPopup();
}

void openOrFocus(ToolBase& tool)
{
    if (!tool.isOpen()) {
        tool.setOpen(true);
        return;
    }
    if (ImGui::GetCurrentContext() != nullptr && ImGui::FindWindowByName(tool.title().c_str()) != nullptr)
        ImGui::SetWindowFocus(tool.title().c_str());
}

bool ModalWindow::drawModal()
{
    if (!wantsToShow())
        return false;
    const char* name = popupName();
    const ImGuiID id = ImGui::GetID(name);
    if (!ImGui::IsPopupOpen(id, ImGuiPopupFlags_None)) {
        if (waitsForOtherModals() && ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId))
            return false;
        ImGui::OpenPopup(name);
        opened(id);
    }
    placeNext();
    bool keepOpen = true;
    pushStyle();
    const bool shown = ImGui::BeginPopupModal(name, hasCloseBox() ? &keepOpen : nullptr, windowFlags());
    popStyle();
    if (shown) {
        drawContent();
        ImGui::EndPopup();
    }
    if (!keepOpen)
        closeBoxPressed();
    return shown;
}

void ModalWindow::placeNext()
{
    const ImGuiIO& io = ImGui::GetIO();
    ImGui::SetNextWindowPos(ImVec2(io.DisplaySize.x * 0.5f, io.DisplaySize.y * 0.5f), ImGuiCond_Appearing,
                            ImVec2(0.5f, 0.5f));
}

void ModalWindow::closeModal() { ImGui::CloseCurrentPopup(); }
