/*
 * Collects up to 256 labelled squares a frame, then settles their mouse and keyboard behaviour and
 * draws them together. The caller sets the colours with prepare or setColours, adds cells with
 * addCell or addCellAt, and calls finish in the same window and ID scope. Both ways of adding end
 * in record, which fills the shared cell list and its bounds. finish finds the held, hovered and
 * navigated cells, picks each drawn cell's fill, and writes them through one reservation or cell
 * by cell. It then empties the list, while the colours stay until set again.
 */
#include "app/swatch_grid.h"

#include <cstring>
#include <utility>

#include "app/quad_writer.h"
#include "app/ui_probe.h"

namespace {

// The label's glyphs as ImFont::RenderText writes them for one unclipped line
// (same rounding, same order of vertices and indices), into room already
// reserved for `length`; returns how many it wrote.
int writeLabelGlyphs(const ImDrawList& list, QuadWriter& writer, ImVec2 pos, ImU32 colour, const char* label,
                     int length)
{
    if ((colour & IM_COL32_A_MASK) == 0)
        return 0;
    const ImFont& font = *list._Data->Font;
    const ImVec4& clip = list._CmdHeader.ClipRect;
    // The pen starts on a whole pixel, so a label centred at 6.5 is written from 6.
    float x = IM_FLOOR(pos.x);
    const float y = IM_FLOOR(pos.y);
    // Glyph metrics are in the font's own size: a font of 13 drawn at 26 gives a scale of 2, and
    // an edge at 6 lands 12 pixels from the pen.
    const float scale = list._Data->FontSize / font.FontSize;
    if (y > clip.w || y + font.FontSize * scale < clip.y)
        return 0;
    int written = 0;
    for (int i = 0; i < length; ++i) {
        // One byte is one character here, which holds for ASCII labels only.
        const ImFontGlyph* glyph = font.FindGlyph(ImWchar(label[i]));
        if (glyph == nullptr)
            continue;
        if (glyph->Visible) {
            const float x1 = x + glyph->X0 * scale, x2 = x + glyph->X1 * scale;
            const float y1 = y + glyph->Y0 * scale, y2 = y + glyph->Y1 * scale;
            // Only glyphs wholly to the left or right of the clip rectangle are left out; one that
            // is partly outside is written whole.
            if (x1 <= clip.z && x2 >= clip.x) {
                // A coloured glyph keeps its own colours: red, green and blue become full white
                // and only the alpha of the text colour still applies.
                const ImU32 glyphColour = glyph->Colored ? colour | ~IM_COL32_A_MASK : colour;
                writer.rectUV(ImVec2(x1, y1), ImVec2(x2, y2), ImVec2(glyph->U0, glyph->V0),
                              ImVec2(glyph->U1, glyph->V1), glyphColour);
                ++written;
            }
        }
        // The pen moves on for blank and left-out glyphs too, otherwise the ones after them would
        // shift left.
        x += glyph->AdvanceX * scale;
    }
    // Counts quads, not characters, because the callers use it to work out how much reserved room
    // to give back.
    return written;
}

// ImGui::GetColorU32 of a colour, without its two calls: a frame sets hundreds.
ImU32 styledColour(const ImVec4& colour)
{
    // The style's alpha is applied at this moment: an opaque colour under a style alpha of 0.5 is
    // packed with alpha 128.
    const float alpha = colour.w * GImGui->Style.Alpha;
    return IM_COL32(IM_F32_TO_INT8_SAT(colour.x), IM_F32_TO_INT8_SAT(colour.y), IM_F32_TO_INT8_SAT(colour.z),
                    IM_F32_TO_INT8_SAT(alpha));
}

ImRect padded(const ImRect& box, ImVec2 pad)
{
    return ImRect(box.Min.x - pad.x, box.Min.y - pad.y, box.Max.x + pad.x, box.Max.y + pad.y);
}

}  // namespace

const SwatchGrid::Labels SwatchGrid::twoDigitCodes = {"00", "01", "02", "03", "04", "05", "06", "07",
                                                      "08", "09", "10", "11", "12", "13", "14", "15"};

