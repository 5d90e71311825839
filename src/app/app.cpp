#include "app/app.h"

#include <algorithm>

#include <imgui.h>

#include <imgui_internal.h>

#include "app/command_keys.h"
#include "app/core/keys.h"

App::App(Document& document, AppTools tools)
    : document(document), mainMenuBar(document), tools(tools.all), given(std::move(tools))
{
}

void App::start()
{
    for (ToolBase* tool : tools)
        tool->init();
    mainMenuBar.setOpen(true);
    mainMenuBar.tools = tools;
    mainMenuBar.palettes = given.palettes;
    mainMenuBar.exportTool = given.exportAsm;
    mainMenuBar.chooserOpen = false;
    mainMenuBar.chooserKind = CommandId::None;
    mainMenuBar.confirmPending = false;
    mainMenuBar.confirmAction = CommandId::None;
    document.markSaved();
}

bool App::running() const { return !mainMenuBar.quitRequested; }

void App::closeRequest() { mainMenuBar.quitCommand(); }

void App::beforeGuiFrame(bool sawCloseRequest)
{
    endIdleGesture();
    if (!sawCloseRequest)
        runShortcuts();
    taps.clear();
    updateTools();
    runPendingAction();
}

// A gesture (a stroke, a drag, an active text field) holds a button down or
// an item active; once neither is the case, whatever step is open is done.
void App::endIdleGesture()
{
    if (!document.stepOpen() || ImGui::GetCurrentContext() == nullptr)
        return;
    const ImGuiIO& io = ImGui::GetIO();
    const bool buttonDown = std::any_of(std::begin(io.MouseDown), std::end(io.MouseDown), [](bool d) { return d; });
    if (!buttonDown && ImGui::GetActiveID() == 0)
        document.endOpenSteps();
}

// Held keys are tested as held, not as pressed, so a held shortcut acts every
// frame. A modal window (a question, a message, a chooser, Import Image)
// holds the keys as it holds the mouse: nothing behind it opens, saves or undoes.
void App::runShortcuts()
{
    if (ImGui::GetTopMostPopupModal() != nullptr)
        return;
    const ImGuiIO& io = ImGui::GetIO();
    for (const CommandRow& row : commandTable()) {
        if (row.keyAct != KeyAct::Held)
            continue;
        bool act = false;
        for (size_t c = 0; c < chordsPerCommand; ++c)
            act = act || chordHeld(row.keys[c], io) || taps.tapped(row.id, c);
        if (act)
            mainMenuBar.run(row.id);
    }
    runRepeatKeys();
}

// Undo and redo act once per press and repeat while held; while a text field
// is active the keys are the field's own.
void App::runRepeatKeys()
{
    const ImGuiIO& io = ImGui::GetIO();
    const bool fieldHasKeys = io.WantTextInput;
    for (const CommandRow& row : commandTable()) {
        if (row.keyAct != KeyAct::Repeat)
            continue;
        bool act = false;
        for (size_t c = 0; c < chordsPerCommand; ++c) {
            if (!row.keys[c].exists())
                continue;
            const bool fired = repeats[size_t(row.id)][c].step(!fieldHasKeys && chordHeld(row.keys[c], io),
                                                               taps.tapped(row.id, c) && !fieldHasKeys, io.DeltaTime,
                                                               io.KeyRepeatDelay, io.KeyRepeatRate);
            act = act || fired;
        }
        if (act)
            mainMenuBar.run(row.id);
    }
}

void App::updateTools()
{
    for (ToolBase* tool : tools)
        tool->update();
}

// A tool's request goes the way of its menu item or key.
void App::runPendingAction()
{
    if (given.requests == nullptr)
        return;
    mainMenuBar.run(*given.requests);
    *given.requests = CommandId::None;
}

void App::drawTools()
{
    for (ToolBase* tool : tools)
        tool->drawWindows();
    mainMenuBar.drawWindows();
    for (ToolBase* tool : tools)
        tool->drawModals();
    mainMenuBar.drawModals();
}

// Keys held down repeat inside the GUI between the system's repeat events;
// the modifiers (the scancodes from Left Ctrl on) only change what a click does.
static bool nonModifierKeyHeld(const ImGuiIO& io)
{
    for (int code = 0; code < keys::LeftCtrl; ++code)
        if (io.KeysDown[code])
            return true;
    return false;
}

// A held button or key, or a modal's background fading: frames follow one another.
static bool changingEveryFrame()
{
    const ImGuiIO& io = ImGui::GetIO();
    for (const bool down : io.MouseDown)
        if (down)
            return true;
    if (nonModifierKeyHeld(io))
        return true;
    const float dim = ImGui::GetCurrentContext()->DimBgRatio;  // a modal's darkened background
    return dim > 0.0f && dim < 1.0f;
}

bool App::animating() const
{
    if (std::any_of(tools.begin(), tools.end(), [](const ToolBase* tool) { return tool->animating(); })
        || mainMenuBar.animating())
        return true;
    return changingEveryFrame();
}

double App::secondsToChange() const
{
    if (mainMenuBar.animating() || changingEveryFrame())
        return 0.0;
    double soonest = -1.0;
    for (const ToolBase* tool : tools) {
        if (!tool->animating())
            continue;
        const double seconds = tool->secondsToChange();
        if (seconds <= 0.0)
            return 0.0;
        soonest = soonest < 0.0 ? seconds : std::min(soonest, seconds);
    }
    return std::max(soonest, 0.0);
}

void App::noteChanges(frame_pacing::FrameActivity& activity) const
{
    activity.animating = false;
    activity.changeDue = -1.0;
    if (!animating())
        return;
    const double due = secondsToChange();
    activity.animating = due <= 0.0;
    activity.changeDue = due > 0.0 ? due : -1.0;
}
