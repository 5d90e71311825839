/*
 * Turns a sprite graphic, its patterns and a palette into the bytes of an MSX ROM. buildRom checks
 * the input, writes the loader and then the tables at fixed offsets, and can compress the data
 * block at the end. Layers with a shown pattern become planes in layer order, and the box of their
 * pixels decides where layoutFor puts them. The backdrop code is chosen first; programmedPalette
 * may then recolour that one entry so the sprites stand out. Both sprite modes take this path.
 */
#include "msx/rom_builder.h"

#include <algorithm>
#include <array>
#include <climits>

#include "msx/exact_composition.h"
#include "msx/rom_loader_bytes.h"
#include "msx/rom_loader_msx1_bytes.h"
#include "msx/zx0.h"

namespace msx_rom {

namespace {

// The pointers lead into the caller's layers and patterns, which must outlive it. Hidden layers
// take no plane, so layerIndex keeps the layer's own number for messages.
struct Plane {
    int layerIndex;
    const SpriteLayer* layer;
    const SpritePattern* pattern;
};

std::vector<Plane> planesOf(const SpriteGfx& gfx, const std::vector<SpritePattern>& patterns)
{
    std::vector<Plane> planes;
    for (size_t i = 0; i < gfx.layers.size(); ++i)
        if (const SpritePattern* pattern = shownPattern(gfx.layers[i], patterns))
            planes.push_back({int(i), &gfx.layers[i], pattern});
    return planes;
}

// Starts inverted, so the first add() sets all four sides. Points go in as x and y together, which
// is why empty() looks at one axis only.
struct Box {
    int64_t left = INT64_MAX, top = INT64_MAX, right = INT64_MIN, bottom = INT64_MIN;  // inclusive
    bool empty() const { return left > right; }
    void add(int64_t x, int64_t y)
    {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
};

// The box of the planes' pixels in sprite pixels.
Box pixelBox(const std::vector<Plane>& planes, int side)
{
    Box box;
    for (const Plane& plane : planes)
        for (int x = 0; x < side; ++x)
            for (int y = 0; y < side; ++y)
                if (plane.pattern->pixel(x, y) == 1)
                    box.add(int64_t(plane.layer->x) + x, int64_t(plane.layer->y) + y);
    // Planes without a single set pixel still need a place, so their full squares stand in. Only a
    // list without planes leaves the box empty.
    if (box.empty())
        for (const Plane& plane : planes) {
            box.add(plane.layer->x, plane.layer->y);
            box.add(int64_t(plane.layer->x) + side - 1, int64_t(plane.layer->y) + side - 1);
        }
    return box;
}

// The same box in screen pixels: a magnified sprite pixel is m x m of them.
Box screenBox(const Box& box, int m)
{
    Box screen;
    // Scaling the start values of an empty box would overflow. With m = 2, columns 2 to 5 become 2
    // * 2 = 4 to (5 + 1) * 2 - 1 = 11, the last pixel's right half included.
    if (!box.empty()) {
        screen.add(box.left * m, box.top * m);
        screen.add((box.right + 1) * m - 1, (box.bottom + 1) * m - 1);
    }
    return screen;
}

// The code fills the low four bits of a colour byte; without the clamp a stray value would spill
// into the bits above.
int lineColourCode(const SpritePattern& pattern, int y) { return std::clamp(pattern.lineColour[size_t(y)], 0, 15); }

int squaredDistance(uint32_t a, uint32_t b)
{
    int sum = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const int d = int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF);
        sum += d * d;
    }
    return sum;
}

uint32_t codeRgba(const Palette& palette, int code)
{
    return paletteEntryToRgba(size_t(code) < palette.entries.size() ? palette.entries[size_t(code)] : 0);
}

// Picks the code whose nearest shown colour is farthest away. `shown` comes from the composed
// picture, `used` from the planes' settings, lines without a visible pixel included; codes in
// neither are preferred.
int chooseBackdrop(const SpriteGfx& gfx, const std::vector<SpritePattern>& patterns, const std::vector<Plane>& planes,
                   const Palette& palette, const SpriteGeometry& geometry)
{
    std::array<bool, 16> shown{}, used{};
    std::vector<int> codes;
    composeExactCodes(gfx, patterns, codes, geometry);
    for (const int code : codes)
        if (code >= 0 && code < 16)
            shown[size_t(code)] = true;
    const bool mode1 = geometry.spriteMode == 1;
    for (const Plane& plane : planes) {
        if (mode1) {
            used[size_t(std::clamp(plane.layer->colour, 0, 15))] = true;
            continue;
        }
        for (int y = 0; y < geometry.colourLines(); ++y)
            used[size_t(lineColourCode(*plane.pattern, y))] = true;
    }
    // The TMS9918's colours are fixed and its colour 0 shows black, as
    // colour 1 does: the backdrop is never 0 there.
    if (mode1)
        shown[0] = true;
    // Code 0 is never shown (it is transparent), so a candidate always exists.
    const bool anyUnused = [&] {
        for (int code = 0; code < 16; ++code)
            if (!shown[size_t(code)] && !used[size_t(code)])
                return true;
        return false;
    }();
    int best = -1, bestDistance = -1;
    for (int code = 0; code < 16; ++code) {
        if (shown[size_t(code)] || (anyUnused && used[size_t(code)]))
            continue;
        // With nothing shown this stays INT_MAX for each candidate, and since only a larger value
        // replaces the best, the lowest code wins.
        int nearest = INT_MAX;
        for (int other = 0; other < 16; ++other)
            if (shown[size_t(other)])
                nearest = std::min(nearest, squaredDistance(codeRgba(palette, code), codeRgba(palette, other)));
        if (nearest > bestDistance) {
            best = code;
            bestDistance = nearest;
        }
    }
    return best;
}

// A channel-level distance: the largest difference of one channel, in levels.
int levelDistance(PaletteEntry a, PaletteEntry b)
{
    return std::max({std::abs(paletteRed(a) - paletteRed(b)), std::abs(paletteGreen(a) - paletteGreen(b)),
                     std::abs(paletteBlue(a) - paletteBlue(b))});
}

// The colour the backdrop entry is programmed to: its own when it stands at
// least two levels apart (in some channel) from every shown colour, else the
// 9-bit colour farthest from them all, so no sprite pixel, black outlines in
// a palette whose unused entries are black included, melts into the backdrop.
PaletteEntry backdropWord(const std::vector<int>& codes, int backdrop, const Palette& palette)
{
    std::array<bool, 16> shown{};
    for (const int code : codes)
        if (code >= 0 && code < 16)
            shown[size_t(code)] = true;
    auto wordOf = [&palette](int code) {
        return size_t(code) < palette.entries.size() ? packPaletteEntry(paletteRed(palette.entries[size_t(code)]),
                                                                        paletteGreen(palette.entries[size_t(code)]),
                                                                        paletteBlue(palette.entries[size_t(code)]))
                                                     : PaletteEntry(0);
    };
    // INT_MAX when no code is shown, so the test below then keeps the backdrop's own entry.
    auto nearestShown = [&](PaletteEntry word) {
        int nearest = INT_MAX;
        for (int code = 0; code < 16; ++code)
            if (shown[size_t(code)])
                nearest = std::min(nearest, levelDistance(word, wordOf(code)));
        return nearest;
    };
    const PaletteEntry own = backdrop >= 0 && size_t(backdrop) < palette.entries.size()
                                 ? palette.entries[size_t(backdrop)]
                                 : PaletteEntry(0);
    if (nearestShown(wordOf(backdrop)) >= 2)
        return own;
    PaletteEntry best = own;
    int bestDistance = -1, bestSquared = -1;
    for (int red = 0; red < 8; ++red)
        for (int green = 0; green < 8; ++green)
            for (int blue = 0; blue < 8; ++blue) {
                const PaletteEntry word = packPaletteEntry(red, green, blue);
                const int distance = nearestShown(word);
                int squared = INT_MAX;
                for (int code = 0; code < 16; ++code)
                    if (shown[size_t(code)])
                        squared = std::min(squared, squaredDistance(paletteEntryToRgba(word), codeRgba(palette, code)));
                // Level distance decides and squared RGB distance breaks ties. If black alone is
                // shown, pure red and white both stand 7 levels away, but white differs in three
                // channels and wins.
                if (distance > bestDistance || (distance == bestDistance && squared > bestSquared)) {
                    best = word;
                    bestDistance = distance;
                    bestSquared = squared;
                }
            }
    return best;
}

// The leftmost pixel goes to bit 7, the order the chip draws in: pixels 0 and 2 set give 0x80 |
// 0x20 = 0xA0.
uint8_t columnByte(const SpritePattern& pattern, int firstColumn, int y)
{
    uint8_t value = 0;
    for (int x = 0; x < SpriteGeometry::pixelsPerByte; ++x)
        if (pattern.pixel(firstColumn + x, y) == 1)
            value |= uint8_t(0x80 >> x);
    return value;
}

uint8_t attributeY(int screenY, int lastY)
{
    // The chip draws a plane from the line below its Y. A Y of 216 (208 in
    // sprite mode 1) would end the plane list; it only comes up for planes
    // wholly below the screen's lines, which one line lower are just as hidden.
    const int y = (screenY - 1) & 0xFF;
    return uint8_t(y == lastY ? y + 1 : y);
}

}  // namespace