// The alpha of the input is dropped and all four colours are opaque. The label takes the face's
// hue and saturation with the brightness turned over: pure red (s 1, v 1) gets a black label,
// black (s 0, v 0) a white one.
SwatchColours swatchColours(uint32_t rgba)
{
    const ImVec4 rgb = ImGui::ColorConvertU32ToFloat4(rgba);
    float h = 0, s = 0, v = 0;
    ImGui::ColorConvertRGBtoHSV(rgb.x, rgb.y, rgb.z, h, s, v);
    return SwatchColours{ImVec4(ImColor::HSV(h, s, v, 1.0f)), ImVec4(ImColor::HSV(h, 0.7f * s, 0.7f * v, 1.0f)),
                         ImVec4(ImColor::HSV(h, 0.8f * s, 0.8f * v, 1.0f)), ImVec4(ImColor::HSV(h, s, 1.0f - v, 1.0f))};
}

// Only the pointers are copied, so the label strings must outlive the grid, and none may be null.
SwatchGrid::SwatchGrid(const Labels& labels, float side) : labels(labels), side(side)
{
    for (int code = 0; code < codeCount; ++code) {
        const size_t length = std::strlen(labels[size_t(code)]);
        IM_ASSERT(length <= size_t(maxLabelLength));
        // Still cut to two where asserts are compiled out: writeLabels reserves room for two
        // glyphs a label, and a longer one would write past it.
        labelLengths[size_t(code)] = int(ImMin(length, size_t(maxLabelLength)));
        longestLabel = ImMax(longestLabel, labelLengths[size_t(code)]);
    }
}

// Affects cells added from now on; those already recorded keep their box.
void SwatchGrid::setSide(float newSide) { side = newSide; }

void SwatchGrid::prepare(const std::array<uint32_t, codeCount>& rgba)
{
    for (int code = 0; code < codeCount; ++code)
        setColours(code, swatchColours(rgba[size_t(code)]));
}

void SwatchGrid::setColours(int code, const SwatchColours& colours)
{
    if (code < 0 || code >= codeCount)
        return;
    Look& look = looks[size_t(code)];
    // Face and label are packed now, with the style alpha of this call, while the hovered and
    // active colours stay unpacked until finish needs them for the one or two cells that take the
    // mouse.
    look.face = styledColour(colours.face);
    look.text = styledColour(colours.text);
    look.hovered = colours.hovered;
    look.active = colours.active;
    look.textColour = colours.text;
}

void SwatchGrid::measureLabels() const
{
    const ImGuiContext& g = *GImGui;
    // Sizes are measured again when the font, its size or the frame changes, so several calls in
    // one frame cost one measurement.
    if (g.Font == measuredFont && g.FontSize == measuredSize && g.FrameCount == measuredFrame)
        return;
    for (int code = 0; code < codeCount; ++code)
        labelSizes[size_t(code)] = ImGui::CalcTextSize(labels[size_t(code)], nullptr, true);
    measuredFont = g.Font;
    measuredSize = g.FontSize;
    measuredFrame = g.FrameCount;
}

void SwatchGrid::addCell(int code)
{
    // Counted before any early return, so a skipped cell still uses up an index and the IDs of
    // later cells don't change. If the second of three is skipped, the third has index 2 but sits
    // in slot 1.
    const int index = added++;
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    if (window->SkipItems || cellCount >= capacity || code < 0 || code >= codeCount)
        return;
    const ImVec2 pos = window->DC.CursorPos;
    // Moves the layout cursor only; the item itself is registered later, in finish, for the cells
    // that need it. The frame padding sets the text baseline, as for a button.
    ImGui::ItemSize(ImVec2(side, side), ImGui::GetStyle().FramePadding.y);
    record(ImRect(pos, ImVec2(pos.x + side, pos.y + side)), code, index);
}

void SwatchGrid::addCellAt(ImVec2 min, int code)
{
    const int index = added++;
    if (cellCount >= capacity || code < 0 || code >= codeCount)
        return;
    record(ImRect(min, ImVec2(min.x + side, min.y + side)), code, index);
}

