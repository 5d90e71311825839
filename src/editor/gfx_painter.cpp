/*
 * Turns a mouse gesture into painted cells on a copy of the composed picture, and at the release
 * asks for layers and patterns that show the result. The press composes the picture and fixes the
 * tool, colour code and mirror box; each drag works out the cells afresh from the anchor, the end
 * and the stroke. The document is edited only in release, and only when the rebuild succeeds and
 * changes something.
 */
#include "editor/gfx_painter.h"

#include <algorithm>

#include "msx/exact_composition.h"
#include "msx/paint_rebuild.h"

namespace {

constexpr int space = 256;

bool inSpace(cell_shapes::Cell c) { return cell_shapes::inside(c, space, space); }
// Pictures are stored column by column: x 2 and y 5 give 2 * 256 + 5 = 517. Callers check inSpace
// first, since a negative coordinate would give a wrong index.
size_t at(cell_shapes::Cell c) { return size_t(c.x) * space + size_t(c.y); }

}  // namespace

void floodCodes(const std::vector<int>& codes, cell_shapes::Cell start, std::vector<cell_shapes::Cell>& region)
{
    region.clear();
    if (!inSpace(start) || codes.size() != size_t(space) * space)
        return;
    const int value = codes[at(start)];
    std::vector<bool> seen(codes.size(), false);
    std::vector<cell_shapes::Cell> pending{start};
    // Cells are marked when they are queued, not when they are taken out, so a cell with several
    // neighbours in the region enters it only once.
    seen[at(start)] = true;
    while (!pending.empty()) {
        const cell_shapes::Cell c = pending.back();
        pending.pop_back();
        region.push_back(c);
        for (const cell_shapes::Cell n : {cell_shapes::Cell{c.x - 1, c.y}, cell_shapes::Cell{c.x + 1, c.y},
                                          cell_shapes::Cell{c.x, c.y - 1}, cell_shapes::Cell{c.x, c.y + 1}}) {
            if (!inSpace(n) || seen[at(n)] || codes[at(n)] != value)
                continue;
            seen[at(n)] = true;
            pending.push_back(n);
        }
    }
}

void GfxPainter::press(const Document& document, EditorState& state, PaintTool chosen, bool fillShapes,
                       const Press& at)
{
    active = false;
    const Project& project = document.project();
    if (chosen == PaintTool::None || state.currentGfx < 0 || size_t(state.currentGfx) >= project.spritesGFX.size()
        || (!at.left && !at.right))
        return;
    const SpriteGfx& shown = project.spritesGFX[size_t(state.currentGfx)];
    const SpriteGeometry geometry = geometryOf(project);
    composeExactCodes(shown, project.patterns, picture, geometry);
    if (chosen == PaintTool::Picker) {
        // The picture holds -1 for transparent, which the picker turns into colour 0. The leading
        // :: is needed because the parameter hides the function of the same name.
        if (inSpace({at.x, at.y}))
            state.paintColourIndex = std::max(picture[::at({at.x, at.y})], 0);
        state.refreshPaintColour(project);
        return;
    }
    active = true;
    tool = chosen;
    filled = fillShapes;
    constrained = at.shift;
    gfx = state.currentGfx;
    const bool erasing = at.right || tool == PaintTool::Eraser;
    // Colour 0 paints transparent just as erasing does, so both become -1, the code the composed
    // picture uses.
    code = erasing || state.paintColourIndex <= 0 ? -1 : state.paintColourIndex;
    anchor = end = {at.x, at.y};
    stroke.assign(1, anchor);
    // The mirror axes go through the middle of the box of the Sprite GFX's layers (of sprite space when it has none).
    boxX0 = boxY0 = 0;
    boxX1 = boxY1 = space - 1;
    if (!shown.layers.empty()) {
        // Starts inside out, so the first layer sets all four sides.
        boxX0 = boxY0 = space;
        boxX1 = boxY1 = 0;
        for (const SpriteLayer& layer : shown.layers) {
            boxX0 = std::min(boxX0, layer.x);
            boxY0 = std::min(boxY0, layer.y);
            // The far side is inclusive: layers at x 10 and 20 with 16-pixel patterns span 10 to
            // 35.
            boxX1 = std::max(boxX1, layer.x + geometry.patternSide - 1);
            boxY1 = std::max(boxY1, layer.y + geometry.patternSide - 1);
        }
    }
    shapeCells(state);
}

