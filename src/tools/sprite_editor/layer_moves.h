// The cross that moves the current layer pixel by pixel, resets it to the
// origin and steps its pattern.
#pragma once

#include <cstdint>

#include "msx/layer_edits.h"
#include "tools/sprite_editor/editor_panel.h"

class LayerTable;

class LayerMoves : public EditorPanel {
public:
    LayerMoves(Document& document, EditorState& state, const LayerTable& table);

    void draw();

private:
    void apply(bool clicked, LayerMove move);

    const LayerTable& table;  // for its highlight colour
};
