/*
 * Limits a thumbnail's samples to its square's side; a negative limit gives none.
 */
#include "editor/thumbnail_runs.h"

#include <algorithm>

int thumbnailSamples(const SpriteSpaceSquare& square, int maxSamples)
{
    return std::clamp(square.side, 0, std::max(maxSamples, 0));
}
