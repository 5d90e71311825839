// The tools and the steps of one frame that do not touch SDL or GL. The
// platform layer drives them; tests drive them headless.
#pragma once

#include <cstdint>
#include <vector>

#include "app/main_menu_bar.h"
#include "tools/palettes/tool_palettes.h"
#include "tools/properties_export/tool_export_asm.h"
#include "tools/properties_export/tool_project_properties.h"
#include "tools/sprite_editor/tool_sprite_editor.h"

// Shortcut keys pressed during this frame's events. A quick tap can go down
// and up within one frame's events, so the key-down array alone would miss it.
struct ShortcutTaps {
    uint32_t functionKeys = 0;  // bit i: F(i + 1) went down without Alt
    bool ctrlO = false;         // O went down with Ctrl held
    bool ctrlS = false;         // S went down with Ctrl held
};

class App {
public:
    // The project must hold a new project (newProject) before construction.
    App();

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

    void runShortcuts();

    // Filled by the platform layer from the frame's key-down events; used and
    // cleared by the next shortcut step.
    ShortcutTaps taps;
    void updateTools();
    void runPendingAction();

    ToolPalettes palettes;
    ToolSpriteEditor spriteEditor;
    ToolExportAsm exportAsm;
    ToolProjectProperties projectProperties;
    MainMenuBar mainMenuBar;
    std::vector<ToolBase*> tools;
};