void GfxPainter::drag(const EditorState& state, int x, int y, bool shift)
{
    if (!active)
        return;
    end = {x, y};
    constrained = shift;
    // Only the freehand tools gather a path. An unmoved mouse adds nothing, and stroke.back()
    // exists because the press put the anchor there.
    if ((tool == PaintTool::Pencil || tool == PaintTool::Eraser) && !(stroke.back() == end)) {
        // A fast stroke stays unbroken: the cells between two frames' cells join it.
        std::vector<cell_shapes::Cell> joined;
        cell_shapes::line(stroke.back(), end, joined);
        // The joining line begins at the cell the stroke already ends with, so its first cell is
        // left out.
        stroke.insert(stroke.end(), joined.begin() + 1, joined.end());
    }
    shapeCells(state);
}

void GfxPainter::shapeCells(const EditorState& state)
{
    switch (tool) {
    case PaintTool::Pencil:
    case PaintTool::Eraser:
        cells = stroke;
        break;
    case PaintTool::Line:
        cell_shapes::line(anchor, constrained ? cell_shapes::constrainedEnd(anchor, end) : end, cells);
        break;
    case PaintTool::Rectangle:
        cell_shapes::rectangle(anchor, end, filled, cells);
        break;
    case PaintTool::Ellipse:
        cell_shapes::ellipse(anchor, end, filled, cells);
        break;
    case PaintTool::Fill:
        // The fill starts at the anchor and the picture stays unpainted until the release, so
        // dragging does not change the region.
        floodCodes(picture, anchor, cells);
        break;
    case PaintTool::Picker:
    case PaintTool::None:
        cells.clear();
        break;
    }
    addMirrors(state);
}

void GfxPainter::addMirrors(const EditorState& state)
{
    // Shapes may reach outside sprite space. Those cells go first, because the marks below and the
    // picture in release are indexed without another check.
    cells.erase(std::remove_if(cells.begin(), cells.end(), [](cell_shapes::Cell c) { return !inSpace(c); }),
                cells.end());
    if (!state.mirrorVertical && !state.mirrorHorizontal)
        return;
    seen.assign(size_t(space) * space, false);
    for (const cell_shapes::Cell c : cells)
        seen[at(c)] = true;
    auto add = [&](cell_shapes::Cell c) {
        if (inSpace(c) && !seen[at(c)]) {
            seen[at(c)] = true;
            cells.push_back(c);
        }
    };
    // The count is taken before mirrors are appended, so mirrored cells are not mirrored again.
    const size_t drawn = cells.size();
    for (size_t i = 0; i < drawn; ++i) {
        const cell_shapes::Cell c = cells[i];
        // The sum of the two sides mirrors a coordinate: in a box from 10 to 35, x 12 goes to 45 -
        // 12 = 33, and 33 goes back to 12.
        const int mx = boxX0 + boxX1 - c.x, my = boxY0 + boxY1 - c.y;
        if (state.mirrorVertical)
            add({mx, c.y});
        if (state.mirrorHorizontal)
            add({c.x, my});
        // The diagonal image is added directly, since the loop does not visit the two images
        // above.
        if (state.mirrorVertical && state.mirrorHorizontal)
            add({mx, my});
    }
}

bool GfxPainter::release(Document& document, EditorState& state)
{
    if (!active)
        return false;
    active = false;
    for (const cell_shapes::Cell c : cells)
        picture[at(c)] = code;
    const paint_rebuild::Rebuild rebuild = paint_rebuild::planRepaint(document.project(), gfx, picture);
    // A refusal lasts until a later release comes this far; starting a new gesture does not clear
    // it.
    refused.clear();
    crowded = rebuild.crowdedLines;
    if (!rebuild.ok) {
        for (const std::string& reason : rebuild.reasons)
            refused += (refused.empty() ? "" : "\n") + reason;
        return false;
    }
    // Leaves before the step is opened, so a gesture without effect adds none.
    if (!rebuild.changed)
        return false;
    // Joins the pattern edit and the layer edit into one step, as the new layers rely on the
    // patterns stored with them.
    ScopedStep step(document, "Paint Sprite GFX");
    document.editBank("Paint Sprite GFX", state.currentPattern,
                      [&](std::vector<SpritePattern>& bank) { paint_rebuild::putPatterns(bank, rebuild); });
    document.editGfx("Paint Sprite GFX", gfx, 0, [&](SpriteGfx& g) { paint_rebuild::setLayers(g, rebuild); });
    return true;
}
