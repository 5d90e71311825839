// The eraser: the left button clears the cells it passes. One stroke, from
// the press to the release, is one step ("Erase").
#pragma once

#include <vector>

#include "editor/cell_shapes.h"
#include "editor/drawing_tool.h"

class EraserTool : public DrawingTool {
public:
    const char* name() const override { return "Eraser"; }
    void press(DrawingContext& context, const CellEvent& event) override;
    void drag(DrawingContext& context, const CellEvent& event) override;
    void release(DrawingContext& context) override;
    void hoverPreview(const DrawingContext& context, int x, int y, std::vector<PreviewCell>& cells) const override;

private:
    void erase(DrawingContext& context, const CellEvent& event);

    bool stroking = false;
    std::vector<cell_shapes::Cell> cells;  // the cell and its mirrors
};
