#include "editor/pencil_tool.h"

#include "editor/cell_edits.h"

void PencilTool::press(DrawingContext& context, const CellEvent& event) { paint(context, event); }

void PencilTool::drag(DrawingContext& context, const CellEvent& event) { paint(context, event); }

void PencilTool::release(DrawingContext& context)
{
    if (!stroking)
        return;
    stroking = false;
    context.document.endStep();
}

// Both buttons held leave the cell clear: the set comes first. While there
// is no paint colour the left button sets nothing.
void PencilTool::paint(DrawingContext& context, const CellEvent& event)
{
    EditorState& state = context.state;
    const bool set = event.left && state.paintColour != 0;
    const bool clear = event.right;
    if (!set && !clear)
        return;
    Document& document = context.document;
    if (!stroking) {
        document.beginStep(set ? "Paint" : "Erase");
        stroking = true;
    }
    cells.assign(1, cell_shapes::Cell{event.x, event.y});
    cell_edits::withMirrors(state, context.patternSide(), cells);
    if (set)
        cell_edits::store(context, "Paint", cells, true);
    if (clear)
        cell_edits::store(context, "Erase", cells, false);
}

// The cell under the mouse in the colour it would take, framed in red.
void PencilTool::hoverPreview(const DrawingContext& context, int x, int y, std::vector<PreviewCell>& cells) const
{
    cells.clear();
    const EditorState& state = context.state;
    const Project& project = context.document.project();
    const SpritePattern* pattern = state.currentPatternRecord(project);
    if (pattern == nullptr)
        return;
    const uint32_t fill = state.paintedRgba(project, *pattern, y);
    cells.push_back(PreviewCell{x, y, fill, hoverOutlineRgba});
}
