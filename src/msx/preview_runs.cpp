#include "msx/preview_runs.h"

#include <algorithm>
#include <cmath>

CellWindow visibleCells(float offsetX, float offsetY, int zoom, float viewSide)
{
    const float cells = viewSide / float(std::max(zoom, 1));
    static constexpr int space = spriteGeometry.spaceSide;
    const auto first = [](float offset) { return std::clamp(int(std::floor(offset)), 0, space); };
    const auto end = [cells](float offset) { return std::clamp(int(std::ceil(offset + cells)), 0, space); };
    return CellWindow{first(offsetX), first(offsetY), end(offsetX), end(offsetY)};
}

void PreviewRuns::mark(const std::vector<int32_t>& filled, CellWindow window)
{
    // Only the lines of the window are read, so only they are cleared; the
    // bits right and left of the window are never set.
    for (int y = window.top; y < window.bottom; ++y)
        for (int w = 0; w < wordsPerLine; ++w)
            lines[size_t(y * wordsPerLine + w)] = 0;
    for (const int32_t cell : filled) {
        const int x = cell / spriteGeometry.spaceSide, y = cell % spriteGeometry.spaceSide;
        if (cell < 0 || x < window.left || x >= window.right || y < window.top || y >= window.bottom)
            continue;
        lines[size_t(y * wordsPerLine + x / 64)] |= uint64_t(1) << (x % 64);
    }
}
