/*
 * Shows numbered colour squares as buttons while running button logic for at most two of them a
 * frame. The order is prepare, then addCell or addCellAt for each square, then finish, which picks
 * the held and hovered squares, chooses fills, draws and empties the cell list. Looks are stored
 * per colour code and cells per position, so squares with the same code share one look. Layout
 * indices, not cell positions, carry the held and focused square from one frame to the next.
 */
#include "tools/sprite_editor/swatch_grid.h"

#include "app/ui_probe.h"
#include "app/quad_writer.h"

namespace {

constexpr const char* codeLabels[SwatchGrid::codeCount] = {"00", "01", "02", "03", "04", "05", "06", "07",
                                                            "08", "09", "10", "11", "12", "13", "14", "15"};
// Every glyph reservation below is sized by this, so it has to equal the length of the strings in
// codeLabels.
constexpr int labelLength = 2;

// The label's glyphs as ImFont::RenderText writes them for one unclipped line
// (same rounding, same order of vertices and indices), into room already
// reserved for two; returns how many it wrote.
int writeLabelGlyphs(const ImDrawList& list, QuadWriter& writer, ImVec2 pos, ImU32 colour, const char* label)
{
    if ((colour & IM_COL32_A_MASK) == 0)
        return 0;
    const ImFont& font = *list._Data->Font;
    const ImVec4& clip = list._CmdHeader.ClipRect;
    float x = IM_FLOOR(pos.x);
    const float y = IM_FLOOR(pos.y);
    const float scale = list._Data->FontSize / font.FontSize;
    // A line wholly above or below the clip rectangle writes nothing, and the caller gives its
    // reserved room back.
    if (y > clip.w || y + font.FontSize * scale < clip.y)
        return 0;
    int written = 0;
    for (int i = 0; i < labelLength; ++i) {
        const ImFontGlyph* glyph = font.FindGlyph(ImWchar(label[i]));
        if (glyph == nullptr)
            continue;
        // A glyph that is invisible or outside the clip sideways still advances x, so the second
        // digit keeps its place.
        if (glyph->Visible) {
            const float x1 = x + glyph->X0 * scale, x2 = x + glyph->X1 * scale;
            const float y1 = y + glyph->Y0 * scale, y2 = y + glyph->Y1 * scale;
            if (x1 <= clip.z && x2 >= clip.x) {
                // A glyph with colours of its own is tinted white and takes only the alpha:
                // 0x80102030 becomes 0x80FFFFFF.
                const ImU32 glyphColour = glyph->Colored ? colour | ~IM_COL32_A_MASK : colour;
                writer.rectUV(ImVec2(x1, y1), ImVec2(x2, y2), ImVec2(glyph->U0, glyph->V0),
                              ImVec2(glyph->U1, glyph->V1), glyphColour);
                ++written;
            }
        }
        x += glyph->AdvanceX * scale;
    }
    return written;
}

}  // namespace

// Works in HSV so that the variants keep the hue, and drops the alpha of rgba: all four results
// are opaque. A colour with s = 1 and v = 1 gives 0.7/0.7 for hovered, 0.8/0.8 for active, and v =
// 0, black, for the number.
SwatchColours swatchColours(uint32_t rgba)
{
    const ImVec4 rgb = ImGui::ColorConvertU32ToFloat4(rgba);
    float h = 0, s = 0, v = 0;
    ImGui::ColorConvertRGBtoHSV(rgb.x, rgb.y, rgb.z, h, s, v);
    return SwatchColours{ImVec4(ImColor::HSV(h, s, v, 1.0f)), ImVec4(ImColor::HSV(h, 0.7f * s, 0.7f * v, 1.0f)),
                         ImVec4(ImColor::HSV(h, 0.8f * s, 0.8f * v, 1.0f)), ImVec4(ImColor::HSV(h, s, 1.0f - v, 1.0f))};
}

