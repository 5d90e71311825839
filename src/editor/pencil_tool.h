// The pencil: the left button sets the cells it passes (in the paint colour,
// unless only the pattern is drawn), the right button clears them; with both
// held a cell ends clear. One stroke, from the press to the release of the
// buttons, is one step ("Paint", or "Erase" when it starts clearing).
#pragma once

#include <vector>

#include "editor/cell_shapes.h"
#include "editor/drawing_tool.h"

class PencilTool : public DrawingTool {
public:
    const char* name() const override { return "Pencil"; }
    void press(DrawingContext& context, const CellEvent& event) override;
    void drag(DrawingContext& context, const CellEvent& event) override;
    void release(DrawingContext& context) override;
    void hoverPreview(const DrawingContext& context, int x, int y, std::vector<PreviewCell>& cells) const override;

private:
    void paint(DrawingContext& context, const CellEvent& event);

    bool stroking = false;
    std::vector<cell_shapes::Cell> cells;  // the cell and its mirrors
};
