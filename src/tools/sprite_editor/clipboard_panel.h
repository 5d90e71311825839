// The clipboard: "Copy ->" keeps the current pattern, "<- Paste" writes it
// over the current pattern (one step), and a miniature shows what it holds.
#pragma once

#include "tools/sprite_editor/editor_panel.h"
#include "tools/sprite_editor/texture_loader.h"

class ClipboardPanel : public EditorPanel {
public:
    ClipboardPanel(Document& document, EditorState& state, const GridTexture& grid);

    void draw();

    SpritePattern pattern = SpritePattern::blank();

private:
    void drawMiniature();

    const GridTexture& grid;
};