// Has to run before the cells are finished and with the font and style they are drawn in, because
// GetColorU32 multiplies in the style's alpha and CalcTextSize measures the current font.
void SwatchGrid::prepare(const std::array<uint32_t, codeCount>& rgba)
{
    for (int code = 0; code < codeCount; ++code) {
        const SwatchColours colours = swatchColours(rgba[size_t(code)]);
        Look& look = looks[size_t(code)];
        look.face = ImGui::GetColorU32(colours.face);
        look.hovered = ImGui::GetColorU32(colours.hovered);
        look.active = ImGui::GetColorU32(colours.active);
        look.text = ImGui::GetColorU32(colours.text);
        // Kept without the style's alpha for the clipped path in drawLabel, where ImGui multiplies
        // it in itself; look.text would get it twice.
        look.textColour = colours.text;
        look.labelSize = ImGui::CalcTextSize(codeLabels[code], nullptr, true);
    }
}

void SwatchGrid::addCell(int code)
{
    // Counted before the early return, so a skipped cell still uses up an index and the cells
    // after it keep theirs, and with them their IDs.
    const int index = added++;
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    if (window->SkipItems || cellCount >= capacity || code < 0 || code >= codeCount)
        return;
    // Read before ItemSize, which moves the cursor on.
    const ImVec2 pos = window->DC.CursorPos;
    const ImRect box(pos, ImVec2(pos.x + side, pos.y + side));
    ImGui::ItemSize(ImVec2(side, side), ImGui::GetStyle().FramePadding.y);
    // The first cell replaces the bounds, because finish leaves the old rectangle in place and
    // adding to it would keep last frame's area.
    if (cellCount == 0)
        bounds = box;
    else
        bounds.Add(box);
    cells[size_t(cellCount++)] = Cell{box, code, index};
}

// Shares the index count, cell list and bounds with addCell, but neither moves the cursor nor
// looks at SkipItems.
void SwatchGrid::addCellAt(ImVec2 min, int code)
{
    const int index = added++;
    if (cellCount >= capacity || code < 0 || code >= codeCount)
        return;
    const ImRect box(min, ImVec2(min.x + side, min.y + side));
    if (cellCount == 0)
        bounds = box;
    else
        bounds.Add(box);
    cells[size_t(cellCount++)] = Cell{box, code, index};
}

void SwatchGrid::writeLabels(ImDrawList& list, const ImVec2* positions, const int* codes, int count, ImU32 colour)
{
    // Room for two quads a label, so 3 labels reserve 36 indices and 24 vertices. A code out of
    // range writes nothing, and its room goes back below.
    list.PrimReserve(6 * labelLength * count, 4 * labelLength * count);
    int written = 0;
    {
        QuadWriter writer(list);
        for (int i = 0; i < count; ++i)
            if (codes[i] >= 0 && codes[i] < codeCount)
                written += writeLabelGlyphs(list, writer, positions[i], colour, codeLabels[codes[i]]);
    }
    // Must match what was really written: 5 glyphs out of 6 give back 6 indices and 4 vertices.
    list.PrimUnreserve(6 * (labelLength * count - written), 4 * (labelLength * count - written));
}

int SwatchGrid::cellUnderMouse() const
{
    const ImVec2 mouse = ImGui::GetIO().MousePos;
    const ImVec2 pad = ImGui::GetStyle().TouchExtraPadding;
    const ImRect reach(bounds.Min.x - pad.x, bounds.Min.y - pad.y, bounds.Max.x + pad.x, bounds.Max.y + pad.y);
    // One test against the whole grid spares the scan when the mouse is elsewhere. The count is
    // checked too, since with no cells the bounds are still those of an earlier layout.
    if (cellCount == 0 || !reach.Contains(mouse))
        return -1;
    // The padding can make neighbours overlap; the cell laid out first then wins.
    for (int i = 0; i < cellCount; ++i) {
        const ImRect& box = cells[size_t(i)].box;
        if (ImRect(box.Min.x - pad.x, box.Min.y - pad.y, box.Max.x + pad.x, box.Max.y + pad.y).Contains(mouse))
            return i;
    }
    return -1;
}

int SwatchGrid::cellAt(int index) const
{
    // An index is not a position: if the cell with index 3 was skipped, index 4 sits at position
    // 3.
    for (int i = 0; i < cellCount; ++i)
        if (cells[size_t(i)].index == index)
            return i;
    return -1;
}

// Depends on the window's ID stack, so finish has to be called at the same stack level every frame
// for a held swatch to be recognised.
ImGuiID SwatchGrid::idOf(int cell) const { return ImGui::GetCurrentWindow()->GetID(cells[size_t(cell)].index); }

