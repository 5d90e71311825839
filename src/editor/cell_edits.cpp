/*
 * Turns a list of cells into one document edit or into cells for the canvas to show. Cells should
 * go through withMirrors first, because store and preview take the list as given, neither adding
 * reflections nor dropping cells outside the pattern.
 */
#include "editor/cell_edits.h"

#include <algorithm>

#include "msx/pattern_ops.h"

namespace cell_edits {

using cell_shapes::Cell;

void withMirrors(const EditorState& state, int side, std::vector<Cell>& cells)
{
    // Outside cells go before mirroring, so every reflection also lands inside: with a side of 16,
    // x from 0 to 15 maps to 15 down to 0.
    cells.erase(std::remove_if(cells.begin(), cells.end(), [side](Cell c) { return !cell_shapes::inside(c, side, side); }),
                cells.end());
    cell_shapes::addMirrors(cells, state.mirrorVertical, state.mirrorHorizontal, side, side);
}

bool store(DrawingContext& context, std::string_view step, const std::vector<Cell>& cells, bool set)
{
    const EditorState& state = context.state;
    // This returns before editPattern is called, so no step is asked for. Clearing does not depend
    // on the paint colour.
    if (set && state.paintColour == 0)
        return false;
    const bool withColour = state.paintsLineColour(context.document.project());
    const int32_t code = state.paintColourIndex;
    const int side = context.patternSide();
    // All cells are changed within one editPattern call, so a whole shape is one edit.
    return context.document.editPattern(step, state.currentPattern, [&](SpritePattern& p) {
        for (const Cell c : cells) {
            if (set)
                pattern_ops::paintPixel(p, side, c.x, c.y, withColour, code);
            else
                pattern_ops::clearPixel(p, side, c.x, c.y);
        }
    });
}

void preview(const DrawingContext& context, const std::vector<Cell>& cells, bool set, std::vector<PreviewCell>& shown)
{
    shown.clear();
    const EditorState& state = context.state;
    const Project& project = context.document.project();
    const SpritePattern* pattern = state.currentPatternRecord(project);
    if (pattern == nullptr)
        return;
    for (const Cell c : cells) {
        uint32_t fill = clearPreviewRgba;
        // The colour is asked for by row, as it can differ from line to line.
        if (set)
            fill = state.paintedRgba(project, *pattern, c.y);
        shown.push_back(PreviewCell{c.x, c.y, fill, 0});
    }
}

void hoverFrame(const DrawingContext& context, int x, int y, std::vector<PreviewCell>& shown)
{
    shown.clear();
    if (context.state.currentPatternRecord(context.document.project()) != nullptr)
        shown.push_back(PreviewCell{x, y, 0, hoverOutlineRgba});
}

}  // namespace cell_edits
