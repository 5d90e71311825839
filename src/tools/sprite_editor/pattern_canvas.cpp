#include "tools/sprite_editor/tool_sprite_editor.h"

void ToolSpriteEditor::drawCanvas(ImVec2& hovered)
{
    hovered = ImVec2(0, 0);
    canvasOrigin = ImGui::GetCursorScreenPos();
    ImGui::Dummy(ImVec2(240, 240));
}
