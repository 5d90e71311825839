// The pattern canvas: a 16 x 16 grid of 15-pixel cells where the current
// pattern is painted with the left button and erased with the right one,
// over the composed Sprite GFX around the current layer. One stroke, from
// the press to the release of the buttons, is one step.
#pragma once

#include <imgui.h>

#include "tools/sprite_editor/editor_panel.h"
#include "tools/sprite_editor/texture_loader.h"

class PreviewPanel;

class PatternCanvas : public EditorPanel {
public:
    PatternCanvas(Document& document, EditorState& state, const PreviewPanel& preview, const GridTexture& grid);

    // The opacity slider drawn above the canvas.
    void drawOpacitySlider();
    // `hovered` receives the cell under the mouse (left as it is when none).
    void draw(ImVec2& hovered);

    ImVec2 origin{0, 0};     // screen position of cell (0, 0) in the last frame
    float gridOpacity = 1.0f;
    bool showPattern = true;  // false while Left Ctrl is held over the canvas

private:
    void drawUnderlay();
    void drawPattern(const SpritePattern* pattern);
    void paint(int x, int y, bool set, bool clear);
    void endStroke();

    const PreviewPanel& preview;
    const GridTexture& grid;
    bool stroking = false;
};