// The V9938 takes red and blue in the first byte and green in the second: red 7, green 3, blue 1
// become 0x71 and 0x03.
uint8_t paletteHighByte(PaletteEntry word) { return uint8_t((paletteRed(word) << 4) | paletteBlue(word)); }
uint8_t paletteLowByte(PaletteEntry word) { return uint8_t(paletteGreen(word)); }

// Returns offsets to add to positions already multiplied by the magnification. The backdrop is set
// before the early return, so a graphic without planes gets one too.
Layout layoutFor(const SpriteGfx& gfx, const std::vector<SpritePattern>& patterns, const Palette& palette,
                 const SpriteGeometry& geometry)
{
    const std::vector<Plane> planes = planesOf(gfx, patterns);
    Layout layout;
    layout.magnification = geometry.magnification;
    layout.backdrop = chooseBackdrop(gfx, patterns, planes, palette, geometry);
    const Box box = screenBox(pixelBox(planes, geometry.patternSide), geometry.magnification);
    if (box.empty())
        return layout;
    // A plane can begin left of its first set pixel, and it is the plane's edge that must not go
    // below 0, since the attribute byte holds no negative X.
    int64_t leftmostPlane = INT64_MAX;
    for (const Plane& plane : planes)
        leftmostPlane = std::min<int64_t>(leftmostPlane, int64_t(plane.layer->x) * geometry.magnification);
    const int64_t width = box.right - box.left + 1, height = box.bottom - box.top + 1;
    const int64_t centredX = (screenWidth - width) / 2 - box.left;
    const int64_t lastX = screenWidth - 1;  // a plane's X is one byte
    // The limits keep the leftmost plane at 0 or more and the last pixel on screen. If both cannot
    // hold, the first wins, as std::clamp needs its limits in order. On a 256-pixel screen, a
    // plane at 0 with pixels 4 to 11 gets (256 - 8) / 2 - 4 = 120.
    layout.dx = int(std::clamp<int64_t>(centredX, -leftmostPlane, std::max<int64_t>(lastX - box.right, -leftmostPlane)));
    const int lines = geometry.spriteMode == 1 ? screenHeightMode1 : screenHeight;
    // No clamp is applied here: attributeY wraps the line into a byte.
    layout.dy = int((lines - height) / 2 - box.top);
    return layout;
}