// Callers have already checked the code and that a slot is free; nothing is checked again here.
void SwatchGrid::record(const ImRect& box, int code, int index)
{
    if (GImGui->LogEnabled) {  // a button's label in the text log, where the button would write it
        const ImGuiStyle& style = ImGui::GetStyle();
        const ImVec2 labelMin(box.Min.x + style.FramePadding.x, box.Min.y + style.FramePadding.y);
        const char* label = labels[size_t(code)];
        // The brackets apply to the next logged text only, so they are set for each label.
        ImGui::LogSetNextTextDecoration("[", "]");
        ImGui::LogRenderedText(&labelMin, label, label + labelLengths[size_t(code)]);
    }
    // finish leaves the old bounds in place, so the first cell must replace them rather than
    // extend them.
    if (cellCount == 0)
        bounds = box;
    else
        bounds.Add(box);
    cells[size_t(cellCount++)] = Cell{box, code, index};
}

ImVec2 SwatchGrid::labelSize(int code) const
{
    measureLabels();
    return code >= 0 && code < codeCount ? labelSizes[size_t(code)] : ImVec2(0, 0);
}

void SwatchGrid::writeLabels(ImDrawList& list, const ImVec2* positions, const int* codes, int count, ImU32 colour) const
{
    // Reserved for the worst case: 10 labels take 20 quads, 120 indices and 80 vertices. If 3
    // glyphs are not written, 18 indices and 12 vertices go back. The reservation must come before
    // the writer is built, which copies the list's write pointers and puts them back only when its
    // scope ends.
    list.PrimReserve(6 * maxLabelLength * count, 4 * maxLabelLength * count);
    int written = 0;
    {
        QuadWriter writer(list);
        for (int i = 0; i < count; ++i)
            if (codes[i] >= 0 && codes[i] < codeCount)
                written += writeLabelGlyphs(list, writer, positions[i], colour, labels[size_t(codes[i])],
                                            labelLengths[size_t(codes[i])]);
    }
    list.PrimUnreserve(6 * (maxLabelLength * count - written), 4 * (maxLabelLength * count - written));
}

// Returns a slot in the cell list, not a code. Where touch padding makes neighbours overlap, the
// first laid out wins: with boxes 0 to 20 and 24 to 44 and a padding of 4, a mouse at 22 takes the
// first.
int SwatchGrid::cellUnderMouse() const
{
    const ImVec2 mouse = ImGui::GetIO().MousePos;
    const ImVec2 pad = ImGui::GetStyle().TouchExtraPadding;
    if (cellCount == 0 || !padded(bounds, pad).Contains(mouse))
        return -1;
    for (int i = 0; i < cellCount; ++i)
        if (padded(cells[size_t(i)].box, pad).Contains(mouse))
            return i;
    return -1;
}

ImGuiID SwatchGrid::idOf(int cell) const
{
    const Cell& c = cells[size_t(cell)];
    // Uses the layout index, not the slot, and hashes directly so the window's ID stack is left
    // untouched. The result depends on the top of that stack, so it must be the same each frame.
    const ImGuiID scope = ImHashData(&c.index, sizeof c.index, GImGui->CurrentWindow->IDStack.back());
    return ImHashStr(labels[size_t(c.code)], 0, scope);
}

void SwatchGrid::findHeldAndNavigated(int* held, int* navigated) const
{
    const ImGuiContext& g = *GImGui;
    const ImGuiID active = g.ActiveIdWindow == g.CurrentWindow ? g.ActiveId : 0;
    const ImGuiID lastActive = g.ActiveIdPreviousFrameWindow == g.CurrentWindow ? g.ActiveIdPreviousFrame : 0;
    const ImGuiID nav = g.NavWindow == g.CurrentWindow ? g.NavId : 0;
    *held = *navigated = -1;
    // With no ID of interest in this window, hashing an ID for every cell is saved.
    if (active == 0 && lastActive == 0 && nav == 0)
        return;
    for (int i = 0; i < cellCount; ++i) {
        const ImGuiID id = idOf(i);
        if (id == active || id == lastActive)
            ImGui::KeepAliveID(id);  // as the button's ID was each frame, for ImGui to keep it active
        if (id == active)
            *held = i;
        if (id == nav)
            *navigated = i;
    }
}

// Registers the item, so it may run only once per cell in a frame. A cell that ImGui clips away
// reports neither hover nor click.
bool SwatchGrid::behave(int cell, bool* hovered, bool* held)
{
    *hovered = *held = false;
    const ImRect& box = cells[size_t(cell)].box;
    const ImGuiID id = idOf(cell);
    if (!ImGui::ItemAdd(box, id))
        return false;
    return ImGui::ButtonBehavior(box, id, hovered, held);
}

