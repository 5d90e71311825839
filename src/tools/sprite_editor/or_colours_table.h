// The "OR Colors Table" window: every OR combination of two colour codes in
// the current palette, each colour a button that picks the paint colour.
#pragma once

#include <array>

#include <imgui.h>

#include "tools/sprite_editor/editor_panel.h"
#include "app/swatch_grid.h"

class OrColoursTable : public EditorPanel {
public:
    using EditorPanel::EditorPanel;

    // Whether the window may show now; closes it when there is no palette to paint with.
    bool shows();
    // The window's content.
    void draw();
    // A 20 x 20 button in the colour of `code`; a click makes it the paint colour.
    void drawColourSwatchButton(int code);

    bool open = false;
    bool orderByLuminosity = false;

private:
    // The table shows 256 swatches of 16 colours: each colour's look is
    // worked out once a frame.
    void prepareSwatches();
    void drawFullTable();
    void drawTwoColourTab();
    std::array<SwatchColours, 16> swatches{};
    SwatchGrid fullGrid;
};
