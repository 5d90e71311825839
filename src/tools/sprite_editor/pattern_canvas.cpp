/*
 * Draws the current pattern as a grid of cells over the composed sprite and turns mouse input on
 * it into calls to a drawing tool. Each frame, draw() settles a finished gesture, runs the tool
 * keys, sets origin, and paints in layers: underlay, grid image, pattern, then the tool's hover
 * preview. The cell positions all derive from origin and cellSize(), so origin must be set before
 * anything is painted. A gesture is one press, then a drag call per hovered frame, then one
 * release, all sent to the same tool.
 */
#include "tools/sprite_editor/pattern_canvas.h"

#include <algorithm>
#include <array>

#include "app/core/ui_scale.h"
#include "app/core/keys.h"
#include "app/quad_writer.h"
#include "app/ui_probe.h"
#include "msx/composition.h"
#include "msx/pattern_ops.h"
#include "tools/sprite_editor/preview_panel.h"

// The line table beside the canvas uses this size for its rows too, so a change here moves both
// together.
float PatternCanvas::cellSize() { return ui_scale::px(15.0f); }

ImVec2 PatternCanvas::cellOrigin(int x, int y) const
{
    return ImVec2(origin.x + cellSize() * float(x), origin.y + cellSize() * float(y));
}

namespace {
// A cell's filled part leaves a 1-pixel gap right and below.
float pixelSize() { return PatternCanvas::cellSize() - 1.0f; }

struct CellFill {
    ImVec2 corner;
    ImU32 colour;
};
using CellFills = std::array<CellFill, size_t(spriteGeometry.pixelsPerPattern())>;

// The cells' rectangles as AddRectFilled adds them (none for a clear
// colour), written at once: a canvas is up to 512 of them a frame.
void fillCells(ImDrawList& drawList, const CellFills& cells, int count)
{
    // PrimReserve needs the exact number of rectangles that will be written, so visible cells are
    // counted first: 3 visible out of 10 reserve 18 indices and 12 vertices. The test in both
    // loops must stay the same.
    int shown = 0;
    for (int i = 0; i < count; ++i)
        shown += (cells[size_t(i)].colour & IM_COL32_A_MASK) != 0;
    if (shown == 0)
        return;
    const float side = pixelSize();
    drawList.PrimReserve(6 * shown, 4 * shown);
    QuadWriter writer(drawList);
    for (int i = 0; i < count; ++i) {
        const CellFill& cell = cells[size_t(i)];
        if ((cell.colour & IM_COL32_A_MASK) != 0)
            writer.rect(cell.corner, ImVec2(cell.corner.x + side, cell.corner.y + side), cell.colour);
    }
}
}  // namespace

PatternCanvas::PatternCanvas(Document& document, EditorState& state, const PreviewPanel& preview,
                             const GridTexture& grid)
    : EditorPanel(document, state), preview(preview), grid(grid)
{
}

void PatternCanvas::drawOpacitySlider()
{
    // The grid image over the canvas: fainter, the composed Sprite GFX under it shows more.
    ImGui::TextUnformatted("Grid Opacity");
    ImGui::SameLine();
    ImGui::SetNextItemWidth(ui_scale::px(130));
    ImGui::SliderFloat("##BlendGrid", &gridOpacity, 0.25f, 1.0f, "");
}

void PatternCanvas::drawUnderlay()
{
    const SpriteLayer* layer = state.currentLayerRecord(project());
    if (project().spritesGFX.empty() || !EditorState::hasPaintablePalette(project()) || layer == nullptr)
        return;
    // The codes are those of the last composed preview, in its mode: the
    // whole Sprite GFX as the screen shows it around the current layer.
    const int side = geometryOf(project()).patternSide;
    CellFills cells;
    int count = 0;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            // A negative code means there is nothing to show at this pixel, and the cell is left
            // out.
            const int code = preview.underlayCode(*layer, x, y);
            if (code >= 0)
                cells[size_t(count++)] = CellFill{cellOrigin(x, y), preview.codeRgba(code)};
        }
    fillCells(*ImGui::GetWindowDrawList(), cells, count);
}

void PatternCanvas::drawPattern(const SpritePattern* pattern)
{
    if (!showPattern || pattern == nullptr)
        return;
    const int side = geometryOf(project()).patternSide;
    CellFills cells;
    int count = 0;
    for (int y = 0; y < side; ++y) {
        // A line has one colour for all its pixels, so it is looked up once per line.
        const uint32_t colour = state.lineRgba(project(), *pattern, y);
        for (int x = 0; x < side; ++x)
            if (pattern->pixel(x, y) == 1)
                cells[size_t(count++)] = CellFill{cellOrigin(x, y), colour};
    }
    fillCells(*ImGui::GetWindowDrawList(), cells, count);
}

void PatternCanvas::chooseTool(DrawingTool& tool)
{
    // The running gesture ends before the switch, so its release comes before the new tool takes
    // over.
    endGesture();
    current = &tool;
}

void PatternCanvas::endGesture()
{
    if (!gesture)
        return;
    // The flag is cleared first, so a nested call during release returns at once and cannot
    // release twice.
    gesture = false;
    DrawingContext context{document, state};
    gestureTool->release(context);
}

