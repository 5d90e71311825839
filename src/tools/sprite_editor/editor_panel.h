// What every panel of the sprite editor sees: the document, whose project it
// reads and whose door it changes the project through, and the selections
// the panels share.
#pragma once

#include "document/document.h"
#include "editor/editor_state.h"

class EditorPanel {
public:
    EditorPanel(Document& document, EditorState& state) : document(document), state(state) {}

protected:
    const Project& project() const { return document.project(); }

    Document& document;
    EditorState& state;
};