// Missing entries become 0. It runs layoutFor itself, so callers must pass the arguments of their
// own layout, or the two could disagree on the backdrop.
std::vector<PaletteEntry> programmedPalette(const SpriteGfx& gfx, const std::vector<SpritePattern>& patterns,
                                            const Palette& palette, const SpriteGeometry& geometry)
{
    std::vector<PaletteEntry> colours(16, 0);
    for (size_t code = 0; code < 16 && code < palette.entries.size(); ++code)
        colours[code] = palette.entries[code];
    const Layout layout = layoutFor(gfx, patterns, palette, geometry);
    std::vector<int> shownCodes;
    composeExactCodes(gfx, patterns, shownCodes, geometry);
    colours[size_t(layout.backdrop)] = backdropWord(shownCodes, layout.backdrop, palette);
    return colours;
}

namespace {

// The data block replaced by its ZX0 stream, the rest of the block's room
// left as the ROM's filler.
void packData(std::string& rom)
{
    // A copy is needed, because the fill below wipes the block before the stream goes to the same
    // place.
    const std::vector<uint8_t> block(rom.begin() + long(dataOffset), rom.begin() + long(dataOffset + dataSize));
    const std::vector<uint8_t> stream = zx0::compress(block);
    std::fill(rom.begin() + long(dataOffset), rom.begin() + long(dataOffset + dataSize), char(0xFF));
    std::copy(stream.begin(), stream.end(), rom.begin() + long(dataOffset));
    // buildRom marks the data as plain first; the mark must change together with the block.
    rom[storedAsOffset] = char(storedZx0);
}

}  // namespace

// 16x16 magnified sprites in mode 2 give 0x40 | 0x02 | 0x01 = 0x43; unmagnified ones in mode 1
// give 0xC2. Bit 5, the frame interrupt, stays clear.
uint8_t register1(const SpriteGeometry& geometry)
{
    // BL, then SI for 16x16 sprites and MAG for magnified ones; 16K VRAM on the TMS9918.
    const uint8_t sizeBit = geometry.patternSide == 16 ? 0x02 : 0x00;
    const uint8_t magnifyBit = geometry.magnification == 2 ? 0x01 : 0x00;
    return uint8_t((geometry.spriteMode == 1 ? 0xC0 : 0x40) | sizeBit | magnifyBit);
}

