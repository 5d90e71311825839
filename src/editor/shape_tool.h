// The shape tools: a line, a rectangle or an ellipse from the press cell to
// the cell the mouse is over, shown as a preview while dragged and stored at
// the release as one step named after the shape. The left button sets the
// shape's cells, the right one clears them; Shift keeps a line horizontal,
// vertical or at 45 degrees. Rectangles and ellipses are outlines unless
// `filled`.
#pragma once

#include <vector>

#include "editor/cell_shapes.h"
#include "editor/drawing_tool.h"

enum class Shape { Line, Rectangle, Ellipse };

class ShapeTool : public DrawingTool {
public:
    explicit ShapeTool(Shape shape) : shape(shape) {}

    const char* name() const override;
    void press(DrawingContext& context, const CellEvent& event) override;
    void drag(DrawingContext& context, const CellEvent& event) override;
    void release(DrawingContext& context) override;
    void hoverPreview(const DrawingContext& context, int x, int y, std::vector<PreviewCell>& cells) const override;
    ToolCursor cursor() const override { return ToolCursor::Arrow; }

    bool filled = false;

private:
    // The shape's cells from the anchor to the end, with their mirrors, into `cells`.
    void shapeCells(const DrawingContext& context, std::vector<cell_shapes::Cell>& cells) const;

    Shape shape;
    bool dragging = false;
    bool setting = true;
    bool constrained = false;
    cell_shapes::Cell anchor, end;
    mutable std::vector<cell_shapes::Cell> scratch;  // kept from frame to frame
};
