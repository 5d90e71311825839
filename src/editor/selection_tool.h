// The rectangle selection of the pattern canvas. A drag outside the selection
// selects the cells from the press to the release; a drag inside it moves its
// pixels (the cells left behind are cleared, pixels moved outside the pattern
// are dropped), one step "Move Selection" at the release. Copy, cut, paste
// and delete act on the selection through the same tool; a paste lands at
// the selection's top left (or the pattern's) and becomes the selection.
#pragma once

#include <vector>

#include "editor/drawing_tool.h"
#include "editor/pattern_selection.h"

class SelectionTool : public DrawingTool {
public:
    const char* name() const override { return "Select"; }
    void press(DrawingContext& context, const CellEvent& event) override;
    void drag(DrawingContext& context, const CellEvent& event) override;
    void release(DrawingContext& context) override;
    void hoverPreview(const DrawingContext& context, int x, int y, std::vector<PreviewCell>& cells) const override;
    ToolCursor cursor() const override { return ToolCursor::Arrow; }

    // Each returns whether it acted (there was a selection, or a block to paste).
    bool copy(const DrawingContext& context);
    bool cut(DrawingContext& context);
    bool paste(DrawingContext& context);
    bool erase(DrawingContext& context);

    const PixelBlock& clipboard() const { return copied; }

private:
    enum class Drag { None, Selecting, Moving };

    CellBox draggedBox() const;

    Drag dragging = Drag::None;
    int startX = 0, startY = 0, endX = 0, endY = 0;
    PixelBlock copied;
    mutable PixelBlock moved;  // the pixels a move shows, taken at the press
};

// The frame of a selection: yellow outlines on its border cells.
inline constexpr uint32_t selectionOutlineRgba = 0xFF00FFFFu;  // IM_COL32(255, 255, 0, 255)

namespace selection_edits {

// Applies a block transform to the selection of the current pattern (one step
// named `step`) and makes the selection the box the result covers. Returns
// false, changing nothing, when there is no selection on the current pattern.
bool transform(DrawingContext& context, const char* step, PixelBlock (*transform)(const PixelBlock&));

}  // namespace selection_edits
