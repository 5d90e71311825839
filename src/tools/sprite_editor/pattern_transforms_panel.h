// Whole-pattern edits of the current pattern: invert and the two mirrors, the
// displace cross with the quarter turn, and "Clear". Each click is one step
// named after its button.
#pragma once

#include "tools/sprite_editor/editor_panel.h"

class PatternTransforms : public EditorPanel {
public:
    using EditorPanel::EditorPanel;

    void drawFlipInvert();
    void drawDisplace();
    void drawClear();

private:
    void apply(bool clicked, const char* step, void (*transform)(SpritePattern&));
};
