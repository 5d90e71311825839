// The pattern canvas: a grid of the project's pattern side (16 x 16, or 8 x 8)
// of 15-pixel cells (at 100%) where the current pattern is drawn with a
// drawing tool (the pencil unless another is chosen), over the composed
// Sprite GFX around the current layer. The canvas turns the
// mouse into the tool's cell events and shows the tool's hover preview and
// cursor; what the buttons do is the tool's.
#pragma once

#include <vector>

#include <imgui.h>

#include "editor/drawing_tool.h"
#include "editor/eraser_tool.h"
#include "editor/fill_tool.h"
#include "editor/gfx_painter.h"
#include "editor/pencil_tool.h"
#include "editor/selection_tool.h"
#include "editor/shape_tool.h"
#include "tools/sprite_editor/editor_panel.h"
#include "tools/sprite_editor/texture_loader.h"

class PreviewPanel;

class PatternCanvas : public EditorPanel {
public:
    PatternCanvas(Document& document, EditorState& state, const PreviewPanel& preview, const GridTexture& grid);

    // The opacity slider drawn above the canvas.
    void drawOpacitySlider();
    // `hovered` receives the cell under the mouse (left as it is when none).
    void draw(ImVec2& hovered);

    // The side of a cell at the interface scale in use.
    static float cellSize();
    ImVec2 cellOrigin(int x, int y) const;

    ImVec2 origin{0, 0};     // screen position of cell (0, 0) in the last frame
    float gridOpacity = 1.0f;
    bool showPattern = true;  // false while Left Ctrl is held over the canvas

    // The tool the buttons draw with; choosing one ends the gesture of the last.
    void chooseTool(DrawingTool& tool);
    DrawingTool& tool() const { return *current; }
    PencilTool pencil;
    EraserTool eraser;
    ShapeTool line{Shape::Line};
    ShapeTool rectangle{Shape::Rectangle};
    ShapeTool ellipse{Shape::Ellipse};
    FillTool fill;
    PickerTool picker;
    SelectionTool selection;
    // Rectangles and ellipses are drawn filled.
    bool filledShapes = false;

    // The chosen tool as Paint mode of the preview uses it.
    PaintTool paintTool() const;

    // The row of tool buttons, the "Filled" toggle and the mirror toggles, drawn above the canvas.
    void drawToolButtons();

private:
    void drawUnderlay();
    void drawPattern(const SpritePattern* pattern);
    void drawHoverPreview(int x, int y);
    void endGesture();
    // The tool keys while the mouse is over the editor, and the selection's
    // keys while it is over the canvas; none while a text field has the keys.
    void runToolKeys();
    void runCanvasKeys();
    void chooseShape(ShapeTool& shape, bool filled);

    const PreviewPanel& preview;
    const GridTexture& grid;
    DrawingTool* current = &pencil;
    bool gesture = false;  // a button went down over the canvas and is still held
    DrawingTool* gestureTool = nullptr;  // the tool the gesture began with (the picker with Alt)
    std::vector<PreviewCell> previewCells;
};
