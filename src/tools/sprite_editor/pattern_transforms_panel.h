// Whole-pattern edits of the current pattern: invert and the two mirrors, the
// displace cross with the quarter turn, and "Clear". Each click is one step
// named after its button. FLIP V, FLIP H and RT act on the canvas's
// selection when there is one.
#pragma once

#include "editor/pattern_selection.h"
#include "msx/pattern_ops.h"
#include "tools/sprite_editor/editor_panel.h"

class PatternTransforms : public EditorPanel {
public:
    using EditorPanel::EditorPanel;

    void drawFlipInvert();
    void drawDisplace();
    void drawClear();

private:
    void apply(bool clicked, const char* step, pattern_ops::Transform transform,
               PixelBlock (*onSelection)(const PixelBlock&) = nullptr);
};
