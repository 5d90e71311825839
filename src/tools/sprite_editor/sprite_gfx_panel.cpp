#include "tools/sprite_editor/tool_sprite_editor.h"

void ToolSpriteEditor::drawSpriteGfxColumn() {}
void ToolSpriteEditor::drawSpriteGfxPreview() {}
void ToolSpriteEditor::renderPreview() {}
void ToolSpriteEditor::finishGfxDeletion() {}
