/*
 * Implements the pattern edits as plain loops over one record, or over two records for paste and
 * exchange. The whole-area transforms pass a small function to forEachPixel, when a pixel depends
 * on itself, or to remap, when it comes from another place. Both clamp the side first, and
 * single-pixel edits test their coordinates against the same clamped side, so pixel writes stay
 * inside the record.
 */
#include "msx/pattern_ops.h"

#include <algorithm>
#include <array>

namespace pattern_ops {
namespace {

// The step between columns stays the record's full side even when the edited area is 8x8; a
// smaller step would address other pixels.
constexpr int stride = SpritePattern::side;

// A side the record holds: a hand-built value past the record reads as the record's.
int areaSide(int side) { return std::clamp(side, 0, stride); }

bool inside(int v, int side) { return v >= 0 && v < areaSide(side); }

// Pixels lie column by column: with a record side of 16, (2, 3) is at 2 * 16 + 3 = 35.
size_t at(int x, int y) { return size_t(x * stride + y); }

// Rewrites every pixel (x, y) of the area from a copy of the old pixels
// through `source`, which gives the old coordinates of the new pixel (x, y).
template <typename Source>
void remap(SpritePattern& pattern, int side, Source source)
{
    const int n = areaSide(side);
    // The copy is needed because the loop overwrites pixels that later positions still read.
    const auto old = pattern.pixels;
    for (int x = 0; x < n; ++x)
        for (int y = 0; y < n; ++y) {
            // Starting from the same position lets a source function set just the axis it changes.
            int sx = x, sy = y;
            source(n, x, y, sx, sy);
            pattern.pixels[at(x, y)] = old[at(sx, sy)];
        }
}

template <typename Change>
void forEachPixel(SpritePattern& pattern, int side, Change change)
{
    const int n = areaSide(side);
    for (int x = 0; x < n; ++x)
        for (int y = 0; y < n; ++y)
            change(pattern.pixels[at(x, y)]);
}

}  // namespace

bool samePatternData(const SpritePattern& a, const SpritePattern& b)
{
    return a.pixels == b.pixels && a.lineColour == b.lineColour && a.lineOr == b.lineOr;
}

void paintPixel(SpritePattern& pattern, int side, int x, int y, bool withColour, int32_t colourIndex)
{
    if (!inside(x, side) || !inside(y, side))
        return;
    pattern.pixels[at(x, y)] = 1;
    if (withColour)
        pattern.lineColour[size_t(y)] = colourIndex;
}

void clearPixel(SpritePattern& pattern, int side, int x, int y)
{
    if (inside(x, side) && inside(y, side))
        pattern.pixels[at(x, y)] = 0;
}

void toggleLineOr(SpritePattern& pattern, int side, int y)
{
    if (inside(y, side))
        pattern.lineOr[size_t(y)] = !pattern.lineOr[size_t(y)];
}

int colourBitDigits(int32_t colour)
{
    return ((colour >> 3) & 1) * 1000 + ((colour >> 2) & 1) * 100 + ((colour >> 1) & 1) * 10 + (colour & 1);
}

void clearPixels(SpritePattern& pattern, int side)
{
    forEachPixel(pattern, side, [](int32_t& pixel) { pixel = 0; });
}

void invert(SpritePattern& pattern, int side)
{
    forEachPixel(pattern, side, [](int32_t& pixel) { pixel = pixel == 0 ? 1 : 0; });
}

void flipVertical(SpritePattern& pattern, int side)
{
    remap(pattern, side, [](int n, int, int y, int&, int& sy) { sy = n - 1 - y; });
    // The pixels have moved by now; the line attributes of the area follow them, and those past n
    // stay.
    const int n = areaSide(side);
    std::reverse(pattern.lineColour.begin(), pattern.lineColour.begin() + n);
    std::reverse(pattern.lineOr.begin(), pattern.lineOr.begin() + n);
}

void flipHorizontal(SpritePattern& pattern, int side)
{
    remap(pattern, side, [](int n, int x, int, int& sx, int&) { sx = n - 1 - x; });
}

void displaceUp(SpritePattern& pattern, int side)
{
    remap(pattern, side, [](int n, int, int y, int&, int& sy) { sy = (y + 1) % n; });
}

void displaceDown(SpritePattern& pattern, int side)
{
    remap(pattern, side, [](int n, int, int y, int&, int& sy) { sy = (y + n - 1) % n; });
}

void displaceLeft(SpritePattern& pattern, int side)
{
    remap(pattern, side, [](int n, int x, int, int& sx, int&) { sx = (x + 1) % n; });
}

void displaceRight(SpritePattern& pattern, int side)
{
    remap(pattern, side, [](int n, int x, int, int& sx, int&) { sx = (x + n - 1) % n; });
}

void rotateRight(SpritePattern& pattern, int side)
{
    // With n = 8 the new top right pixel (7, 0) reads the old (0, 0). Line colours and OR bits are
    // not turned.
    remap(pattern, side, [](int n, int x, int y, int& sx, int& sy) {
        sx = y;
        sy = n - 1 - x;
    });
}

bool pastePattern(const SpritePattern& clipboard, SpritePattern& target, int side)
{
    // Comparing whole records is enough to detect a change, since nothing outside the area is
    // written.
    const SpritePattern before = target;
    const int n = areaSide(side);
    for (int x = 0; x < n; ++x)
        for (int y = 0; y < n; ++y)
            target.pixels[at(x, y)] = clipboard.pixels[at(x, y)];
    std::copy_n(clipboard.lineColour.begin(), n, target.lineColour.begin());
    std::copy_n(clipboard.lineOr.begin(), n, target.lineOr.begin());
    return !samePatternData(before, target);
}

bool exchangePatterns(std::vector<SpritePattern>& bank, int a, int b, SpritePattern& temp)
{
    const int count = int(bank.size());
    if (a < 0 || b < 0 || a >= count || b >= count || a == b)
        return false;
    SpritePattern& first = bank[size_t(a)];
    SpritePattern& second = bank[size_t(b)];
    const bool differs = !samePatternData(first, second);
    // After the swap temp still holds the record that was at a; a refused call leaves temp alone.
    temp = first;
    first = second;
    second = temp;
    return differs;
}

}  // namespace pattern_ops