Result buildRom(const SpriteGfx& gfx, const std::vector<SpritePattern>& patterns, const Palette& palette,
                const SpriteGeometry& geometry, Packing packing)
{
    const std::vector<Plane> planes = planesOf(gfx, patterns);
    const bool mode1 = geometry.spriteMode == 1;
    const char* chip = mode1 ? "the TMS9918" : "the V9938";
    // The attribute loop has a fixed number of slots, so surplus planes would be dropped without a
    // word.
    if (planes.size() > size_t(geometry.planeCount))
        return {{}, std::to_string(planes.size()) + " visible layers; " + chip + " has "
                        + std::to_string(geometry.planeCount) + " sprite planes"};
    for (const Plane& plane : planes) {
        const SpriteLayer& layer = *plane.layer;
        const int maxOffset = geometry.maxLayerOffset();
        if (layer.x < 0 || layer.y < 0 || layer.x > maxOffset || layer.y > maxOffset)
            return {{}, "layer " + std::to_string(plane.layerIndex) + " is at (" + std::to_string(layer.x) + ", "
                            + std::to_string(layer.y) + "), outside the sprite space"};
    }
    const unsigned char* loader = mode1 ? rom_loader_msx1 : rom_loader;
    const size_t loaderSize = mode1 ? rom_loader_msx1_size : rom_loader_size;
    if (loaderSize > storedAsOffset)
        return {{}, "the ROM loader (" + std::to_string(loaderSize) + " bytes) does not fit before its data"};

    const Layout layout = layoutFor(gfx, patterns, palette, geometry);
    const int m = geometry.magnification;
    // layoutFor fits the pixels, not the planes: a blank plane far to the right could still start
    // past the last column, and its X would wrap in the byte.
    for (const Plane& plane : planes)
        if (int64_t(plane.layer->x) * m + layout.dx < 0 || int64_t(plane.layer->x) * m + layout.dx > screenWidth - 1)
            return {{}, "layer " + std::to_string(plane.layerIndex) + " does not fit on the screen magnified"};
    std::string rom(romSize, char(0xFF));
    std::copy(loader, loader + loaderSize, rom.begin());
    rom[storedAsOffset] = char(storedPlain);
    auto put = [&rom](size_t offset, uint8_t value) { rom[offset] = char(value); };
    const std::vector<PaletteEntry> colours = programmedPalette(gfx, patterns, palette, geometry);
    for (size_t code = 0; code < 16; ++code) {
        put(paletteOffset + 2 * code, paletteHighByte(colours[code]));
        put(paletteOffset + 2 * code + 1, paletteLowByte(colours[code]));
    }
    put(backdropOffset, uint8_t(layout.backdrop));
    put(register1Offset, register1(geometry));
    const int lastY = mode1 ? endOfPlanesYMode1 : endOfPlanesY;
    // Slots without a plane are written too. They get the end-of-list Y, and the chip stops
    // drawing at the first of them.
    for (size_t i = 0; i < size_t(spriteGeometry.planeCount); ++i) {
        const size_t attribute = attributesOffset + 4 * i;
        const bool used = i < planes.size();
        put(attribute, used ? attributeY(planes[i].layer->y * m + layout.dy, lastY) : uint8_t(lastY));
        put(attribute + 1, used ? uint8_t(planes[i].layer->x * m + layout.dx) : 0);
        // The chip numbers patterns in 8x8 steps: a 16x16 pattern takes four.
        put(attribute + 2, uint8_t(geometry.chipPatternsPerPattern() * i));
        // Sprite mode 1 keeps the plane's colour here (EC clear).
        put(attribute + 3, used && mode1 ? uint8_t(std::clamp(planes[i].layer->colour, 0, 15)) : 0);
        const SpritePattern* pattern = used ? planes[i].pattern : nullptr;
        const size_t lines = size_t(geometry.colourLines());  // a column's bytes, a line's colour each
        for (int y = 0; y < int(lines); ++y) {
            // Bit 6 carries the line's OR flag: colour 5 with it gives 0x45. Mode 1 has no colour
            // per line, so it leaves 0 here.
            const uint8_t colour = pattern == nullptr || mode1
                                       ? 0
                                       : uint8_t(lineColourCode(*pattern, y) | (pattern->lineOr[size_t(y)] ? 0x40 : 0));
            put(coloursOffset + size_t(spriteGeometry.planeColourBytes) * i + size_t(y), colour);
            for (int column = 0; column < geometry.columnsPerPattern(); ++column)
                put(patternsOffset + size_t(geometry.bytesPerPattern()) * i + lines * size_t(column) + size_t(y),
                    pattern == nullptr ? 0 : columnByte(*pattern, SpriteGeometry::pixelsPerByte * column, y));
        }
    }
    // Packing comes last because it reads the finished data block.
    if (packing == Packing::Zx0)
        packData(rom);
    return {std::move(rom), {}};
}

}  // namespace msx_rom
