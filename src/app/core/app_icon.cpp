#include "app/core/app_icon.h"

#include <algorithm>

namespace {

// A layer: the outline of a square with a filled square in its middle, as
// pattern cells.
struct Layer {
    int first, last;            // the outline's cells, both ways
    int fillFirst, fillLast;    // the filled middle
    bool covers(int x, int y) const
    {
        const bool outline = (x == first || x == last || y == first || y == last) && x >= first && x <= last
            && y >= first && y <= last;
        const bool fill = x >= fillFirst && x <= fillLast && y >= fillFirst && y <= fillLast;
        return outline || fill;
    }
};

constexpr Layer firstLayer{1, 7, 3, 5};
constexpr Layer secondLayer{6, 13, 9, 10};

// 'a' first layer, 'b' second layer, 'c' both (their OR colour), '.' neither.
char cellAt(int x, int y)
{
    const bool a = firstLayer.covers(x, y);
    const bool b = secondLayer.covers(x, y);
    return a && b ? 'c' : a ? 'a' : b ? 'b' : '.';
}

struct Rgba {
    uint8_t r, g, b, a;
};

Rgba cellColour(char cell)
{
    switch (cell) {
    case 'a':
        return {0x20, 0x60, 0xe0, 0xff};  // the chip's colour 4 (dark blue)
    case 'b':
        return {0xc0, 0x20, 0x20, 0xff};  // colour 8 (medium red)
    case 'c':
        return {0xe0, 0x60, 0xe0, 0xff};  // their OR, colour 12 (magenta)
    default:
        return {0x28, 0x30, 0x3c, 0xff};  // the editor's dark background
    }
}

}  // namespace

RgbaImage drawAppIcon(int size)
{
    size = std::max(size, 16);
    RgbaImage image;
    image.width = size;
    image.height = size;
    image.pixels.assign(size_t(size) * size_t(size) * 4, 0);
    // Rounded corners from 32 pixels up; smaller icons keep every pixel.
    const int radius = size >= 32 ? size / 8 : 0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const int dx = std::max({radius - x - 1, x - (size - radius), 0});
            const int dy = std::max({radius - y - 1, y - (size - radius), 0});
            if (radius > 0 && dx * dx + dy * dy > radius * radius)
                continue;
            const char cell = cellAt(x * 16 / size, y * 16 / size);
            const Rgba colour = cellColour(cell);
            uint8_t* p = &image.pixels[(size_t(y) * size_t(size) + size_t(x)) * 4];
            p[0] = colour.r;
            p[1] = colour.g;
            p[2] = colour.b;
            p[3] = colour.a;
        }
    return image;
}