void PatternCanvas::drawHoverPreview(int x, int y)
{
    static_assert(hoverOutlineRgba == IM_COL32(255, 0, 0, 255));
    const DrawingContext context{document, state};
    (gesture ? gestureTool : current)->hoverPreview(context, x, y, previewCells);
    ImDrawList* drawList = ImGui::GetWindowDrawList();
    const float cell = cellSize();
    // These cells fill the full cell size, including the 1-pixel gap that pattern cells leave. An
    // outline of 0 means none; the half-pixel inset keeps the line inside its cell.
    for (const PreviewCell& shown : previewCells) {
        const ImVec2 p = cellOrigin(shown.x, shown.y);
        const ImVec2 q(p.x + cell, p.y + cell);
        drawList->AddRectFilled(p, q, shown.fill);
        if (shown.outline != 0)
            drawList->AddRect(ImVec2(p.x + 0.5f, p.y + 0.5f), ImVec2(q.x - 0.5f, q.y - 0.5f), shown.outline);
    }
}

void PatternCanvas::draw(ImVec2& hovered)
{
    const bool left = ImGui::IsMouseDown(ImGuiMouseButton_Left);
    const bool right = ImGui::IsMouseDown(ImGuiMouseButton_Right);
    // This runs before the hover test, so letting go outside the canvas still ends the gesture.
    // Both buttons must be up: changing from one to the other without a break continues it.
    if (!left && !right)
        endGesture();
    runToolKeys();
    const float cell = cellSize();
    ImGui::BeginChild("Sprite Constructor", ImVec2(ui_scale::px(256), ui_scale::px(256)), true, 0);
    // -1 stands for no hovered cell and remains unless the pointer turns out to be over the canvas
    // below.
    state.hoverX = state.hoverY = -1;
    origin = ImGui::GetCursorScreenPos();
    ImDrawList* drawList = ImGui::GetWindowDrawList();

    // The grid image is drawn for 15-pixel cells of 16x16 patterns; it grows
    // with them, and smaller patterns show its top-left part.
    const int side = geometryOf(project()).patternSide;
    const GridShape& shape = gridShape(GridKind::Sprite);
    // The image scales with the cell: 30-pixel cells over a shape made for 15 give a factor of 2.
    const float gridScale = cell / float(shape.cell);
    const GridPart part = gridPart(shape, side);
    const ImVec2 gridSize{float(part.width) * gridScale, float(part.height) * gridScale};
    if (grid.hasSize())
        drawList->AddRectFilled(origin, ImVec2(origin.x + gridSize.x, origin.y + gridSize.y),
                                IM_COL32(255, 255, 255, 127));
    drawUnderlay();
    if (grid.drawable())
        ImGui::Image(reinterpret_cast<ImTextureID>(uintptr_t(grid.texture)), gridSize, ImVec2(0, 0),
                     ImVec2(float(part.width) / float(grid.width), float(part.height) / float(grid.height)),
                     ImVec4(1, 1, 1, gridOpacity), ImVec4(0, 0, 0, 0));

    const SpritePattern* pattern = state.currentPatternRecord(project());
    drawPattern(pattern);

    // The image has moved the cursor, so it goes back to lay one item over the whole pattern area;
    // the hover test below refers to that item.
    ImGui::SetCursorScreenPos(origin);
    ImGui::Dummy(ImVec2(float(side) * cell, float(side) * cell));
    ui_probe::capture("Sprite Constructor");
    if (!ImGui::IsItemHovered()) {
        // Ctrl may be released while the pointer is elsewhere, where the release check below is
        // not reached, so leaving the canvas brings the pattern back. The child window still has
        // to be ended on this path.
        showPattern = true;
        ImGui::EndChild();
        return;
    }

    // The pattern is already drawn at this point, so hiding it shows from the next frame.
    if (ImGui::IsKeyDown(keys::LeftCtrl))
        showPattern = false;
    if (ImGui::IsKeyReleased(keys::LeftCtrl))
        showPattern = true;
    ImGui::SetMouseCursor(current->cursor() == ToolCursor::Hand ? ImGuiMouseCursor_Hand : ImGuiMouseCursor_Arrow);
    runCanvasKeys();

    const ImVec2 mouse = ImGui::GetIO().MousePos;
    // Truncation turns the offset into a cell: 47 pixels at 15 per cell gives 3. The clamp keeps
    // the far edge inside: 240 gives 16, which becomes 15 for a side of 16.
    state.hoverX = std::clamp(int((mouse.x - origin.x) / cell), 0, side - 1);
    state.hoverY = std::clamp(int((mouse.y - origin.y) / cell), 0, side - 1);
    // The caller's value is left untouched on frames when the canvas is not hovered.
    hovered = ImVec2(float(state.hoverX), float(state.hoverY));

    if (pattern != nullptr) {
        drawHoverPreview(state.hoverX, state.hoverY);
        if (left || right) {
            DrawingContext context{document, state};
            const CellEvent event{state.hoverX, state.hoverY, left, right, ImGui::GetIO().KeyShift};
            if (!gesture) {
                gesture = true;
                // Alt is read only at the press, so the picker keeps the whole gesture even if Alt
                // is let go midway, and the chosen tool stays current for the next one.
                gestureTool = ImGui::GetIO().KeyAlt ? static_cast<DrawingTool*>(&picker) : current;
                gestureTool->press(context, event);
            } else {
                gestureTool->drag(context, event);
            }
        }
    }
    ImGui::EndChild();
}
