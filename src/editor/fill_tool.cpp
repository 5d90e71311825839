/*
 * Holds two tools that act on the press alone: one stores a flood region in the current pattern,
 * the other copies a line's colour code into the shared editor state.
 */
#include "editor/fill_tool.h"

#include "editor/cell_edits.h"

void FillTool::press(DrawingContext& context, const CellEvent& event)
{
    const SpritePattern* pattern = context.state.currentPatternRecord(context.document.project());
    if (pattern == nullptr || (!event.left && !event.right))
        return;
    // The region is found once, from the clicked cell, and then mirrored. The mirrored cells are
    // stored whatever they held before, so they need not be equal to the clicked pixel.
    cell_shapes::floodRegion(*pattern, context.patternSide(), cell_shapes::Cell{event.x, event.y}, region);
    cell_edits::withMirrors(context.state, context.patternSide(), region);
    // With both buttons down the left one wins and the region is set.
    cell_edits::store(context, name(), region, event.left);
}

void FillTool::hoverPreview(const DrawingContext& context, int x, int y, std::vector<PreviewCell>& cells) const
{
    cell_edits::hoverFrame(context, x, y, cells);
}

void PickerTool::press(DrawingContext& context, const CellEvent& event)
{
    const Project& project = context.document.project();
    const SpritePattern* pattern = context.state.currentPatternRecord(project);
    if (pattern == nullptr || event.y < 0 || event.y >= context.patternSide())
        return;
    // Colour belongs to the line, so only the row counts: a click on an unset pixel takes the same
    // code as one on a set pixel.
    context.state.paintColourIndex = pattern->lineColour[size_t(event.y)];
    if (EditorState::hasPaintablePalette(project))
        context.state.refreshPaintColour(project);
}

// The hovered cell filled with the colour a click would take.
void PickerTool::hoverPreview(const DrawingContext& context, int x, int y, std::vector<PreviewCell>& cells) const
{
    cells.clear();
    const Project& project = context.document.project();
    const SpritePattern* pattern = context.state.currentPatternRecord(project);
    if (pattern == nullptr)
        return;
    cells.push_back(PreviewCell{x, y, context.state.lineRgba(project, *pattern, y), hoverOutlineRgba});
}
