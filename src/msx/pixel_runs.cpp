/*
 * Packs the line into a bit mask and takes runs off its low end, which yields them left to right.
 */
#include "msx/pixel_runs.h"

int lineRuns(const SpritePattern& pattern, int y, LineRuns& runs)
{
    if (y < 0 || y >= spriteGeometry.patternSide)
        return 0;
    unsigned set = 0;  // bit x: pixel x of the line is set
    for (int x = 0; x < spriteGeometry.patternSide; ++x)
        set |= unsigned(pattern.pixel(x, y) == 1) << x;
    int count = 0;
    while (set != 0) {
        // Mask 0b1110: start 1, length 3, and nothing is left.
        const int start = __builtin_ctz(set);
        const int length = __builtin_ctz(~(set >> start));
        runs[size_t(count++)] = PixelRun{int8_t(start), int8_t(length)};
        set &= ~(((1u << length) - 1u) << start);
    }
    return count;
}
