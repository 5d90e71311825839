// Beside the canvas: the paint colour swatch, which switches between painting
// with the colour and painting the pattern only, and the table of each line's
// colour and OR bit, where a click toggles the line's OR bit.
#pragma once

#include <imgui.h>

#include "tools/sprite_editor/editor_panel.h"

class PatternCanvas;

// The same hue and saturation with the opposite value, opaque: light text on a
// dark colour, dark text on a light one.
ImU32 contrastColour(ImU32 colour);

class LineOrTable : public EditorPanel {
public:
    LineOrTable(Document& document, EditorState& state, const PatternCanvas& canvas);

    void drawPaintColour();
    // The pattern's lines, level with the canvas lines.
    void draw();

private:
    const PatternCanvas& canvas;
};
