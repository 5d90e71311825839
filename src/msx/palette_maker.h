// A new palette for a picture: its colours (at most 15) in the V9938's 9-bit
// levels, numbered so that OR-ed planes build the picture with the fewest
// layers, colour 0 left transparent.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "project/project.h"
#include "msx/picture.h"
#include "msx/picture_import.h"

namespace palette_maker {

inline constexpr int maxColours = 15;

// Code (1-15) of each picture colour, by colour number 0 to 14.
using Numbering = std::array<int, maxColours>;

// What a numbering costs: planes over the limits (on a line, per Sprite GFX)
// and the layers of all frames. `cells` lists each frame's cells with their
// line sets over colour numbers.
struct Cost {
    int overLimits = 0;
    int layers = 0;
    bool operator<(const Cost& other) const
    {
        return overLimits != other.overLimits ? overLimits < other.overLimits : layers < other.layers;
    }
    bool operator==(const Cost&) const = default;
};
Cost numberingCost(const std::vector<std::vector<picture_import::Cell>>& cells, const Numbering& numbering);

// The numbering of `colourCount` colours with the lowest cost found: every
// numbering when there are few colours, a local search from several starts
// otherwise. The same input always gets the same numbering.
Numbering numberColours(const std::vector<std::vector<picture_import::Cell>>& cells, int colourCount);

struct MadePalette {
    bool ok = false;
    std::vector<std::string> reasons;
    Palette palette;
    picture_import::CodeGrid grid;  // the picture in the new palette's codes
    int movedPixels = 0;            // approximate: pixels moved to the nearest level
};

// The colour of each pixel of alpha 128 or more (the background cleared by
// picture_import::withBackgroundCleared) is taken to the 9-bit levels (a
// channel within `tolerance` of a level; with `approximate`, the nearest
// level), the distinct colours are numbered for the cells of `frames` (of
// the pattern side of `geometry`), and the palette named `name` is made.
MadePalette makePalette(const Picture& picture, const std::vector<picture_import::Frame>& frames, bool approximate,
                        const std::string& name, int tolerance = picture_import::levelTolerance,
                        const SpriteGeometry& geometry = spriteGeometry);

}  // namespace palette_maker
