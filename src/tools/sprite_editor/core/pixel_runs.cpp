/*
 * Collects a row's runs of pixels equal to 1, left to right: pixels 2, 3, 4 and 9 give {2, 3} and
 * {9, 1}.
 */
#include "tools/sprite_editor/core/pixel_runs.h"

int lineRuns(const SpritePattern& pattern, int y, LineRuns& runs)
{
    int count = 0;
    if (y < 0 || y > 15)
        return 0;
    for (int x = 0; x < 16;) {
        if (pattern.pixel(x, y) != 1) {
            ++x;
            continue;
        }
        const int start = x;
        while (x < 16 && pattern.pixel(x, y) == 1)
            ++x;
        runs[size_t(count++)] = PixelRun{int8_t(start), int8_t(x - start)};
    }
    return count;
}
