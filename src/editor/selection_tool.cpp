/*
 * Turns a left press, its drags and the release into a new selection or a move of the present one.
 * The press picks which, drags only record the end cell, and the release applies it; until then
 * the pattern is untouched and hoverPreview shows the outcome from the same start and end cells.
 * Copy and cut fill a block that paste writes back, while erase, cut and the transforms need a
 * selection on the current pattern.
 */
#include "editor/selection_tool.h"

#include "editor/cell_edits.h"

namespace {

void frameBox(CellBox box, int side, std::vector<PreviewCell>& cells)
{
    // Clipping first puts the frame on the pattern's border where the box runs past it: with side
    // 16, x 14 and width 4 are framed as columns 14 and 15.
    const CellBox shown = box.clipped(side);
    for (int y = shown.y; y < shown.y + shown.height; ++y)
        for (int x = shown.x; x < shown.x + shown.width; ++x)
            if (y == shown.y || x == shown.x || y == shown.y + shown.height - 1 || x == shown.x + shown.width - 1)
                cells.push_back(PreviewCell{x, y, 0, selectionOutlineRgba});
}

}  // namespace

void SelectionTool::press(DrawingContext& context, const CellEvent& event)
{
    if (!event.left)
        return;
    // With start and end equal, a release without a drag selects the single cell pressed, or moves
    // nothing.
    startX = endX = event.x;
    startY = endY = event.y;
    EditorState& state = context.state;
    const SpritePattern* pattern = state.currentPatternRecord(context.document.project());
    if (pattern != nullptr && state.selection.activeOn(state.currentPattern)
        && state.selection.box.contains(event.x, event.y)) {
        dragging = Drag::Moving;
        // This copy serves the preview; the release takes the pixels from the pattern again.
        moved = pattern_selection::take(*pattern, context.patternSide(), state.selection.box);
        return;
    }
    dragging = Drag::Selecting;
    state.selection.drop();
}

void SelectionTool::drag(DrawingContext&, const CellEvent& event)
{
    if (dragging == Drag::None)
        return;
    endX = event.x;
    endY = event.y;
}

CellBox SelectionTool::draggedBox() const { return CellBox::spanning(startX, startY, endX, endY); }

void SelectionTool::release(DrawingContext& context)
{
    EditorState& state = context.state;
    const Drag was = dragging;
    // Reset before any of the returns below, so each release ends the drag whatever comes of it.
    dragging = Drag::None;
    if (was == Drag::Selecting) {
        state.selection = PatternSelection{draggedBox(), state.currentPattern};
        return;
    }
    if (was != Drag::Moving)
        return;
    const int dx = endX - startX, dy = endY - startY;
    // A press inside the selection that ends on its starting cell makes no edit and keeps the
    // selection.
    if (dx == 0 && dy == 0)
        return;
    const CellBox box = state.selection.box;
    const int side = context.patternSide();
    context.document.editPattern("Move Selection", state.currentPattern,
                                 [&](SpritePattern& p) { pattern_selection::move(p, side, box, dx, dy); });
    // The selection follows the pixels and loses what left the pattern: with side 16, x 12 and
    // width 4 moved by 2 leave x 14, width 2. Pixels pushed out are not kept.
    state.selection.box = CellBox{box.x + dx, box.y + dy, box.width, box.height}.clipped(side);
    if (state.selection.box.empty())
        state.selection.drop();
}

