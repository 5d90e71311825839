// Paint mode of the Sprite GFX preview.
#include <algorithm>

#include "app/core/keys.h"
#include "app/ui_probe.h"
#include "tools/sprite_editor/preview_panel.h"

namespace {
// Relies on the key indices of the letters following one another.
constexpr int paintKey = keys::A + ('P' - 'A');
constexpr ImU32 refusalColour = IM_COL32(255, 80, 80, 255);
}  // namespace

void PreviewPanel::drawPaintToggle()
{
    ImGui::Checkbox("Paint", &paint);
    ui_probe::capture("Paint");
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("Paint (P): the canvas's tools draw in colours on the\n"
                          "Sprite GFX as the chip shows it; its layers and\n"
                          "patterns are rebuilt after each gesture");
}

void PreviewPanel::runPaintKey()
{
    const ImGuiIO& io = ImGui::GetIO();
    if (io.WantTextInput || io.KeyCtrl || io.KeyAlt || io.KeySuper
        || !ImGui::IsWindowHovered(ImGuiHoveredFlags_RootAndChildWindows))
        return;
    // Without key repeat, holding P flips the mode once.
    if (ImGui::IsKeyPressed(paintKey, false))
        paint = !paint;
}

// Runs one frame of the gesture (press, drag or release) and then draws its pixels over the
// preview. `origin` is the screen position of the view's top left corner, where the picture pixel
// (`offsetX`, `offsetY`) lies.
void PreviewPanel::runPaint(ImVec2 origin)
{
    const ImGuiIO& io = ImGui::GetIO();
    const bool left = ImGui::IsMouseDown(ImGuiMouseButton_Left);
    const bool right = ImGui::IsMouseDown(ImGuiMouseButton_Right);
    const float z = pixelSide();
    // Clamped to the 256 x 256 picture, so a drag that leaves the view goes on along its edge.
    const int x = std::clamp(int(offsetX + (io.MousePos.x - origin.x) / z), 0, 255);
    const int y = std::clamp(int(offsetY + (io.MousePos.y - origin.y) / z), 0, 255);
    // A running gesture is handled before `paint` and the hover are looked at, so it can be
    // finished outside the window or after Paint is switched off. It ends when both buttons are
    // up.
    if (gfxPainter.painting()) {
        if (!left && !right)
            gfxPainter.release(document, state);
        else
            gfxPainter.drag(state, x, y, io.KeyShift);
    } else if (paint && ImGui::IsWindowHovered()
               && (ImGui::IsMouseClicked(ImGuiMouseButton_Left) || ImGui::IsMouseClicked(ImGuiMouseButton_Right))) {
        // Alt is read at the press, so letting it go later does not change the tool of this
        // gesture.
        const PaintTool tool = io.KeyAlt ? PaintTool::Picker : paintTool;
        gfxPainter.press(document, state, tool, paintFilled, {x, y, left, right, io.KeyShift});
    }
    if (!gfxPainter.painting())
        return;
    // The gesture's pixels in the colour they take (transparent shows the
    // background), as runs down the columns in view. A draw list holds 65,536
    // vertices: past `maxRuns` runs the rest of a very ragged fill is not shown.
    constexpr int maxRuns = 12000;
    // The mask merges cells listed more than once. It is stored column by column (x * 256 + y), so
    // a vertical run lies in consecutive bytes.
    paintMask.assign(size_t(256) * 256, 0);
    for (const cell_shapes::Cell c : gfxPainter.gestureCells())
        paintMask[size_t(c.x) * 256 + size_t(c.y)] = 1;
    ImDrawList* draw = ImGui::GetWindowDrawList();
    const ImU32 colour = gfxPainter.gestureCode() < 0 ? background : codeRgba(gfxPainter.gestureCode());
    const CellWindow view = cellsInView();
    int runs = 0;
    for (int cx = std::max(view.left, 0); cx <= std::min(view.right, 255) && runs < maxRuns; ++cx)
        for (int cy = std::max(view.top, 0); cy <= std::min(view.bottom, 255) && runs < maxRuns; ++cy) {
            if (paintMask[size_t(cx) * 256 + size_t(cy)] == 0)
                continue;
            int end = cy;
            // With rows 10 to 12 set, `end` stops at 12 and the rectangle is 3 pixels high; `cy`
            // then resumes at 13. The run may pass the bottom of the view but not row 255.
            while (end + 1 <= 255 && paintMask[size_t(cx) * 256 + size_t(end + 1)] != 0)
                ++end;
            const ImVec2 p(origin.x + (float(cx) - offsetX) * z, origin.y + (float(cy) - offsetY) * z);
            draw->AddRectFilled(p, ImVec2(p.x + z, p.y + z * float(end - cy + 1)), colour);
            ++runs;
            cy = end;
        }
}

void PreviewPanel::drawPaintRefusal() const
{
    // The reason is shown just while Paint is on, even if the painter still holds one.
    if (!paint || gfxPainter.refusal().empty())
        return;
    ImGui::PushStyleColor(ImGuiCol_Text, refusalColour);
    ImGui::TextUnformatted("Not painted:");
    ImGui::TextUnformatted(gfxPainter.refusal().c_str());
    ImGui::PopStyleColor();
    ui_probe::capture("Paint Refusal");
}
