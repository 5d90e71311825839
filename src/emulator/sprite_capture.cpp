/*
 * Turns the sprites a running machine shows into a Sprite GFX with its patterns and palette.
 * readCaptureTables() fetches the VDP state first, because it gives the table addresses, and then
 * the tables; captureFrom() decodes them without any connection; addCapture() fits the result into
 * a document. Failures travel as text: the `error` argument, `Capture::error`, or the string
 * addCapture() returns. captureFrom() numbers patterns as the machine does, and addCapture()
 * renumbers them where the project's slots are occupied.
 */
#include "emulator/sprite_capture.h"

#include <algorithm>
#include <climits>

#include "document/document.h"
#include "emulator/live_push.h"
#include "emulator/openmsx_connection.h"

namespace openmsx_link {

namespace {

// One shown plane after decoding. The position is in screen pixels and may be negative: x down to
// -32 with the early clock, y down to -15.
struct Plane {
    int x = 0, y = 0;
    int colour = SpriteLayer::defaultColour;  // sprite mode 1: the layer's
    SpritePattern pattern;
};

// The kind of sprites the machine shows (R#1: 16x16 or 8x8, magnified).
SpriteKind machineKind(const VdpState& state) { return SpriteKind{state.spriteMode, state.large ? 16 : 8, state.magnified}; }

// The plane's pixels as a project pattern of the machine's side, with its
// colour lines in sprite mode 2; in sprite mode 1 the plane's colour is
// `colour` and the pattern has none of its own.
SpritePattern planePattern(const CaptureTables& tables, int plane, int& earlyClock, int& colour)
{
    const VdpState& state = tables.state;
    const uint8_t* attribute = tables.attributes.data() + 4 * plane;
    SpritePattern pattern = SpritePattern::blank();
    // With 16x16 sprites the low two bits of the number are ignored: 7 shows the same pattern as
    // 4.
    const int number = state.large ? attribute[2] & 0xFC : attribute[2];
    const int size = geometryFor(machineKind(state)).patternSide;
    for (int column = 0; column < size / 8; ++column)
        for (int y = 0; y < size; ++y) {
            const size_t at = size_t(number * 8 + column * 16 + y);
            const uint8_t byte = at < tables.patterns.size() ? tables.patterns[at] : 0;
            // Bit 7 is the leftmost pixel of the byte.
            for (int x = 0; x < 8; ++x)
                pattern.setPixel(column * 8 + x, y, (byte & (0x80 >> x)) != 0 ? 1 : 0);
        }
    if (state.spriteMode != 2) {
        // In sprite mode 1 the fourth attribute byte holds the colour in its low four bits and the
        // early clock in bit 7. In mode 2 `colour` is left as the caller set it.
        colour = attribute[3] & 15;
        earlyClock = (attribute[3] & 0x80) != 0 ? 32 : 0;
        return pattern;
    }
    for (int y = 0; y < size; ++y) {
        // Mode 2 has one colour byte per line: the low four bits are the colour, and bit 6 sets
        // the line's OR flag.
        const uint8_t line = tables.colours[size_t(spriteGeometry.planeColourBytes * plane + y)];
        pattern.lineColour[size_t(y)] = line & 15;
        pattern.lineOr[size_t(y)] = (line & 0x40) != 0;
    }
    // The first line's early clock bit sets the shift for the whole plane, as a layer has one x.
    earlyClock = (tables.colours[size_t(spriteGeometry.planeColourBytes * plane)] & 0x80) != 0 ? 32 : 0;
    return pattern;
}

// Gives text such as `16x16 sprites of sprite mode 2, magnified`, which addCapture() uses to name
// both kinds when they differ.
std::string describeKind(const SpriteKind& kind)
{
    const std::string side = std::to_string(kind.spriteSize);
    return side + "x" + side + " sprites of sprite mode " + std::to_string(kind.spriteMode)
           + (kind.magnified ? ", magnified" : "");
}

}  // namespace

Capture captureFrom(const CaptureTables& tables)
{
    Capture capture;
    const VdpState& state = tables.state;
    if (!state.usable()) {
        capture.error = "Can't capture sprites: " + state.refusal;
        return capture;
    }
    // The decoding below indexes the attribute and colour tables without further checks, so short
    // tables must stop here. Colours are required only in mode 2.
    if (tables.patterns.size() != size_t(patternTableSize) || tables.attributes.size() != size_t(attributeTableSize)
        || (state.spriteMode == 2 && tables.colours.size() != size_t(colourTableSize))) {
        capture.error = "Can't capture sprites: the tables were not read whole";
        return capture;
    }
    capture.kind = machineKind(state);
    const SpriteGeometry machine = geometryFor(capture.kind);
    std::vector<Plane> planes;
    for (int plane = 0; plane < 32; ++plane) {
        const uint8_t* attribute = tables.attributes.data() + 4 * plane;
        // The end mark hides this plane and the ones after it, so the planes taken are numbered
        // without gaps and their index still finds their attributes.
        if (attribute[0] == state.endMark())
            break;
        int earlyClock = 0;
        Plane taken;
        taken.pattern = planePattern(tables, plane, earlyClock, taken.colour);
        // The chip draws a plane from the line below its Y; a Y near 255 is a
        // plane partly above the top of the screen.
        int y = (attribute[0] + 1) & 0xFF;
        // Results above 240 become negative: an attribute of 247 gives 248, then -8, while 255
        // gives 0, the top line.
        if (y > 256 - 16)
            y -= 256;
        // The early clock moves a plane 32 pixels to the left.
        taken.x = attribute[1] - earlyClock;
        taken.y = y;
        planes.push_back(std::move(taken));
    }
    capture.planes = int(planes.size());
    std::string describedMode = "SCREEN " + std::to_string(state.screen);
    if (planes.empty()) {
        capture.error = "No sprite planes are shown (the attribute table ends at plane 0), " + describedMode;
        return capture;
    }
    // The smallest x and y become the origin of the Sprite GFX, so layer offsets are never
    // negative. There is at least one plane here, so INT_MAX does not survive.
    int left = INT_MAX, top = INT_MAX;
    for (const Plane& plane : planes) {
        left = std::min(left, plane.x);
        top = std::min(top, plane.y);
    }
    capture.screenX = left;
    capture.screenY = top;
    int dropped = 0;
    capture.gfx.name = "Captured";
    // The bank keeps the machine's numbering (16x16: plane pattern number P
    // is the project's pattern P / 4), so a push of the captured project
    // writes back where the machine reads. A plane whose pattern another
    // plane already shows with other colour lines gets a copy in a slot no
    // plane uses.
    const int bankSize = machine.patternsPerBank();
    // The whole-number division drops the same low bits that planePattern() masks: with 16x16
    // sprites, numbers 20 to 23 all give slot 5.
    const auto ownSlot = [&](int plane) {
        return tables.attributes[size_t(4 * plane + 2)] / machine.chipPatternsPerPattern();
    };
    // `slotUsed` marks slots that some plane's own number points to, `taken` those already filled.
    // The first is complete before any layer is placed, so a copy can't land in a slot that a
    // later plane needs.
    std::vector<bool> taken(size_t(bankSize), false), slotUsed(size_t(bankSize), false);
    for (int plane = 0; plane < capture.planes; ++plane)
        slotUsed[size_t(ownSlot(plane))] = true;
    capture.patterns.assign(size_t(bankSize), SpritePattern::blank());
    auto freeSlot = [&]() {
        for (size_t i = 0; i < slotUsed.size(); ++i)
            if (!slotUsed[i] && !taken[i])
                return int(i);
        return -1;
    };
    for (int number = 0; number < capture.planes; ++number) {
        const Plane& plane = planes[size_t(number)];
        const int x = plane.x - left, y = plane.y - top;
        // Tested before a slot is chosen, so a plane left out here fills no pattern.
        if (x > machine.maxLayerOffset() || y > machine.maxLayerOffset()) {
            ++dropped;
            continue;
        }
        const int own = ownSlot(number);
        int index = -1;
        // The own slot serves when it is unfilled or already holds an equal pattern. Two 16x16
        // planes with number 8 share slot 2 if their colour lines agree; otherwise the second
        // looks for a copy.
        if (!taken[size_t(own)] || capture.patterns[size_t(own)] == plane.pattern)
            index = own;
        // A copy made for an earlier plane is used again before a new slot is spent. Such copies
        // are the slots that are filled but are no plane's own.
        for (size_t i = 0; index < 0 && i < taken.size(); ++i)
            if (taken[i] && !slotUsed[i] && capture.patterns[i] == plane.pattern)
                index = int(i);
        if (index < 0)
            index = freeSlot();
        if (index < 0) {
            ++dropped;
            continue;
        }
        capture.patterns[size_t(index)] = plane.pattern;
        taken[size_t(index)] = true;
        SpriteLayer layer;
        layer.x = x;
        layer.y = y;
        layer.pattern = index;
        // In mode 2 the colours are in the pattern's lines, so the layer keeps its default colour.
        if (machine.spriteMode == 1)
            layer.colour = plane.colour;
        capture.gfx.layers.push_back(layer);
    }
    // Counts filled slots, so the same shape with other colour lines counts again.
    capture.distinctPatterns = int(std::count(taken.begin(), taken.end(), true));
    // Without a palette the entries stay empty, which addCapture() takes as nothing to add.
    if (!tables.palette.empty()) {
        capture.palette.name = "Captured";
        capture.palette.entries = tables.palette;
    }
    capture.note = std::to_string(capture.planes) + (capture.planes == 1 ? " plane, " : " planes, ")
                   + std::to_string(capture.distinctPatterns) + (capture.distinctPatterns == 1 ? " pattern, " : " patterns, ")
                   + describedMode;
    if (machine.spriteMode == 1)
        capture.note += ", sprite mode 1";
    if (!state.large)
        capture.note += ", 8x8 sprites";
    if (state.magnified)
        capture.note += ", magnified (captured at their own size)";
    capture.note += ", at screen (" + std::to_string(capture.screenX) + ", " + std::to_string(capture.screenY) + ")";
    if (dropped > 0)
        capture.note += "; " + std::to_string(dropped) + " planes lie too far from the others and were left out";
    return capture;
}

// Each read runs only while `error` is empty. After a failure the tables come back partly filled,
// so the caller must look at `error` before using them.
CaptureTables readCaptureTables(Connection& connection, std::string& error)
{
    CaptureTables tables;
    tables.state = readVdpState(connection, error);
    if (!error.empty())
        return tables;
    if (!tables.state.usable()) {
        error = "Can't capture sprites from " + connection.label() + ": " + tables.state.refusal;
        return tables;
    }
    tables.patterns = readVram(connection, tables.state.patternBase, patternTableSize, error);
    if (error.empty())
        tables.attributes = readVram(connection, tables.state.attributeBase, attributeTableSize, error);
    if (error.empty() && tables.state.spriteMode == 2)
        tables.colours = readVram(connection, tables.state.colourBase, colourTableSize, error);
    // The palette is read only from machines with more than 16 KB of VRAM. Its failure goes to a
    // separate string and is not reported, so the capture goes on without a palette.
    if (error.empty() && tables.state.vramSize > 16384) {
        std::string paletteError;
        tables.palette = readPalette(connection, paletteError);
    }
    return tables;
}

// Returns an empty string on success, else the reason. Every refusal comes before the first edit,
// so a refused capture leaves the document as it was.
std::string addCapture(Document& document, const Capture& capture)
{
    if (!capture.error.empty())
        return capture.error;
    const Project& project = document.project();
    if (project.spritesGFX.size() >= size_t(maxSpriteGfx))
        return "Can't add the capture: the project already has " + std::to_string(maxSpriteGfx) + " Sprite GFX";
    // Patterns of one kind read as other shapes or colours in another;
    // magnification only changes how large the screen shows them.
    if (capture.kind.spriteMode != project.spriteKind.spriteMode || capture.kind.spriteSize != project.spriteKind.spriteSize)
        return "Can't add the capture: it holds " + describeKind(capture.kind) + ", and the project is set to "
               + describeKind(project.spriteKind);
    if (capture.gfx.layers.empty())
        return "Can't add the capture: it has no layers";
    if (capture.gfx.layers.size() > size_t(geometryOf(project).layersPerGfx()))
        return "Can't add the capture: it has more than " + std::to_string(geometryOf(project).layersPerGfx()) + " layers";
    // Each captured pattern a layer shows goes to the same slot when that is
    // free (blank and shown by no Sprite GFX), else to the first free slot.
    const SpritePattern blank = SpritePattern::blank();
    // A blank pattern that a layer already shows is not free, because filling it would change that
    // Sprite GFX.
    std::vector<bool> free(project.patterns.size(), false);
    for (size_t i = 0; i < project.patterns.size(); ++i)
        free[i] = project.patterns[i] == blank;
    for (const SpriteGfx& gfx : project.spritesGFX)
        for (const SpriteLayer& layer : gfx.layers)
            if (layer.pattern >= 0 && size_t(layer.pattern) < free.size())
                free[size_t(layer.pattern)] = false;
    // Lists each pattern once, in layer order, so layers that share a pattern go on sharing it.
    std::vector<int> needed;
    for (const SpriteLayer& layer : capture.gfx.layers)
        if (std::find(needed.begin(), needed.end(), layer.pattern) == needed.end())
            needed.push_back(layer.pattern);
    std::vector<int> slotOf(capture.patterns.size(), -1);
    // Patterns that can keep their number are settled first, so a moved one can't take their slot.
    // With slots 5 and 7 free and patterns 2 and 5 needed, 5 stays and 2 goes to 7.
    for (const int index : needed)
        if (size_t(index) < free.size() && free[size_t(index)]) {
            slotOf[size_t(index)] = index;
            free[size_t(index)] = false;
        }
    int missing = 0;
    for (const int index : needed) {
        if (slotOf[size_t(index)] >= 0)
            continue;
        const auto slot = std::find(free.begin(), free.end(), true);
        // Counting goes on after the first shortage so that the message can tell how many slots
        // were found: 6 needed and 2 missing gives 4.
        if (slot == free.end()) {
            ++missing;
            continue;
        }
        *slot = false;
        slotOf[size_t(index)] = int(slot - free.begin());
    }
    if (missing > 0)
        return "Can't add the capture: it needs " + std::to_string(needed.size())
               + " blank patterns that no Sprite GFX shows, and the bank has " + std::to_string(needed.size() - size_t(missing));
    SpriteGfx gfx = capture.gfx;
    // Works on a copy, as the capture is const. No slot is -1 here, since a missing one has
    // already returned.
    for (SpriteLayer& layer : gfx.layers)
        layer.pattern = slotOf[size_t(layer.pattern)];
    // The index the new entry will have, taken before the list grows.
    const int newGfx = int(project.spritesGFX.size());
    // Stays open until the function returns, so the pattern, Sprite GFX and palette edits all fall
    // within it.
    ScopedStep step(document, "Capture Sprites");
    document.editBank("Capture Sprites", gfx.layers.empty() ? 0 : gfx.layers[0].pattern,
                      [&](std::vector<SpritePattern>& bank) {
                          // Writes only the slots chosen above, which lie within the bank because
                          // `free` was sized from it.
                          for (const int index : needed)
                              bank[size_t(slotOf[size_t(index)])] = capture.patterns[size_t(index)];
                      });
    document.editGfxList("Capture Sprites", newGfx, [&](std::vector<SpriteGfx>& list) { list.push_back(gfx); });
    if (!capture.palette.entries.empty()) {
        const int newPalette = int(project.palettes.size());
        document.editPalettes("Capture Sprites", newPalette,
                              [&](std::vector<Palette>& list) { list.push_back(capture.palette); });
    }
    return {};
}

}  // namespace openmsx_link
