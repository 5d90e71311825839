// Column 3 of the sprite editor: the Sprite GFX list (browse, name, add,
// delete after a question), "Add Pattern", and the layer table and moves of
// the current Sprite GFX.
#pragma once

#include "tools/sprite_editor/editor_panel.h"

class ToolBase;
class LayerTable;
class LayerMoves;

class SpriteGfxList : public EditorPanel {
public:
    // `asker` shows the delete question; its answer is read in finishDeletion.
    SpriteGfxList(Document& document, EditorState& state, ToolBase& asker, LayerTable& layers, LayerMoves& moves);

    void draw();
    // Carries out an answered delete question.
    void finishDeletion();

    bool deletePending = false;
    // "IMPORT IMAGE" was clicked in this frame.
    bool importRequested = false;

private:
    void drawSelection();
    void drawNameField();

    ToolBase& asker;
    LayerTable& layers;
    LayerMoves& moves;
};
