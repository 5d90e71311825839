// The layers of the current Sprite GFX, one row each: number, visibility,
// position, pattern and "DEL". A click on a row makes the layer current.
#pragma once

#include <cstdint>

#include <imgui.h>

#include "tools/sprite_editor/editor_panel.h"

class PreviewPanel;

class LayerTable : public EditorPanel {
public:
    LayerTable(Document& document, EditorState& state, PreviewPanel& preview);

    void draw();

    uint32_t highlightColour = IM_COL32(63, 63, 255, 127);

private:
    void drawRow(int gfx, int i);

    PreviewPanel& preview;
    int typingRow = -1;  // the row whose field had the keyboard last frame, or -1
};
