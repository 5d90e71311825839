// The sprite editor's palette selector: the current palette's name and row
// between two arrows; a click on a colour makes it the paint colour. Also the
// "PALETTES" button, which asks for the Palettes window.
#pragma once

#include <string>

#include "app/core/commands.h"
#include "tools/sprite_editor/editor_panel.h"

class PaletteSelector : public EditorPanel {
public:
    PaletteSelector(Document& document, EditorState& state, CommandId& requests);

    void draw();

private:
    CommandId& requests;
    std::string shownName;  // the current palette's name as its label shows it
};
