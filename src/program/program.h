// The program as it runs: the document, every tool window, and the frame loop
// the tools are handed to. The platform layer and the GUI tests build it here.
#pragma once

#include "app/app.h"
#include "document/document.h"
#include "tools/animation/tool_animations.h"
#include "tools/palettes/tool_palettes.h"
#include "tools/export/tool_export.h"
#include "tools/project_properties/tool_project_properties.h"
#include "tools/sprite_editor/tool_sprite_editor.h"

struct Program {
    // Starts `project` as a new project.
    explicit Program(Project& project);
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    Document document;
    ToolPalettes palettes;
    ToolSpriteEditor spriteEditor;
    ToolExport exportAsm;
    ToolProjectProperties projectProperties;
    ToolAnimations animations;
    App frameLoop;
};
