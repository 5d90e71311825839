// Flood fill: a click sets (left) or clears (right) the 4-connected region of
// pixels equal to the clicked one, with its mirror images; one step "Fill".
#pragma once

#include <vector>

#include "editor/cell_shapes.h"
#include "editor/drawing_tool.h"

class FillTool : public DrawingTool {
public:
    const char* name() const override { return "Fill"; }
    void press(DrawingContext& context, const CellEvent& event) override;
    void drag(DrawingContext&, const CellEvent&) override {}
    void release(DrawingContext&) override {}
    void hoverPreview(const DrawingContext& context, int x, int y, std::vector<PreviewCell>& cells) const override;

private:
    std::vector<cell_shapes::Cell> region;
};

// The colour picker: a click takes the colour of the clicked cell's line as
// the paint colour. It changes no stored data.
class PickerTool : public DrawingTool {
public:
    const char* name() const override { return "Color Picker"; }
    void press(DrawingContext& context, const CellEvent& event) override;
    void drag(DrawingContext&, const CellEvent&) override {}
    void release(DrawingContext&) override {}
    void hoverPreview(const DrawingContext& context, int x, int y, std::vector<PreviewCell>& cells) const override;
    ToolCursor cursor() const override { return ToolCursor::Arrow; }
};
