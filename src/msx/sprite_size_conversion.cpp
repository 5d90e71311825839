/*
 * Splits each 16x16 pattern into four 8x8 ones or joins four back into one, and renumbers the
 * layers to match. Both directions use the same quarter order, so a pattern split and joined again
 * keeps its pixels. The bank and the layers are converted by separate calls, which need the same
 * two sides and must each run once per change, or layers point at the wrong patterns.
 */
#include "msx/sprite_size_conversion.h"

#include <algorithm>

namespace sprite_size {
namespace {

constexpr int quartersPerPattern = 4;
constexpr int quarterSide = 8;

// Column and line offsets of quarter q: top left, bottom left, top right, bottom right.
int quarterColumn(int q) { return (q / 2) * quarterSide; }
int quarterLine(int q) { return (q % 2) * quarterSide; }

// The blank pattern is static because a reference to it is returned; a reference into the bank
// lasts only as long as the bank's storage.
const SpritePattern& patternAt(const std::vector<SpritePattern>& bank, size_t index)
{
    static const SpritePattern blank = SpritePattern::blank();
    return index < bank.size() ? bank[index] : blank;
}

void copyQuarter(const SpritePattern& from, int fromX, int fromY, SpritePattern& to, int toX, int toY)
{
    for (int x = 0; x < quarterSide; ++x)
        for (int y = 0; y < quarterSide; ++y)
            to.setPixel(toX + x, toY + y, from.pixel(fromX + x, fromY + y));
}

void copyLines(const SpritePattern& from, int fromY, SpritePattern& to, int toY)
{
    for (int y = 0; y < quarterSide; ++y) {
        to.lineOr[size_t(toY + y)] = from.lineOr[size_t(fromY + y)];
        to.lineColour[size_t(toY + y)] = from.lineColour[size_t(fromY + y)];
    }
}

int bankSize(int side) { return geometryFor({.spriteSize = side}).patternsPerBank(); }

}  // namespace

std::vector<SpritePattern> convertedBank(const std::vector<SpritePattern>& bank, int fromSide, int toSide)
{
    if (fromSide == toSide)
        return bank;
    std::vector<SpritePattern> converted(size_t(bankSize(toSide)), SpritePattern::blank());
    if (toSide == quarterSide) {
        for (size_t n = 0; n < converted.size() / quartersPerPattern; ++n)
            for (int q = 0; q < quartersPerPattern; ++q) {
                const SpritePattern& whole = patternAt(bank, n);
                SpritePattern& quarter = converted[n * quartersPerPattern + size_t(q)];
                // The quarter lands in the top-left 8x8 corner, and the rest of the new pattern
                // stays blank.
                copyQuarter(whole, quarterColumn(q), quarterLine(q), quarter, 0, 0);
                copyLines(whole, quarterLine(q), quarter, 0);
            }
        return converted;
    }
    for (size_t n = 0; n < converted.size(); ++n) {
        SpritePattern& whole = converted[n];
        for (int q = 0; q < quartersPerPattern; ++q) {
            const SpritePattern& quarter = patternAt(bank, n * quartersPerPattern + size_t(q));
            copyQuarter(quarter, 0, 0, whole, quarterColumn(q), quarterLine(q));
            // The right quarters lie on the same lines as the left ones, and a line has a single
            // colour and OR bit. Copying theirs too would overwrite the left quarters' values,
            // which were written first.
            if (quarterColumn(q) == 0)
                copyLines(quarter, 0, whole, quarterLine(q));
        }
    }
    return converted;
}

int convertedLayerPattern(int pattern, int fromSide, int toSide)
{
    if (fromSide == toSide)
        return pattern;
    // 16x16 pattern 5 becomes 20, while 20 to 23 all become 5, so 8x8 pattern 23 returns from a
    // round trip as 20.
    return toSide == quarterSide ? pattern * quartersPerPattern : pattern / quartersPerPattern;
}

void convertLayers(std::vector<SpriteGfx>& list, int fromSide, int toSide)
{
    const int maxOffset = geometryFor({.spriteSize = toSide}).maxLayerOffset();
    for (SpriteGfx& gfx : list)
        for (SpriteLayer& layer : gfx.layers) {
            layer.pattern = convertedLayerPattern(layer.pattern, fromSide, toSide);
            layer.x = std::min(layer.x, maxOffset);
            layer.y = std::min(layer.y, maxOffset);
        }
}

}  // namespace sprite_size
