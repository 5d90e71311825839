// Whole-pattern edits of the current pattern: invert and the two mirrors, the
// displace cross with the quarter turn, and "Clear". Each click is one step
// named after its button. FLIP V, FLIP H and RT act on the canvas's
// selection when there is one.
#pragma once

#include "editor/pattern_selection.h"
#include "tools/sprite_editor/editor_panel.h"

class PatternTransforms : public EditorPanel {
public:
    using EditorPanel::EditorPanel;

    void drawFlipInvert();
    void drawDisplace();
    void drawClear();

private:
    void apply(bool clicked, const char* step, void (*transform)(SpritePattern&),
               PixelBlock (*onSelection)(const PixelBlock&) = nullptr);
};
