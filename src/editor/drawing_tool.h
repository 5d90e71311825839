// A drawing tool of the pattern canvas: what a press, a drag and a release of
// the mouse buttons over the canvas's cells do to the current pattern, and
// what the canvas shows under the mouse (the hover preview and the cursor).
// The canvas turns mouse input into these cell events and draws what the
// tool gives; the tool changes the project through the document's door only,
// on cells of the current pattern. A new tool (a line, a fill, a selection)
// is one class.
#pragma once

#include <cstdint>
#include <vector>

#include "document/document.h"
#include "editor/editor_state.h"

// A cell of the pattern and the mouse buttons held over it.
struct CellEvent {
    int x = 0;
    int y = 0;
    bool left = false;
    bool right = false;
    bool shift = false;  // held: a line keeps to an axis or a diagonal
};

// A cell the canvas shows under the mouse: filled with `fill`, then framed
// with `outline` when that is not 0.
struct PreviewCell {
    int x = 0;
    int y = 0;
    uint32_t fill = 0;
    uint32_t outline = 0;
};

enum class ToolCursor { Arrow, Hand };

// What a tool acts on: the document and the editor's selections.
struct DrawingContext {
    Document& document;
    EditorState& state;

    // The side of the project's patterns: the cells a tool may touch.
    int patternSide() const { return geometryOf(document.project()).patternSide; }
};

class DrawingTool {
public:
    virtual ~DrawingTool() = default;

    // The tool's name, for a button's tooltip or a step.
    virtual const char* name() const = 0;
    // A gesture: the first frame a button is held over a cell, every later
    // frame the buttons stay held over one (the cell may be the same), and
    // the frame every button is let go (wherever the mouse is then). Each
    // finished gesture is at most one step of the history.
    virtual void press(DrawingContext& context, const CellEvent& event) = 0;
    virtual void drag(DrawingContext& context, const CellEvent& event) = 0;
    virtual void release(DrawingContext& context) = 0;
    // The cells shown while the mouse is over cell (x, y), into `cells`
    // (cleared first; its storage is kept from frame to frame).
    virtual void hoverPreview(const DrawingContext& context, int x, int y, std::vector<PreviewCell>& cells) const = 0;
    virtual ToolCursor cursor() const { return ToolCursor::Hand; }
};

// The red frame of the cell under the mouse.
inline constexpr uint32_t hoverOutlineRgba = 0xFF0000FFu;  // IM_COL32(255, 0, 0, 255)
