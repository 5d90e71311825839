// Import of a picture (or a sheet of frames) as Sprite GFX: the picture's
// colours matched to a palette, the picture cut into 16x16 cells, each cell
// built from as few OR-ed sprite planes as its lines need, the patterns put in
// the bank. Planning changes nothing; applying a plan adds what it lists.
//
// Picture pixel (x, y) of a frame is sprite-space pixel (x, y). Composed with
// the V9938's rules (every line's planes in layer order, a CC=0 plane starting
// each OR run, at most 8 planes shown per line, code 0 transparent), the made
// Sprite GFX show the frame pixel for pixel.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "project/project.h"
#include "msx/picture.h"

namespace picture_import {

// Cells are one pattern each (spriteGeometry.patternSide); at most
// spriteGeometry.planesPerLine planes may show on a line (the chip hides the
// next); a frame is at most the sprite space (spriteGeometry.spaceSide).
inline constexpr int levelTolerance = 8;    // per channel, around the displayed level
inline constexpr int frameTicks = 4;        // of each frame of a sheet's animation

inline constexpr int maxSheetFrames = 10000;  // cells a sheet is cut into, empty ones included

// Alpha below 128, or the background (255, 0, 255) of `korvane-cli render`.
bool isTransparent(const uint8_t* rgba);

// Every channel within `tolerance` (8 unless told) of the displayed level of `word`.
bool matchesWord(const uint8_t* rgba, PaletteEntry word, int tolerance = levelTolerance);

using Rgb = std::array<uint8_t, 3>;

// What is background in a picture: alpha below 128 always; (255, 0, 255)
// unless it is kept as a colour; the listed colours; with `topLeft`, the
// colour of the picture's top-left pixel.
struct Background {
    std::vector<Rgb> colours;
    bool topLeft = false;
    bool keepMagenta = false;
};

// The picture with every background pixel at alpha 0 and every other pixel
// at alpha 255, so that later steps need only look at alpha.
Picture withBackgroundCleared(const Picture& picture, const Background& background);

// Frame numbers (counted from 1) from a list such as "1-12,17"; false with
// the reason for a list that is not one.
bool parseFrameList(const std::string& text, std::vector<int>& numbers, std::string& reason);

// "1-3, 7, 9-10": numbers in ascending order, runs joined.
std::string frameListText(std::vector<int> numbers);

// "(r, g, b)" of a pixel, for messages.
std::string rgbText(const uint8_t* rgba);

// Weighted RGB distance (3 red, 4 green, 2 blue, squared differences).
int colourDistance(const uint8_t* rgba, PaletteEntry word);

// Colour codes of a picture, row-major, -1 where it is transparent.
struct CodeGrid {
    int width = 0;
    int height = 0;
    std::vector<int> codes;
    int at(int x, int y) const { return codes[size_t(y) * size_t(width) + size_t(x)]; }
};

struct ColourMatch {
    CodeGrid grid;
    int movedPixels = 0;                 // approximate: pixels not within 8 of their code
    std::vector<std::string> reasons;    // not approximate: the colours not in the palette
};

// Matches every pixel of alpha 128 or more (a picture whose background
// withBackgroundCleared has cleared) to codes 1-15 of `palette` (code 0 is
// transparent on the chip): the first code it matches, or, with `approximate`,
// the nearest code when none matches.
ColourMatch matchColours(const Picture& picture, const Palette& palette, bool approximate,
                         int tolerance = levelTolerance);

struct Frame {
    int x = 0;  // top left in the picture
    int y = 0;
    int width = 0;
    int height = 0;
};

// The frames of a picture: the whole picture when the frame size is 0 x 0,
// else frames of that size left to right, top to bottom. False with the
// reason when the sizes do not fit (a frame larger than the sprite space, a
// picture that is not a whole number of frames, more than maxSheetFrames frames).
// Empty frames are cut too: only frames with opaque pixels count toward the
// project's limits.
bool cutFrames(int pictureWidth, int pictureHeight, int frameWidth, int frameHeight, std::vector<Frame>& frames,
               std::string& reason);

// One pattern-sized cell of a frame: its top left (in frame coordinates, from the top
// left of the opaque bounding box) and, per cell line, the set of values its
// opaque pixels hold (bit v for value v; values 0-15).
struct Cell {
    int x = 0;
    int y = 0;
    std::array<uint16_t, spriteGeometry.colourLines()> lineSets{};
};

// The cells of `frame` that hold opaque pixels, row by row, left to right,
// each a pattern of `geometry` in size.
std::vector<Cell> cutCells(const CodeGrid& grid, const Frame& frame, const SpriteGeometry& geometry = spriteGeometry);

// One layer of a planned cell: its position in sprite space, its pattern and
// (sprite mode 1) its colour.
struct PlannedLayer {
    int x = 0;
    int y = 0;
    SpritePattern pattern;
    int colour = SpriteLayer::defaultColour;
};

// The layers that show `frame` of `grid` exactly, cell by cell, as the
// import plans them (each cell's planes in order, cells row by row). The
// chip's limits are the caller's to check. In sprite mode 1 each plane
// holds one colour's pixels of its cell, the colour in its line colours.
std::vector<PlannedLayer> planLayers(const CodeGrid& grid, const Frame& frame,
                                     const SpriteGeometry& geometry = spriteGeometry);

struct Options {
    int palette = 1;            // the palette to match (index into the project's palettes)
    bool newPalette = false;    // make a new palette from the picture instead
    bool approximate = false;
    int frameWidth = 0;         // 0 x 0: the whole picture is one frame
    int frameHeight = 0;
    std::string name = "Image"; // of the Sprite GFX ("<name> 1", ... for a sheet) and the new palette
    int tolerance = levelTolerance;  // per channel, matching the palette (or the levels) as displayed
    Background background;
    std::vector<int> frames;    // the frames to take (counted from 1, empty ones included); none: all
    bool reduce = false;        // with newPalette: any number of colours brought to the 15 the planes allow
    bool dither = false;        // with reduce: error diffusion
};

struct MadeGfx {
    int frame = 0;              // counted from 1
    int layers = 0;
    int newPatterns = 0;        // patterns this Sprite GFX is the first to use
};

struct Plan {
    bool ok = false;
    std::vector<std::string> reasons;   // why it cannot be built (ok false)
    std::vector<std::string> notes;     // what the user should know (moved pixels, empty frames)
    std::optional<Palette> newPalette;  // appended first
    int palette = 0;                    // the palette the Sprite GFX are in, once applied
    int movedPixels = 0;
    int reducedPixels = 0;              // reduce: opaque pixels whose colour changed
    int largestChange = 0;              // reduce: the most one channel of one pixel moved
    std::vector<std::pair<int, SpritePattern>> newPatterns;  // bank slot, pattern
    std::vector<SpriteGfx> gfx;         // appended in order
    std::vector<MadeGfx> made;          // one per element of gfx
    std::vector<AnimationFrame> frames; // one per element of gfx, frameTicks each
    int firstGfx = 0;                   // index the first one gets
    int patternsUsed = 0;               // distinct bank patterns the new Sprite GFX use
    int freePatternsLeft = 0;           // blank patterns in the bank afterwards
};

// A pattern slot counts as blank when no pixel is set in it and no layer of
// any Sprite GFX uses it.
std::vector<int> blankPatternSlots(const Project& project);

// True when two patterns show the same: pixels and CC bits equal, and line
// colours equal on the lines that hold pixels. In sprite mode 1, where a
// plane's colour is its layer's, the pixels alone.
bool sameShownPattern(const SpritePattern& a, const SpritePattern& b, const SpriteGeometry& geometry = spriteGeometry);

// What importing `picture` into `project` makes, or why it cannot. Reads the
// project only.
Plan planImport(const Project& project, const Picture& picture, const Options& options);

// The three parts of applying a plan to the project it was made for (which
// must not have changed since), each on the list it changes: the new palette
// appended, the new patterns put in their slots, the Sprite GFX appended.
// The document applies them (document/apply_import.h).
void addImportedPalette(std::vector<Palette>& palettes, const Plan& plan);
void putImportedPatterns(std::vector<SpritePattern>& bank, const Plan& plan);
void addImportedGfx(std::vector<SpriteGfx>& list, const Plan& plan);

// "3 Sprite GFX, 7 layers, 9 patterns used (5 new), 40 blank patterns left";
// the reasons joined by newlines when the plan is refused.
std::string planSummary(const Plan& plan);

// What an import window shows before anything changes: what the plan makes
// (Sprite GFX and their names, layers, patterns, palette, notes), or why it
// cannot, at most `maxLines` lines (the last one says how many were left out).
std::vector<std::string> planPreview(const Plan& plan, const Project& project, size_t maxLines = 14);

}  // namespace picture_import