void SelectionTool::hoverPreview(const DrawingContext& context, int x, int y, std::vector<PreviewCell>& cells) const
{
    cells.clear();
    const EditorState& state = context.state;
    const Project& project = context.document.project();
    const SpritePattern* pattern = state.currentPatternRecord(project);
    if (pattern == nullptr)
        return;
    const int side = context.patternSide();
    if (dragging == Drag::Selecting) {
        frameBox(draggedBox(), side, cells);
        return;
    }
    if (dragging == Drag::Moving) {
        // The box left behind shows clear, the moved pixels where they would land.
        const CellBox from = state.selection.box;
        // Still the undragged box, because the selection is changed only on release; the offset is
        // added for each cell here.
        const int dx = endX - startX, dy = endY - startY;
        const CellBox left = from.clipped(side);
        for (int by = 0; by < left.height; ++by)
            for (int bx = 0; bx < left.width; ++bx)
                cells.push_back(PreviewCell{left.x + bx, left.y + by, cell_edits::clearPreviewRgba, 0});
        // These come after the cleared cells, so where the two boxes overlap the landing pixel is
        // the later entry. Clear pixels are listed too, as the move writes them over what lies
        // there.
        for (int by = 0; by < moved.height; ++by)
            for (int bx = 0; bx < moved.width; ++bx) {
                const int px = from.x + bx + dx, py = from.y + by + dy;
                if (!cell_shapes::inside(cell_shapes::Cell{px, py}, side, side))
                    continue;
                // The colour is that of the line landed on, since a move carries pixels but leaves
                // line colours in place.
                const uint32_t fill =
                    moved.at(bx, by) ? state.lineRgba(project, *pattern, py) : cell_edits::clearPreviewRgba;
                cells.push_back(PreviewCell{px, py, fill, 0});
            }
        frameBox(CellBox{from.x + dx, from.y + dy, from.width, from.height}, side, cells);
        return;
    }
    // A selection made on another pattern is not framed, though it is kept until replaced or
    // dropped.
    if (state.selection.activeOn(state.currentPattern))
        frameBox(state.selection.box, side, cells);
    cells.push_back(PreviewCell{x, y, 0, hoverOutlineRgba});
}

bool SelectionTool::copy(const DrawingContext& context)
{
    const EditorState& state = context.state;
    const SpritePattern* pattern = state.currentPatternRecord(context.document.project());
    if (pattern == nullptr || !state.selection.activeOn(state.currentPattern))
        return false;
    // The block is held apart from the selection, so it can be pasted after the selection is
    // dropped or another pattern is current.
    copied = pattern_selection::take(*pattern, context.patternSide(), state.selection.box);
    return true;
}

bool SelectionTool::erase(DrawingContext& context)
{
    EditorState& state = context.state;
    if (!state.selection.activeOn(state.currentPattern))
        return false;
    const CellBox box = state.selection.box;
    const int side = context.patternSide();
    context.document.editPattern("Delete Selection", state.currentPattern,
                                 [&](SpritePattern& p) { pattern_selection::clear(p, side, box); });
    return true;
}

bool SelectionTool::cut(DrawingContext& context)
{
    // Copying first also does the checks: when it fails, nothing is cleared and the block copied
    // earlier stays.
    if (!copy(context))
        return false;
    const CellBox box = context.state.selection.box;
    const int side = context.patternSide();
    context.document.editPattern("Cut Selection", context.state.currentPattern,
                                 [&](SpritePattern& p) { pattern_selection::clear(p, side, box); });
    return true;
}

bool SelectionTool::paste(DrawingContext& context)
{
    EditorState& state = context.state;
    if (copied.empty() || state.currentPatternRecord(context.document.project()) == nullptr)
        return false;
    // Only the selection's top-left corner matters, not its size; without one the block goes to
    // (0, 0). Its clear pixels overwrite set ones.
    const bool selected = state.selection.activeOn(state.currentPattern);
    const int x = selected ? state.selection.box.x : 0;
    const int y = selected ? state.selection.box.y : 0;
    const int side = context.patternSide();
    context.document.editPattern("Paste Selection", state.currentPattern,
                                 [&](SpritePattern& p) { pattern_selection::put(p, side, copied, x, y); });
    // The pasted area becomes the selection, so it can be dragged at once, and pasting again lands
    // on the same corner.
    state.selection = PatternSelection{CellBox{x, y, copied.width, copied.height}.clipped(side), state.currentPattern};
    return true;
}

namespace selection_edits {

bool transform(DrawingContext& context, const char* step, PixelBlock (*transform)(const PixelBlock&))
{
    EditorState& state = context.state;
    if (!state.selection.activeOn(state.currentPattern))
        return false;
    // Starts as the present box, so the selection keeps its place should the edit not run the
    // function.
    CellBox covered = state.selection.box;
    const int side = context.patternSide();
    context.document.editPattern(step, state.currentPattern, [&](SpritePattern& p) {
        covered = pattern_selection::transform(p, side, state.selection.box, transform);
    });
    // A turn can change the box's shape, so the selection takes the area now covered; a later turn
    // then works on the turned pixels.
    state.selection.box = covered;
    if (covered.empty())
        state.selection.drop();
    return true;
}

}  // namespace selection_edits
