// The preview's picture as few rectangles: only the filled cells of the sprite
// space that the view shows, and neighbours on a line that have one colour
// joined into one run.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "msx/pixel_stack.h"

struct ColourRun {
    int16_t x = 0, y = 0;  // the first cell
    int16_t length = 0;    // cells to the right, x included
    uint32_t colour = 0;
    bool operator==(const ColourRun&) const = default;
};

// Cells [left, right) x [top, bottom) of the sprite space.
struct CellWindow {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const CellWindow&) const = default;
};

// The cells any part of which shows in a square view of `viewSide` pixels at
// `zoom` (at least 1) pixels per cell, its top-left corner at cell (offsetX, offsetY).
CellWindow visibleCells(float offsetX, float offsetY, int zoom, float viewSide);

class PreviewRuns {
public:
    // The runs of the `filled` cells (indices x * spriteGeometry.spaceSide + y)
    // that lie in `window`, line by line from the top, left to right; `colourOf(cell)` is
    // asked once for each of them. The list is reused from call to call.
    template <typename ColourOf>
    const std::vector<ColourRun>& build(const std::vector<int32_t>& filled, CellWindow window, ColourOf&& colourOf);
    // The runs of the last build.
    const std::vector<ColourRun>& runs() const { return built; }

private:
    static constexpr int wordsPerLine = spriteGeometry.spaceSide / 64;
    void mark(const std::vector<int32_t>& filled, CellWindow window);

    // bit x of line y: cell (x, y) is filled
    std::array<uint64_t, size_t(spriteGeometry.spaceSide * wordsPerLine)> lines{};
    std::vector<ColourRun> built;
};

template <typename ColourOf>
const std::vector<ColourRun>& PreviewRuns::build(const std::vector<int32_t>& filled, CellWindow window,
                                                 ColourOf&& colourOf)
{
    built.clear();
    mark(filled, window);
    for (int y = window.top; y < window.bottom; ++y)
        for (int w = window.left / 64; w * 64 < window.right; ++w) {
            uint64_t bits = lines[size_t(y * wordsPerLine + w)];
            while (bits != 0) {
                const int x = w * 64 + std::countr_zero(bits);
                bits &= bits - 1;
                const uint32_t colour = colourOf(int32_t(x * spriteGeometry.spaceSide + y));
                ColourRun* last = built.empty() ? nullptr : &built.back();
                if (last != nullptr && last->y == y && last->x + last->length == x && last->colour == colour)
                    ++last->length;
                else
                    built.push_back(ColourRun{int16_t(x), int16_t(y), 1, colour});
            }
        }
    return built;
}
