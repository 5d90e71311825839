// The steps of one frame that do not touch SDL or GL. The platform layer
// drives them; tests drive them headless. The tools are built elsewhere and
// handed in.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "app/core/commands.h"
#include "app/core/frame_pacer.h"
#include "app/core/key_repeat.h"
#include "app/main_menu_bar.h"
#include "app/tool_base.h"
#include "document/document.h"

// What the frame loop needs to know of the tools it is given.
struct AppTools {
    std::vector<ToolBase*> all;             // F1, F2, ... in this order
    ToolBase* palettes = nullptr;           // opened by CommandId::OpenPalettes
    ToolBase* exportAsm = nullptr;          // opened by CommandId::OpenExport
    CommandId* requests = nullptr;          // where the tools leave their requests
};

class App {
public:
    // The tools read and edit the project of `document`.
    App(Document& document, AppTools tools);

    // Start-up after the tools exist: init every tool, hand the menu bar its list.
    void start();

    bool running() const;

    // Step 1 of a frame, once per close request (quit event, main window close).
    void closeRequest();
    // Steps 2 to 4: shortcuts (skipped in a frame with a close request),
    // update of every tool, the pending action.
    void beforeGuiFrame(bool sawCloseRequest);
    // Step 6, inside the GUI frame.
    void drawTools();
    // After a frame: whether the next frames change without input (a tool
    // animates, a button or key is held, a modal's background is fading).
    bool animating() const;
    // While animating(): the seconds until the next change is due when every
    // change is due at a known time (an animation's next frame), or 0 when
    // frames must follow one another (a fade, a held button).
    double secondsToChange() const;
    // Fills what changes without input in the frame just drawn (animating,
    // changeDue) as the frame pacer reads it.
    void noteChanges(frame_pacing::FrameActivity& activity) const;

    void runShortcuts();

    // Filled by the platform layer from the frame's key-down events; used and
    // cleared by the next shortcut step.
    KeyTaps taps;
    void updateTools();
    void runPendingAction();

    Document& document;
    MainMenuBar mainMenuBar;
    std::vector<ToolBase*> tools;

private:
    void runRepeatKeys();
    void endIdleGesture();

    AppTools given;
    // The repeat of every chord of the Repeat commands, by id and chord.
    std::array<std::array<KeyRepeat, chordsPerCommand>, 64> repeats;
};
