// The V9938's own composition of a Sprite GFX in sprite mode 2, line by line,
// as the chip (and openMSX) shows it with the TP bit of R#8 clear:
//
// - On each sprite-space line the planes whose lines cover it are taken in
//   plane order (the visible layers in layer order); only the first
//   `spriteGeometry.planesPerLine` of them are shown on that line.
// - Planes before the first plane whose line has CC = 0 are not drawn there.
// - Every other shown plane is drawn, lower planes in front; a pixel of plane
//   p gets p's line colour ORed with the line colours of the run of CC = 1
//   planes that directly follow p and have a pixel at that spot. The run ends
//   at the next CC = 0 plane, whether or not that plane has a pixel there.
// - A pixel whose resulting code is 0 is transparent.
//
// Hidden layers and layers whose pattern is not in the bank take no plane,
// as in the preview.
//
// In sprite mode 1 (the TMS9918's, geometry.spriteMode == 1) a plane has one
// colour, its layer's: the first 4 planes covering a line are shown, a pixel
// takes the colour of the front-most shown plane with a pixel there whose
// colour is not 0 (colour 0 is transparent), and nothing is ORed.
//
// Every function works in the geometry it is given (the project's, from
// geometryOf): pattern side, planes per line and mode. Coordinates are in
// sprite pixels; a magnified sprite shows each as 2x2 screen pixels, which
// changes nothing here (both screen lines of a sprite line meet the same
// planes).
#pragma once

#include <algorithm>
#include <vector>

#include "project/project.h"

// One plane crossing a sprite-space line: its layer and pattern, and which of
// the pattern's lines falls on the line.
struct LinePlane {
    int layerIndex = 0;
    const SpriteLayer* layer = nullptr;
    const SpritePattern* pattern = nullptr;
    int row = 0;
    int side = spriteGeometry.patternSide;
    bool layerColoured = false;  // sprite mode 1: the layer's colour, no OR bit

    int colourCode() const
    {
        return std::clamp(layerColoured ? layer->colour : pattern->lineColour[size_t(row)], 0, 15);
    }
    bool orBit() const { return !layerColoured && pattern->lineOr[size_t(row)]; }
    // True when the plane has a pixel at sprite-space column `x`.
    bool covers(int x) const;
};

// The pattern `layer` shows, or null for a hidden layer or one whose pattern
// is not in `patterns`.
const SpritePattern* shownPattern(const SpriteLayer& layer, const std::vector<SpritePattern>& patterns);

// Every plane covering sprite-space line `y`, in plane order (all of them,
// also those past `spriteGeometry.planesPerLine`).
void planesOnLine(const SpriteGfx& gfx, const std::vector<SpritePattern>& patterns, int y,
                  std::vector<LinePlane>& planes, const SpriteGeometry& geometry = spriteGeometry);

// Index of the first plane among the first `spriteGeometry.planesPerLine` of `planes` whose
// line has CC = 0; the shown count when there is none.
size_t firstDrawnPlane(const std::vector<LinePlane>& planes, const SpriteGeometry& geometry = spriteGeometry);

// Fills `codes` (a cell per sprite-space pixel, (X, Y) at X * spriteGeometry.spaceSide + Y) with the
// colour code the chip shows, -1 where nothing is shown (no plane pixel, or a
// resulting code 0).
void composeExactCodes(const SpriteGfx& gfx, const std::vector<SpritePattern>& patterns, std::vector<int>& codes,
                       const SpriteGeometry& geometry = spriteGeometry);

// The same into a table that already holds -1 in every cell except those in
// `filled`, which are reset first; afterwards `filled` lists every cell given
// a code. `planes` is scratch storage, kept so that a steady caller does not
// allocate.
void composeExactCodes(const SpriteGfx& gfx, const std::vector<SpritePattern>& patterns, std::vector<int>& codes,
                       std::vector<int32_t>& filled, std::vector<LinePlane>& planes,
                       const SpriteGeometry& geometry = spriteGeometry);
