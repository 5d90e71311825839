#include "app/app.h"

#include <algorithm>

#include <imgui.h>

#include <imgui_internal.h>

#include "app/keys.h"

App::App()
{
    tools = {&palettes, &spriteEditor, &exportAsm, &projectProperties};
}

void App::start()
{
    for (ToolBase* tool : tools)
        tool->init();
    mainMenuBar.open = true;
    mainMenuBar.tools = tools;
    mainMenuBar.chooserOpen = false;
    mainMenuBar.chooserKind = ChooserKind::None;
    mainMenuBar.confirmPending = false;
    mainMenuBar.confirmAction = ConfirmAction::None;
    Project::instance()->unsaved = false;
}

bool App::running() const { return !Project::instance()->quitRequested; }

void App::closeRequest() { mainMenuBar.quitCommand(); }

void App::beforeGuiFrame(bool sawCloseRequest)
{
    if (!sawCloseRequest)
        runShortcuts();
    taps = ShortcutTaps{};
    updateTools();
    runPendingAction();
}

// Keys are tested as held, not as pressed, so a held shortcut acts every frame.
void App::runShortcuts()
{
    const ImGuiIO& io = ImGui::GetIO();
    const size_t keyedTools = std::min<size_t>(tools.size(), 11);
    for (size_t i = 0; i < keyedTools; ++i) {
        const bool held = io.KeysDown[keys::F1 + int(i)] && !io.KeyAlt;
        if (held || (taps.functionKeys & (1u << i)) != 0)
            openOrFocus(*tools[i]);
    }
    if ((io.KeyCtrl && io.KeysDown[keys::O]) || taps.ctrlO)
        mainMenuBar.loadProjectCommand();
    if ((io.KeyCtrl && io.KeysDown[keys::S]) || taps.ctrlS)
        mainMenuBar.saveProjectCommand();
}

void App::updateTools()
{
    for (ToolBase* tool : tools)
        tool->update();
}

void App::runPendingAction()
{
    const PendingAction action = spriteEditor.pendingAction;
    switch (action) {
    case PendingAction::SaveProject:
        mainMenuBar.saveProjectCommand();
        break;
    case PendingAction::LoadProject:
        mainMenuBar.loadProjectCommand();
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
        openOrFocus(exportAsm);
        break;
    case PendingAction::OpenPalettes:
        openOrFocus(palettes);
        break;
    case PendingAction::None:
        break;
    }
    spriteEditor.pendingAction = PendingAction::None;
}

void App::drawTools()
{
    for (ToolBase* tool : tools)
        tool->draw();
    mainMenuBar.draw();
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
