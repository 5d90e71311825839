#include "tools/sprite_editor/tool_sprite_editor.h"

void ToolSpriteEditor::drawClipboard() {}
void ToolSpriteEditor::drawFlipInvert() {}
void ToolSpriteEditor::drawDisplace() {}