bool SwatchGrid::behave(int cell, bool* hovered, bool* held)
{
    *hovered = *held = false;
    const ImRect& box = cells[size_t(cell)].box;
    const ImGuiID id = idOf(cell);
    // A clipped cell takes no input, and both outputs stay false.
    if (!ImGui::ItemAdd(box, id))
        return false;
    const bool pressed = ImGui::ButtonBehavior(box, id, hovered, held);
    if (ImGui::GetFocusID() == id)
        focusedIndex = cells[size_t(cell)].index;
    return pressed;
}

int SwatchGrid::finish(const char* probeKey)
{
    int clicked = -1;
    // The held swatch keeps the mouse wherever it goes until the button is
    // released; any other swatch can only be the one under the mouse.
    int takers[2] = {heldIndex >= 0 ? cellAt(heldIndex) : -1, cellUnderMouse()};
    // The swatch held last frame loses its claim once its ID is no longer ImGui's active one.
    if (takers[0] >= 0 && ImGui::GetActiveID() != idOf(takers[0]))
        takers[0] = -1;
    // When the held swatch is also under the mouse, it must go through behave only once.
    if (takers[1] == takers[0])
        takers[1] = -1;
    heldIndex = -1;
    ImU32 takerFill[2] = {0, 0};
    for (int t = 0; t < 2; ++t) {
        const int cell = takers[t];
        if (cell < 0)
            continue;
        bool hovered = false, held = false;
        if (behave(cell, &hovered, &held))
            clicked = cells[size_t(cell)].code;
        if (held)
            heldIndex = cells[size_t(cell)].index;
        const Look& look = looks[size_t(cells[size_t(cell)].code)];
        // A swatch still held after the mouse has left it shows its normal face.
        takerFill[t] = held && hovered ? look.active : hovered ? look.hovered : look.face;
    }
    const int focused = focusedIndex >= 0 ? cellAt(focusedIndex) : -1;
    const ImRect clip = ImGui::GetCurrentWindow()->ClipRect;
    const ImGuiStyle& style = ImGui::GetStyle();
    // Plain swatches (no border, square corners, labels inside, no keyboard
    // highlight) are written in one go; otherwise each through ImGui's own calls.
    bool plain = style.FrameBorderSize <= 0.0f && style.FrameRounding <= 0.0f
                 && (focused < 0 || GImGui->NavDisableHighlight);
    int shown = 0;
    for (int i = 0; i < cellCount; ++i) {
        const Cell& cell = cells[size_t(i)];
        // Recorded before the clip test, so cells scrolled out of view are reported as well.
        ui_probe::captureRect(probeKey, cell.index, cell.box.Min, cell.box.Max);
        drawn[size_t(i)] = cell.box.Overlaps(clip);
        if (!drawn[size_t(i)])
            continue;
        ++shown;
        fills[size_t(i)] = i == takers[0]   ? takerFill[0]
                           : i == takers[1] ? takerFill[1]
                                            : looks[size_t(cell.code)].face;
        // One visible label that does not fit sends the whole grid down the slower path; cells
        // outside the clip have no say.
        plain = plain && labelFits(cell.box, looks[size_t(cell.code)]);
    }
    if (plain) {
        drawPlainCells(shown);
    } else {
        for (int i = 0; i < cellCount; ++i) {
            if (!drawn[size_t(i)])
                continue;
            // focusedIndex may be out of date, but RenderNavHighlight draws nothing unless this ID
            // still has the navigation focus.
            if (i == focused)
                ImGui::RenderNavHighlight(cells[size_t(i)].box, idOf(i));
            drawCell(i, fills[size_t(i)]);
        }
    }
    // Reset only after drawing, as both drawing paths read the cells. Without it the next frame
    // would append to this one's cells until capacity is reached.
    cellCount = 0;
    added = 0;
    return clicked;
}

