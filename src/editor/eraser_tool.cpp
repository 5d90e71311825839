/*
 * Clears the cell under the held left button together with its mirror images, gathering a whole
 * drag into one document step.
 */
#include "editor/eraser_tool.h"

#include "editor/cell_edits.h"

void EraserTool::press(DrawingContext& context, const CellEvent& event) { erase(context, event); }

void EraserTool::drag(DrawingContext& context, const CellEvent& event) { erase(context, event); }

void EraserTool::release(DrawingContext& context)
{
    // A release without a stroke, as after a right click, must not end a step that was never
    // begun.
    if (!stroking)
        return;
    stroking = false;
    context.document.endStep();
}

void EraserTool::erase(DrawingContext& context, const CellEvent& event)
{
    if (!event.left)
        return;
    // Both press and drag arrive here, so the flag keeps a drag from beginning a second step.
    if (!stroking) {
        context.document.beginStep("Erase");
        stroking = true;
    }
    cells.assign(1, cell_shapes::Cell{event.x, event.y});
    cell_edits::withMirrors(context.state, context.patternSide(), cells);
    cell_edits::store(context, "Erase", cells, false);
}

// The cell under the mouse, framed in red, left as it is.
void EraserTool::hoverPreview(const DrawingContext& context, int x, int y, std::vector<PreviewCell>& cells) const
{
    cells.clear();
    if (context.state.currentPatternRecord(context.document.project()) == nullptr)
        return;
    cells.push_back(PreviewCell{x, y, 0, hoverOutlineRgba});
}
