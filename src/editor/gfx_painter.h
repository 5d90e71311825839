// Paint mode: the drawing tools on a whole Sprite GFX in palette colours, in
// sprite space, on the picture the chip shows (its exact composition). A
// gesture paints into a copy of that picture; its release rebuilds the
// Sprite GFX's layers and patterns from the painted picture (one step,
// "Paint Sprite GFX"), or leaves everything as it was and says why the chip
// cannot show it. The rebuild follows the project's sprite mode and size.
#pragma once

#include <string>
#include <vector>

#include "document/document.h"
#include "editor/cell_shapes.h"
#include "editor/editor_state.h"

enum class PaintTool { None, Pencil, Eraser, Line, Rectangle, Ellipse, Fill, Picker };

class GfxPainter {
public:
    struct Press {
        int x = 0;
        int y = 0;
        bool left = false;
        bool right = false;
        bool shift = false;
    };

    // A gesture on Sprite GFX `state.currentGfx` with `tool`; the left button
    // paints the paint colour (colour 0 is transparent), the right one
    // transparent. Rectangles and ellipses are filled with `filled`.
    void press(const Document& document, EditorState& state, PaintTool tool, bool filled, const Press& at);
    void drag(const EditorState& state, int x, int y, bool shift);
    // Rebuilds the Sprite GFX from the painted picture; returns whether it changed.
    bool release(Document& document, EditorState& state);
    bool painting() const { return active; }

    // The cells the gesture paints so far and the code they take (-1 transparent).
    const std::vector<cell_shapes::Cell>& gestureCells() const { return cells; }
    int gestureCode() const { return code; }

    // Why the last gesture was refused, empty when it was not; the lines it
    // would have overfilled.
    const std::string& refusal() const { return refused; }
    const std::vector<int>& refusedLines() const { return crowded; }

private:
    void shapeCells(const EditorState& state);
    void addMirrors(const EditorState& state);

    bool active = false;
    PaintTool tool = PaintTool::None;
    bool filled = false;
    bool constrained = false;
    int gfx = -1;
    int code = -1;
    cell_shapes::Cell anchor, end;
    int boxX0 = 0, boxY0 = 0, boxX1 = 255, boxY1 = 255;  // the Sprite GFX's box, for the mirror axes
    std::vector<int> picture;                 // the composed picture at the press, X * 256 + Y
    std::vector<cell_shapes::Cell> stroke;    // the cells a pencil or eraser passed
    std::vector<cell_shapes::Cell> cells;     // what the gesture paints
    std::vector<bool> seen;                   // scratch of the mirrors
    std::string refused;
    std::vector<int> crowded;
};

// The 4-connected region of pixels of `codes` (256 x 256, X * 256 + Y) equal to the one at `start`.
void floodCodes(const std::vector<int>& codes, cell_shapes::Cell start, std::vector<cell_shapes::Cell>& region);
