#include "app/app.h"

#include <algorithm>

#include <imgui.h>

#include <imgui_internal.h>

#include "app/keys.h"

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
    mainMenuBar.chooserOpen = false;
    mainMenuBar.chooserKind = ChooserKind::None;
    mainMenuBar.confirmPending = false;
    mainMenuBar.confirmAction = ConfirmAction::None;
    document.markSaved();
}

bool App::running() const { return !document.project().quitRequested; }

void App::closeRequest() { mainMenuBar.quitCommand(); }

void App::beforeGuiFrame(bool sawCloseRequest)
{
    endIdleGesture();
    if (!sawCloseRequest)
        runShortcuts();
    taps = ShortcutTaps{};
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

// Keys are tested as held, not as pressed, so a held shortcut acts every frame.
// A modal window (a question, a message, a chooser, Import Image) holds the
// keys as it holds the mouse: nothing behind it opens, saves or undoes.
void App::runShortcuts()
{
    if (ImGui::GetTopMostPopupModal() != nullptr)
        return;
    const ImGuiIO& io = ImGui::GetIO();
    const size_t keyedTools = std::min<size_t>(tools.size(), 11);
    for (size_t i = 0; i < keyedTools; ++i) {
        const bool held = io.KeysDown[keys::F1 + int(i)] && !io.KeyAlt;
        if (held || (taps.functionKeys & (1u << i)) != 0)
            openOrFocus(*tools[i]);
    }
    if ((io.KeyCtrl && io.KeysDown[keys::O]) || taps.ctrlO)
        mainMenuBar.loadProjectCommand();
    if ((io.KeyCtrl && !io.KeyShift && io.KeysDown[keys::S]) || taps.ctrlS)
        mainMenuBar.saveProjectCommand();
    if ((io.KeyCtrl && io.KeyShift && io.KeysDown[keys::S]) || taps.ctrlShiftS)
        mainMenuBar.saveProjectAsCommand();
    runUndoRedoKeys();
}

// Undo and redo act once per press and repeat while held; while a text field
// is active the keys are the field's own.
void App::runUndoRedoKeys()
{
    const ImGuiIO& io = ImGui::GetIO();
    const bool fieldHasKeys = io.WantTextInput;
    const bool ctrl = io.KeyCtrl && !fieldHasKeys;
    const bool zDown = ctrl && io.KeysDown[keys::Z];
    const bool undo = undoKey.step(zDown && !io.KeyShift, taps.ctrlZ && !fieldHasKeys, io.DeltaTime,
                                   io.KeyRepeatDelay, io.KeyRepeatRate);
    const bool redoY = redoKey.step(ctrl && io.KeysDown[keys::Y], taps.ctrlY && !fieldHasKeys, io.DeltaTime,
                                    io.KeyRepeatDelay, io.KeyRepeatRate);
    const bool redoZ = redoShiftKey.step(zDown && io.KeyShift, taps.ctrlShiftZ && !fieldHasKeys, io.DeltaTime,
                                         io.KeyRepeatDelay, io.KeyRepeatRate);
    if (undo)
        document.undo();
    if (redoY || redoZ)
        document.redo();
}

void App::updateTools()
{
    for (ToolBase* tool : tools)
        tool->update();
}

void App::runPendingAction()
{
    if (given.requests == nullptr)
        return;
    const PendingAction action = *given.requests;
    switch (action) {
    case PendingAction::SaveProject:
        mainMenuBar.saveProjectCommand();
        break;
    case PendingAction::LoadProject:
        mainMenuBar.loadProjectCommand();
        break;
    case PendingAction::ImportImage:
        mainMenuBar.importImageCommand();
        break;
    case PendingAction::SavePatterns:
        mainMenuBar.savePatternsCommand();
        break;
    case PendingAction::LoadPatterns:
        mainMenuBar.requestConfirmation("Current Sprite PATTERNS data\nwill be destroyed!", ConfirmAction::LoadPatterns);
        break;
    case PendingAction::SaveGfx:
        mainMenuBar.saveGfxCommand();
        break;
    case PendingAction::LoadGfx:
        mainMenuBar.requestConfirmation("Current Sprite GFX data\nwill be destroyed!", ConfirmAction::LoadGfx);
        break;
    case PendingAction::OpenExportAsm:
        if (given.exportAsm != nullptr)
            openOrFocus(*given.exportAsm);
        break;
    case PendingAction::OpenPalettes:
        if (given.palettes != nullptr)
            openOrFocus(*given.palettes);
        break;
    case PendingAction::None:
        break;
    }
    *given.requests = PendingAction::None;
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

bool App::animating() const
{
    if (std::any_of(tools.begin(), tools.end(), [](const ToolBase* tool) { return tool->animating(); })
        || mainMenuBar.animating())
        return true;
    const ImGuiIO& io = ImGui::GetIO();
    for (const bool down : io.MouseDown)
        if (down)
            return true;
    if (nonModifierKeyHeld(io))
        return true;
    const float dim = ImGui::GetCurrentContext()->DimBgRatio;  // a modal's darkened background
    return dim > 0.0f && dim < 1.0f;
}