void SwatchGrid::drawPlainCells(int shown) const
{
    ImDrawList& list = *ImGui::GetWindowDrawList();
    // A rectangle and two glyphs each at most; the room not used is given back.
    const int indices = shown * 6 * (1 + labelLength), vertices = shown * 4 * (1 + labelLength);
    // Three visible cells reserve 9 quads, that is 54 indices and 36 vertices; if 8 are written, 6
    // and 4 go back at the end.
    list.PrimReserve(indices, vertices);
    int written = 0;
    {
        QuadWriter writer(list);
        for (int i = 0; i < cellCount; ++i) {
            if (!drawn[size_t(i)])
                continue;
            const Cell& cell = cells[size_t(i)];
            if ((fills[size_t(i)] & IM_COL32_A_MASK) != 0) {  // as AddRectFilled: nothing for a clear fill
                writer.rect(cell.box.Min, cell.box.Max, fills[size_t(i)]);
                ++written;
            }
            const Look& look = looks[size_t(cell.code)];
            written += writeLabelGlyphs(list, writer, labelPosition(cell.box, look), look.text, codeLabels[cell.code]);
        }
    }
    list.PrimUnreserve(indices - 6 * written, vertices - 4 * written);
}

// Measures from the padded corner, before any alignment. With a 20 pixel box and 4 pixels of
// padding, a label 13 wide ends at 17 and fits, while one 16 wide ends at 20 and does not.
bool SwatchGrid::labelFits(const ImRect& box, const Look& look)
{
    const ImVec2 padding = ImGui::GetStyle().FramePadding;
    const ImVec2 posMin(box.Min.x + padding.x, box.Min.y + padding.y);
    // ImGui clips a button's label that reaches its edge.
    return !(posMin.x + look.labelSize.x >= box.Max.x || posMin.y + look.labelSize.y >= box.Max.y
             || posMin.x < box.Min.x || posMin.y < box.Min.y);
}

ImVec2 SwatchGrid::labelPosition(const ImRect& box, const Look& look)
{
    const ImGuiStyle& style = ImGui::GetStyle();
    ImVec2 pos(box.Min.x + style.FramePadding.x, box.Min.y + style.FramePadding.y);
    const ImVec2 posMax(box.Max.x - style.FramePadding.x, box.Max.y - style.FramePadding.y);
    const ImVec2 align = style.ButtonTextAlign;
    // With alignment 0.5, a 20 pixel box padded by 4 leaves 12; a label 6 wide moves by 3, to 7.
    // For a label 14 wide the shift would be -1, and ImMax holds it at the padding.
    if (align.x > 0.0f)
        pos.x = ImMax(pos.x, pos.x + (posMax.x - pos.x - look.labelSize.x) * align.x);
    if (align.y > 0.0f)
        pos.y = ImMax(pos.y, pos.y + (posMax.y - pos.y - look.labelSize.y) * align.y);
    return pos;
}

void SwatchGrid::drawCell(int cell, ImU32 fill) const
{
    const Cell& c = cells[size_t(cell)];
    ImGui::RenderFrame(c.box.Min, c.box.Max, fill, true, ImGui::GetStyle().FrameRounding);
    drawLabel(*ImGui::GetWindowDrawList(), c.box, looks[size_t(c.code)], codeLabels[c.code]);
}

void SwatchGrid::drawLabel(ImDrawList& list, const ImRect& box, const Look& look, const char* label) const
{
    if (!labelFits(box, look)) {  // a large font in the small square: ImGui's own clipping
        const ImGuiStyle& style = ImGui::GetStyle();
        const ImVec2 posMin(box.Min.x + style.FramePadding.x, box.Min.y + style.FramePadding.y);
        const ImVec2 posMax(box.Max.x - style.FramePadding.x, box.Max.y - style.FramePadding.y);
        ImGui::PushStyleColor(ImGuiCol_Text, look.textColour);
        ImGui::RenderTextClipped(posMin, posMax, label, label + labelLength, &look.labelSize, style.ButtonTextAlign,
                                 &box);
        ImGui::PopStyleColor();
        return;
    }
    // Each label makes its own reservation here, unlike drawPlainCells, which makes one for all
    // cells.
    list.PrimReserve(6 * labelLength, 4 * labelLength);
    int written = 0;
    {
        QuadWriter writer(list);
        written = writeLabelGlyphs(list, writer, labelPosition(box, look), look.text, label);
    }
    list.PrimUnreserve(6 * (labelLength - written), 4 * (labelLength - written));
}