int SwatchGrid::finish(const char* probeKey)
{
    ImGuiContext& g = *GImGui;
    ImGuiWindow* window = g.CurrentWindow;
    // labelFits and labelPosition read the cached sizes without measuring, so this must come
    // before any drawing.
    measureLabels();
    int held = -1, navigated = -1;
    findHeldAndNavigated(&held, &navigated);
    // The held swatch keeps the mouse wherever it goes until the button is
    // released; any other swatch can only be the one under the mouse.
    int takers[2] = {held, cellUnderMouse()};
    // When the held cell is also under the mouse, it must run once, not twice.
    if (takers[1] == takers[0])
        takers[1] = -1;
    // In the order laid out, as the buttons would run: the one released first
    // leaves the mouse to a later one, but not to an earlier one.
    if (takers[0] >= 0 && takers[1] >= 0 && takers[1] < takers[0])
        std::swap(takers[0], takers[1]);
    int clicked = -1;
    ImU32 takerFill[2] = {0, 0};
    for (int t = 0; t < 2; ++t) {
        const int cell = takers[t];
        if (cell < 0)
            continue;
        bool hovered = false, down = false;
        if (behave(cell, &hovered, &down))
            clicked = cells[size_t(cell)].code;
        const Look& look = looks[size_t(cells[size_t(cell)].code)];
        // A cell held with the mouse dragged off it is not hovered, so it shows its plain face.
        takerFill[t] = down && hovered ? ImGui::GetColorU32(look.active)
                       : hovered       ? ImGui::GetColorU32(look.hovered)
                                       : look.face;
    }
    // Keyboard navigation sees every swatch while it looks for an item, and
    // keeps the one it is on alive.
    const bool navigationSearches = g.NavAnyRequest && g.NavWindow != nullptr
                                    && g.NavWindow->RootWindowForNav == window->RootWindowForNav;
    // The mouse takers were already registered by behave and are left out here.
    if (navigationSearches || navigated >= 0)
        for (int i = 0; i < cellCount; ++i)
            if ((navigationSearches || i == navigated) && i != takers[0] && i != takers[1])
                ImGui::ItemAdd(cells[size_t(i)].box, idOf(i));

    const ImRect clip = window->ClipRect;
    const ImGuiStyle& style = ImGui::GetStyle();
    // Plain swatches (no border, square corners, labels inside, no keyboard
    // highlight) are written in one go; otherwise each through ImGui's own calls.
    bool plain = style.FrameBorderSize <= 0.0f && style.FrameRounding <= 0.0f
                 && (navigated < 0 || g.NavDisableHighlight);
    int shown = 0;
    for (int i = 0; i < cellCount; ++i) {
        const Cell& cell = cells[size_t(i)];
        // Recorded before the clip test, so cells scrolled out of view are captured too.
        if (probeKey != nullptr)
            ui_probe::captureRect(probeKey, cell.index, cell.box.Min, cell.box.Max);
        // As ImGui's items: one held, navigated to or logged is drawn even outside the clip rectangle.
        drawn[size_t(i)] = cell.box.Overlaps(clip) || i == held || i == navigated || g.LogEnabled;
        if (!drawn[size_t(i)])
            continue;
        ++shown;
        fills[size_t(i)] = i == takers[0]   ? takerFill[0]
                           : i == takers[1] ? takerFill[1]
                                            : looks[size_t(cell.code)].face;
        // One drawn cell whose label does not fit sends the whole grid down the slower path.
        plain = plain && labelFits(cell.box, cell.code);
    }
    if (plain) {
        drawPlainCells(shown);
    } else {
        for (int i = 0; i < cellCount; ++i) {
            if (!drawn[size_t(i)])
                continue;
            if (i == navigated)
                ImGui::RenderNavHighlight(cells[size_t(i)].box, idOf(i));
            drawCell(i, fills[size_t(i)]);
        }
    }
    cellCount = 0;
    // Indices start from 0 again, so the same layout gives the same IDs next frame.
    added = 0;
    return clicked;
}

