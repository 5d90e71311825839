#include "msx/pattern_ops.h"

#include <algorithm>
#include <array>

namespace pattern_ops {
namespace {

constexpr int side = spriteGeometry.patternSide;

bool inside(int v) { return v >= 0 && v < side; }

int at(int x, int y) { return x * side + y; }

// Rewrites every pixel (x, y) from a copy of the old pixels through `source`,
// which gives the old coordinates of the new pixel (x, y).
template <typename Source>
void remap(SpritePattern& pattern, Source source)
{
    const auto old = pattern.pixels;
    for (int x = 0; x < side; ++x)
        for (int y = 0; y < side; ++y) {
            int sx = x, sy = y;
            source(x, y, sx, sy);
            pattern.pixels[size_t(at(x, y))] = old[size_t(at(sx, sy))];
        }
}

}  // namespace

bool samePatternData(const SpritePattern& a, const SpritePattern& b)
{
    return a.pixels == b.pixels && a.lineColour == b.lineColour && a.lineOr == b.lineOr;
}

void paintPixel(SpritePattern& pattern, int x, int y, bool withColour, int32_t colourIndex)
{
    if (!inside(x) || !inside(y))
        return;
    pattern.pixels[size_t(at(x, y))] = 1;
    if (withColour)
        pattern.lineColour[size_t(y)] = colourIndex;
}

void clearPixel(SpritePattern& pattern, int x, int y)
{
    if (inside(x) && inside(y))
        pattern.pixels[size_t(at(x, y))] = 0;
}

void toggleLineOr(SpritePattern& pattern, int y)
{
    if (inside(y))
        pattern.lineOr[size_t(y)] = !pattern.lineOr[size_t(y)];
}

int colourBitDigits(int32_t colour)
{
    return ((colour >> 3) & 1) * 1000 + ((colour >> 2) & 1) * 100 + ((colour >> 1) & 1) * 10 + (colour & 1);
}

void clearPixels(SpritePattern& pattern) { pattern.pixels.fill(0); }

void invert(SpritePattern& pattern)
{
    for (int32_t& pixel : pattern.pixels)
        pixel = pixel == 0 ? 1 : 0;
}

void flipVertical(SpritePattern& pattern)
{
    remap(pattern, [](int, int y, int&, int& sy) { sy = side - 1 - y; });
    std::reverse(pattern.lineColour.begin(), pattern.lineColour.end());
    std::reverse(pattern.lineOr.begin(), pattern.lineOr.end());
}

void flipHorizontal(SpritePattern& pattern)
{
    remap(pattern, [](int x, int, int& sx, int&) { sx = side - 1 - x; });
}

void displaceUp(SpritePattern& pattern)
{
    remap(pattern, [](int, int y, int&, int& sy) { sy = (y + 1) % side; });
}

void displaceDown(SpritePattern& pattern)
{
    remap(pattern, [](int, int y, int&, int& sy) { sy = (y + side - 1) % side; });
}

void displaceLeft(SpritePattern& pattern)
{
    remap(pattern, [](int x, int, int& sx, int&) { sx = (x + 1) % side; });
}

void displaceRight(SpritePattern& pattern)
{
    remap(pattern, [](int x, int, int& sx, int&) { sx = (x + side - 1) % side; });
}

void rotateRight(SpritePattern& pattern)
{
    remap(pattern, [](int x, int y, int& sx, int& sy) {
        sx = y;
        sy = side - 1 - x;
    });
}

bool pastePattern(const SpritePattern& clipboard, SpritePattern& target)
{
    const bool differs = !samePatternData(clipboard, target);
    target = clipboard;
    return differs;
}

bool exchangePatterns(std::vector<SpritePattern>& bank, int a, int b, SpritePattern& temp)
{
    const int count = int(bank.size());
    if (a < 0 || b < 0 || a >= count || b >= count || a == b)
        return false;
    SpritePattern& first = bank[size_t(a)];
    SpritePattern& second = bank[size_t(b)];
    const bool differs = !samePatternData(first, second);
    temp = first;
    first = second;
    second = temp;
    return differs;
}

}  // namespace pattern_ops
