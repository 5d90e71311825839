#include "emulator/sprite_capture.h"

#include <algorithm>
#include <climits>

#include "document/document.h"
#include "emulator/live_push.h"
#include "emulator/openmsx_connection.h"

namespace openmsx_link {

namespace {

struct Plane {
    int x = 0, y = 0;
    SpritePattern pattern;
};

// The plane's pixels and colour lines as a 16x16 project pattern; an 8x8
// plane fills the top-left quarter.
SpritePattern planePattern(const CaptureTables& tables, int plane, int& earlyClock)
{
    const VdpState& state = tables.state;
    const uint8_t* attribute = tables.attributes.data() + 4 * plane;
    SpritePattern pattern = SpritePattern::blank();
    const int number = state.large ? attribute[2] & 0xFC : attribute[2];
    const int size = state.large ? 16 : 8;
    for (int column = 0; column < size / 8; ++column)
        for (int y = 0; y < size; ++y) {
            const size_t at = size_t(number * 8 + column * 16 + y);
            const uint8_t byte = at < tables.patterns.size() ? tables.patterns[at] : 0;
            for (int x = 0; x < 8; ++x)
                pattern.setPixel(column * 8 + x, y, (byte & (0x80 >> x)) != 0 ? 1 : 0);
        }
    earlyClock = 0;
    for (int y = 0; y < 16; ++y) {
        uint8_t colour = 0;
        if (state.spriteMode == 2)
            colour = y < size ? tables.colours[size_t(16 * plane + y)] : 0;
        else
            colour = y < size ? uint8_t(attribute[3] & 0x8F) : 0;
        pattern.lineColour[size_t(y)] = colour & 15;
        pattern.lineOr[size_t(y)] = state.spriteMode == 2 && (colour & 0x40) != 0;
        if (y == 0)
            earlyClock = (colour & 0x80) != 0 ? 32 : 0;
    }
    return pattern;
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
    if (tables.patterns.size() != size_t(patternTableSize) || tables.attributes.size() != size_t(attributeTableSize)
        || (state.spriteMode == 2 && tables.colours.size() != size_t(colourTableSize))) {
        capture.error = "Can't capture sprites: the tables were not read whole";
        return capture;
    }
    std::vector<Plane> planes;
    for (int plane = 0; plane < 32; ++plane) {
        const uint8_t* attribute = tables.attributes.data() + 4 * plane;
        if (attribute[0] == state.endMark())
            break;
        int earlyClock = 0;
        Plane taken;
        taken.pattern = planePattern(tables, plane, earlyClock);
        // The chip draws a plane from the line below its Y; a Y near 255 is a
        // plane partly above the top of the screen.
        int y = (attribute[0] + 1) & 0xFF;
        if (y > 256 - 16)
            y -= 256;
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
    int left = INT_MAX, top = INT_MAX;
    for (const Plane& plane : planes) {
        left = std::min(left, plane.x);
        top = std::min(top, plane.y);
    }
    capture.screenX = left;
    capture.screenY = top;
    int dropped = 0;
    capture.gfx.name = "Captured";
    // 16x16: plane pattern number P is the project's pattern P / 4, so a
    // push of the captured project writes back where the machine reads. A
    // plane whose pattern another plane already shows with other colour
    // lines gets a copy in a slot no plane uses. 8x8 patterns each become a
    // pattern of their own, in the top-left quarter.
    std::vector<bool> taken(size_t(spriteGeometry.patternsPerBank()), false), slotUsed(size_t(spriteGeometry.patternsPerBank()), false);
    if (state.large)
        for (int plane = 0; plane < capture.planes; ++plane)
            slotUsed[size_t(tables.attributes[size_t(4 * plane + 2)] / 4)] = true;
    capture.patterns.assign(state.large ? size_t(spriteGeometry.patternsPerBank()) : 0, SpritePattern::blank());
    auto freeSlot = [&]() {
        for (size_t i = 0; i < slotUsed.size(); ++i)
            if (!slotUsed[i] && !taken[i])
                return int(i);
        return -1;
    };
    for (int number = 0; number < capture.planes; ++number) {
        const Plane& plane = planes[size_t(number)];
        const int x = plane.x - left, y = plane.y - top;
        if (x > spriteGeometry.maxLayerOffset() || y > spriteGeometry.maxLayerOffset()) {
            ++dropped;
            continue;
        }
        int index = -1;
        if (state.large) {
            const int own = tables.attributes[size_t(4 * number + 2)] / 4;
            if (!taken[size_t(own)] || capture.patterns[size_t(own)] == plane.pattern)
                index = own;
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
        } else {
            for (size_t i = 0; i < capture.patterns.size(); ++i)
                if (capture.patterns[i] == plane.pattern)
                    index = int(i);
            if (index < 0) {
                if (capture.patterns.size() >= size_t(spriteGeometry.patternsPerBank())) {
                    ++dropped;
                    continue;
                }
                index = int(capture.patterns.size());
                capture.patterns.push_back(plane.pattern);
            }
            taken.resize(capture.patterns.size(), true);
        }
        SpriteLayer layer;
        layer.x = x;
        layer.y = y;
        layer.pattern = index;
        capture.gfx.layers.push_back(layer);
    }
    capture.distinctPatterns = int(std::count(taken.begin(), taken.end(), true));
    if (!state.large)
        capture.distinctPatterns = int(capture.patterns.size());
    if (!tables.palette.empty()) {
        capture.palette.name = "Captured";
        capture.palette.entries = tables.palette;
    }
    capture.note = std::to_string(capture.planes) + (capture.planes == 1 ? " plane, " : " planes, ")
                   + std::to_string(capture.distinctPatterns) + (capture.distinctPatterns == 1 ? " pattern, " : " patterns, ")
                   + describedMode;
    if (!state.large)
        capture.note += ", 8x8 sprites";
    if (state.magnified)
        capture.note += ", magnified (captured at their own size)";
    capture.note += ", at screen (" + std::to_string(capture.screenX) + ", " + std::to_string(capture.screenY) + ")";
    if (dropped > 0)
        capture.note += "; " + std::to_string(dropped) + " planes lie too far from the others and were left out";
    return capture;
}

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
    if (error.empty() && tables.state.vramSize > 16384) {
        std::string paletteError;
        tables.palette = readPalette(connection, paletteError);
    }
    return tables;
}

std::string addCapture(Document& document, const Capture& capture)
{
    if (!capture.error.empty())
        return capture.error;
    const Project& project = document.project();
    if (project.spritesGFX.size() >= size_t(maxSpriteGfx))
        return "Can't add the capture: the project already has " + std::to_string(maxSpriteGfx) + " Sprite GFX";
    // A capture is made of 16x16 mode 2 patterns; another kind of bank would
    // read them as other shapes.
    const SpriteGeometry projectGeometry = geometryOf(project);
    if (projectGeometry.patternSide != spriteGeometry.patternSide
        || projectGeometry.spriteMode != spriteGeometry.spriteMode)
        return "Can't add the capture: it holds " + std::to_string(spriteGeometry.patternSide) + "x"
               + std::to_string(spriteGeometry.patternSide) + " sprites of sprite mode "
               + std::to_string(spriteGeometry.spriteMode) + ", and the project is set to "
               + std::to_string(projectGeometry.patternSide) + "x" + std::to_string(projectGeometry.patternSide)
               + " sprites of sprite mode " + std::to_string(projectGeometry.spriteMode);
    if (capture.gfx.layers.empty())
        return "Can't add the capture: it has no layers";
    if (capture.gfx.layers.size() > size_t(spriteGeometry.layersPerGfx()))
        return "Can't add the capture: it has more than " + std::to_string(spriteGeometry.layersPerGfx()) + " layers";
    // Each captured pattern a layer shows goes to the same slot when that is
    // free (blank and shown by no Sprite GFX), else to the first free slot.
    const SpritePattern blank = SpritePattern::blank();
    std::vector<bool> free(project.patterns.size(), false);
    for (size_t i = 0; i < project.patterns.size(); ++i)
        free[i] = project.patterns[i] == blank;
    for (const SpriteGfx& gfx : project.spritesGFX)
        for (const SpriteLayer& layer : gfx.layers)
            if (layer.pattern >= 0 && size_t(layer.pattern) < free.size())
                free[size_t(layer.pattern)] = false;
    std::vector<int> needed;
    for (const SpriteLayer& layer : capture.gfx.layers)
        if (std::find(needed.begin(), needed.end(), layer.pattern) == needed.end())
            needed.push_back(layer.pattern);
    std::vector<int> slotOf(capture.patterns.size(), -1);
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
    for (SpriteLayer& layer : gfx.layers)
        layer.pattern = slotOf[size_t(layer.pattern)];
    const int newGfx = int(project.spritesGFX.size());
    ScopedStep step(document, "Capture Sprites");
    document.editBank("Capture Sprites", gfx.layers.empty() ? 0 : gfx.layers[0].pattern,
                      [&](std::vector<SpritePattern>& bank) {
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
