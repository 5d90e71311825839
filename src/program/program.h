// The program as it runs: every tool window over the document, and the frame
// loop the tools are handed to. The platform layer and the GUI tests build it
// over a project and document they own.
#pragma once

#include "app/app.h"
#include "document/document.h"
#include "emulator/live_link.h"
#include "tools/animation/tool_animations.h"
#include "tools/palettes/tool_palettes.h"
#include "tools/export/tool_export.h"
#include "tools/msx_link/msx_menu.h"
#include "tools/project_properties/tool_project_properties.h"
#include "tools/sprite_editor/tool_sprite_editor.h"

struct Program {
    // Starts the document's project as a new project.
    explicit Program(Document& document);
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    Document& document;
    // The one emulator "Run on MSX2" starts, from the Sprite Editor or the MSX menu.
    openmsx_link::Link emulator;
    ToolPalettes palettes;
    ToolSpriteEditor spriteEditor;
    ToolExport exportAsm;
    ToolProjectProperties projectProperties;
    ToolAnimations animations;
    App frameLoop;
    // The MSX menu; its messages show through the menu bar's popups.
    MsxMenu msxMenu;
};