void SwatchGrid::drawPlainCells(int shown) const
{
    ImDrawList& list = *ImGui::GetWindowDrawList();
    // A rectangle and the label's glyphs each at most; the room not used is given back.
    const int quads = shown * (1 + longestLabel);
    // For 16 cells with two-character labels this is 16 * 3 = 48 quads, or 288 indices and 192
    // vertices.
    list.PrimReserve(6 * quads, 4 * quads);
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
            // Written after its own rectangle, so the label lies on top of it.
            written += writeLabelGlyphs(list, writer, labelPosition(cell.box, cell.code),
                                        looks[size_t(cell.code)].text, labels[size_t(cell.code)],
                                        labelLengths[size_t(cell.code)]);
        }
    }
    list.PrimUnreserve(6 * (quads - written), 4 * (quads - written));
}

bool SwatchGrid::labelFits(const ImRect& box, int code) const
{
    // With a side of 20 and a padding of 4, a label 14 wide ends at 18 and fits; one 16 wide ends
    // at 20, touches the edge and does not.
    const ImVec2 padding = ImGui::GetStyle().FramePadding;
    const ImVec2 posMin(box.Min.x + padding.x, box.Min.y + padding.y);
    const ImVec2 size = labelSizes[size_t(code)];
    // ImGui clips a button's label that reaches its edge.
    return !(posMin.x + size.x >= box.Max.x || posMin.y + size.y >= box.Max.y || posMin.x < box.Min.x
             || posMin.y < box.Min.y);
}

ImVec2 SwatchGrid::labelPosition(const ImRect& box, int code) const
{
    const ImGuiStyle& style = ImGui::GetStyle();
    ImVec2 pos(box.Min.x + style.FramePadding.x, box.Min.y + style.FramePadding.y);
    const ImVec2 posMax(box.Max.x - style.FramePadding.x, box.Max.y - style.FramePadding.y);
    const ImVec2 align = style.ButtonTextAlign;
    const ImVec2 size = labelSizes[size_t(code)];
    // With a side of 20, padding 4 and alignment 0.5, a label 7 wide starts at 4 + (12 - 7) * 0.5
    // = 6.5. One 14 wide would start at 3, and the maximum holds it at 4.
    if (align.x > 0.0f)
        pos.x = ImMax(pos.x, pos.x + (posMax.x - pos.x - size.x) * align.x);
    if (align.y > 0.0f)
        pos.y = ImMax(pos.y, pos.y + (posMax.y - pos.y - size.y) * align.y);
    return pos;
}

void SwatchGrid::drawCell(int cell, ImU32 fill) const
{
    const Cell& c = cells[size_t(cell)];
    ImGui::RenderFrame(c.box.Min, c.box.Max, fill, true, ImGui::GetStyle().FrameRounding);
    drawLabel(*ImGui::GetWindowDrawList(), c.box, c.code);
}

void SwatchGrid::drawLabel(ImDrawList& list, const ImRect& box, int code) const
{
    const char* label = labels[size_t(code)];
    const int length = labelLengths[size_t(code)];
    const Look& look = looks[size_t(code)];
    if (!labelFits(box, code)) {  // a large font in the small square: ImGui's own clipping
        const ImGuiStyle& style = ImGui::GetStyle();
        const ImVec2 posMin(box.Min.x + style.FramePadding.x, box.Min.y + style.FramePadding.y);
        const ImVec2 posMax(box.Max.x - style.FramePadding.x, box.Max.y - style.FramePadding.y);
        // The clipped text call takes no colour and reads it from the style, which is why the
        // label's unpacked colour is kept beside the packed one.
        ImGui::PushStyleColor(ImGuiCol_Text, look.textColour);
        // Drawn here alone: the label went into the text log when it was laid out.
        ImGui::RenderTextClippedEx(&list, posMin, posMax, label, label + length, &labelSizes[size_t(code)],
                                   style.ButtonTextAlign, &box);
        ImGui::PopStyleColor();
        return;
    }
    // Room for this one label only; glyphs that were not written are given back below.
    list.PrimReserve(6 * length, 4 * length);
    int written = 0;
    {
        QuadWriter writer(list);
        written = writeLabelGlyphs(list, writer, labelPosition(box, code), look.text, label, length);
    }
    list.PrimUnreserve(6 * (length - written), 4 * (length - written));
}
