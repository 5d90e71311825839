// Painting a whole Sprite GFX: the picture it should show (colour codes in
// sprite space, as the chip shows them) turned back into its layers and
// patterns with the exact planner of picture import.
//
// Only what the painting touched is rebuilt: a layer is kept, with its place
// in the order and its pattern, unless it has a pixel where the picture
// changed or where a rebuilt layer had one; the rebuilt area's layers follow
// the kept ones. When that cannot show the picture, the whole Sprite GFX is
// rebuilt. Patterns another Sprite GFX uses are never written: new patterns
// take the slots only the rebuilt layers used, then blank slots, and a
// pattern equal to one in use is shared. The result, composed with the chip's
// rules, equals the picture pixel for pixel, or the rebuild is refused with
// the limit that stops it and nothing is to change.
//
// Everything follows the project's geometry: its pattern side and bank, its
// planes per line, and in sprite mode 1 one single-colour plane per colour of
// a cell, the colour carried by the layer (as picture import builds them).
// Magnification changes nothing here: the picture is in sprite pixels.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "project/project.h"

namespace paint_rebuild {

struct Rebuild {
    bool ok = false;
    bool changed = false;                // the picture differs from what the Sprite GFX shows
    std::vector<std::string> reasons;    // why it is refused (ok false)
    std::vector<int> crowdedLines;       // sprite-space lines that would need more planes than the chip shows
    std::vector<SpriteLayer> layers;     // the Sprite GFX's layers afterwards
    std::vector<std::pair<int, SpritePattern>> patterns;  // bank slots written
    int keptLayers = 0;                  // layers kept as they were
    bool whole = false;                  // every shown layer was rebuilt
};

// `painted` holds 256 x 256 codes, pixel (X, Y) at X * 256 + Y (the layout
// of composeExactCodes); -1 and 0 are transparent. Reads the project only.
Rebuild planRepaint(const Project& project, int gfx, const std::vector<int>& painted);

// Writes what `rebuild` lists into the bank and the Sprite GFX it was planned for.
void putPatterns(std::vector<SpritePattern>& bank, const Rebuild& rebuild);
void setLayers(SpriteGfx& gfx, const Rebuild& rebuild);

}  // namespace paint_rebuild
