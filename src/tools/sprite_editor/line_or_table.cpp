#include "tools/sprite_editor/tool_sprite_editor.h"

void ToolSpriteEditor::drawPaintColour() {}
void ToolSpriteEditor::drawLineOrTable() {}
