/*
 * Keeps the press cell and the latest cell of a drag, and works the shape out from them anew each
 * time it is needed. The preview and the release both go through shapeCells, so the cells stored
 * are the ones shown. The pattern is left alone until the release, and a drag or release without a
 * press does nothing.
 */
#include "editor/shape_tool.h"

#include "editor/cell_edits.h"

using cell_shapes::Cell;

const char* ShapeTool::name() const
{
    switch (shape) {
    case Shape::Line:
        return "Line";
    case Shape::Rectangle:
        return "Rectangle";
    case Shape::Ellipse:
        return "Ellipse";
    }
    return "Shape";
}

void ShapeTool::press(DrawingContext&, const CellEvent& event)
{
    if (!event.left && !event.right)
        return;
    dragging = true;
    // With both buttons down the left one wins.
    setting = event.left;
    anchor = end = Cell{event.x, event.y};
    constrained = event.shift;
}

void ShapeTool::drag(DrawingContext&, const CellEvent& event)
{
    if (!dragging)
        return;
    end = Cell{event.x, event.y};
    constrained = event.shift;
}

void ShapeTool::release(DrawingContext& context)
{
    if (!dragging)
        return;
    dragging = false;
    shapeCells(context, scratch);
    cell_edits::store(context, name(), scratch, setting);
}

void ShapeTool::shapeCells(const DrawingContext& context, std::vector<Cell>& cells) const
{
    switch (shape) {
    case Shape::Line:
        // Shift is applied here and not to `end`, which keeps the mouse's own cell, so letting go
        // of Shift frees the line again.
        cell_shapes::line(anchor, constrained ? cell_shapes::constrainedEnd(anchor, end) : end, cells);
        break;
    case Shape::Rectangle:
        cell_shapes::rectangle(anchor, end, filled, cells);
        break;
    case Shape::Ellipse:
        cell_shapes::ellipse(anchor, end, filled, cells);
        break;
    }
    cell_edits::withMirrors(context.state, context.patternSide(), cells);
}

void ShapeTool::hoverPreview(const DrawingContext& context, int x, int y, std::vector<PreviewCell>& cells) const
{
    if (!dragging) {
        cell_edits::hoverFrame(context, x, y, cells);
        return;
    }
    shapeCells(context, scratch);
    cell_edits::preview(context, scratch, setting, cells);
}
