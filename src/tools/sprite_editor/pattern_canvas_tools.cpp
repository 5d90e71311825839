// The canvas's choice of drawing tool: the row of tool buttons, the toggles
// beside them and the keys.
#include <iterator>

#include "app/core/keys.h"
#include "app/ui_probe.h"
#include "tools/sprite_editor/pattern_canvas.h"

namespace {

// The key index of a letter (the scancodes of A to Z follow one another).
constexpr int letterKey(char letter) { return keys::A + (letter - 'A'); }

// The `false` turns off key repeat, so a key held down counts once, in the frame it goes down.
bool pressed(int key) { return ImGui::IsKeyPressed(key, false); }

}  // namespace

// Finds the paint tool by comparing the address of the current tool with those of the canvas's own
// tool members, so each paintable tool needs its row in the table.
PaintTool PatternCanvas::paintTool() const
{
    const std::pair<const DrawingTool*, PaintTool> tools[] = {
        {&pencil, PaintTool::Pencil},   {&eraser, PaintTool::Eraser}, {&line, PaintTool::Line},
        {&rectangle, PaintTool::Rectangle}, {&ellipse, PaintTool::Ellipse}, {&fill, PaintTool::Fill},
        {&picker, PaintTool::Picker},
    };
    for (const auto& [tool, paint] : tools)
        if (current == tool)
            return paint;
    // Reached while the selection is the current tool: it has no counterpart in Paint mode.
    return PaintTool::None;
}

// The `filled` flag goes to the toggle's variable, not to the shape itself; `runToolKeys` copies
// it to both shapes at its end.
void PatternCanvas::chooseShape(ShapeTool& shape, bool filled)
{
    chooseTool(shape);
    filledShapes = filled;
}

void PatternCanvas::drawToolButtons()
{
    struct ToolButton {
        const char* label;
        const char* tooltip;
        DrawingTool* tool;
    };
    const ToolButton buttons[] = {
        {"Pen", "Pencil (B)\nLeft sets, right clears", &pencil},
        {"Era", "Eraser (E)", &eraser},
        {"Lin", "Line (L)\nShift: horizontal, vertical or 45 degrees", &line},
        {"Rec", "Rectangle (R)\nShift+R: filled", &rectangle},
        {"Ell", "Ellipse (O)\nShift+O: filled", &ellipse},
        {"Fil", "Fill (G)\nLeft sets, right clears", &fill},
        {"Pic", "Color Picker (I)\nAlt+click picks with any tool", &picker},
        {"Sel", "Select (M)\nDrag inside to move; Ctrl+C, Ctrl+X, Ctrl+V,\nDelete, Escape", &selection},
    };
    for (size_t i = 0; i < std::size(buttons); ++i) {
        const ToolButton& button = buttons[i];
        if (i > 0)
            ImGui::SameLine(0, 2);
        // Kept in a variable because the click below can change `current` before the pop. Testing
        // again there would leave the style stack unbalanced in the frame a tool is chosen.
        const bool chosen = current == button.tool;
        if (chosen)
            ImGui::PushStyleColor(ImGuiCol_Button, ImGui::GetStyleColorVec4(ImGuiCol_ButtonActive));
        if (ImGui::Button(button.label))
            chooseTool(*button.tool);
        if (chosen)
            ImGui::PopStyleColor();
        ui_probe::capture(button.label);
        if (ImGui::IsItemHovered())
            ImGui::SetTooltip("%s", button.tooltip);
    }
    ImGui::Checkbox("Filled", &filledShapes);
    ui_probe::capture("Filled");
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("Rectangles and ellipses filled (Shift+R, Shift+O)");
    ImGui::SameLine();
    ImGui::Checkbox("Mirror |", &state.mirrorVertical);
    ui_probe::capture("Mirror |");
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("Also draw the mirror image across the vertical axis");
    ImGui::SameLine();
    ImGui::Checkbox("Mirror -", &state.mirrorHorizontal);
    ui_probe::capture("Mirror -");
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("Also draw the mirror image across the horizontal axis");
    // Copied in each frame the row is drawn, so a click on "Filled" reaches both shapes in the
    // same frame. The line tool has no use for it.
    rectangle.filled = ellipse.filled = filledShapes;
}

void PatternCanvas::runToolKeys()
{
    const ImGuiIO& io = ImGui::GetIO();
    // Shift is let through because it picks the filled shapes. The other modifiers stop here, so
    // Ctrl+C and the like do not also choose a tool. Hovering a child window of the editor, such
    // as the bank's map, is enough for the keys to work.
    if (io.WantTextInput || io.KeyCtrl || io.KeyAlt || io.KeySuper
        || !ImGui::IsWindowHovered(ImGuiHoveredFlags_RootAndChildWindows))
        return;
    if (pressed(letterKey('B')))
        chooseTool(pencil);
    if (pressed(letterKey('E')))
        chooseTool(eraser);
    if (pressed(letterKey('L')))
        chooseTool(line);
    // Shift decides the fill both ways: Shift+R ticks "Filled", and a plain R unticks it even if
    // it was ticked by hand.
    if (pressed(letterKey('R')))
        chooseShape(rectangle, io.KeyShift);
    if (pressed(letterKey('O')))
        chooseShape(ellipse, io.KeyShift);
    if (pressed(letterKey('G')))
        chooseTool(fill);
    if (pressed(letterKey('I')))
        chooseTool(picker);
    if (pressed(letterKey('M')))
        chooseTool(selection);
    rectangle.filled = ellipse.filled = filledShapes;
}

// Kept to the hovered canvas: elsewhere these keys are the rest of the program's.
void PatternCanvas::runCanvasKeys()
{
    const ImGuiIO& io = ImGui::GetIO();
    // While a button is held the pattern belongs to the running gesture, so cut, paste and delete
    // wait until it is released.
    if (io.WantTextInput || gesture)
        return;
    DrawingContext context{document, state};
    if (io.KeyCtrl && !io.KeyShift && !io.KeyAlt) {
        if (pressed(keys::C))
            selection.copy(context);
        if (pressed(keys::X))
            selection.cut(context);
        // The selection tool is chosen just when the paste reports success; otherwise the tool in
        // use stays.
        if (pressed(keys::V) && selection.paste(context))
            chooseTool(selection);
        return;
    }
    if (pressed(keys::Delete))
        selection.erase(context);
    if (pressed(keys::Escape))
        state.selection.drop();
}
