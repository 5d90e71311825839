#include "editor/pencil_tool.h"

#include "msx/pattern_ops.h"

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
    const int index = state.currentPattern;
    const int x = event.x, y = event.y;
    if (set) {
        const bool withColour = !state.drawOnlyPattern;
        const int32_t code = state.paintColourIndex;
        document.editPattern("Paint", index,
                             [&](SpritePattern& p) { pattern_ops::paintPixel(p, x, y, withColour, code); });
    }
    if (clear)
        document.editPattern("Erase", index, [&](SpritePattern& p) { pattern_ops::clearPixel(p, x, y); });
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
    const uint32_t fill = state.drawOnlyPattern ? state.lineRgba(project, *pattern, y) : state.paintColour;
    cells.push_back(PreviewCell{x, y, fill, hoverOutlineRgba});
}
