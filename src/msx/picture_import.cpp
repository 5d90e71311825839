/*
 * Plans how a picture becomes Sprite GFX, patterns and perhaps a palette, leaving the project
 * untouched until the plan is applied. planImport cuts the picture into frames, clears the
 * background, turns pixels into colour codes, cuts each frame into cells, builds the planes of
 * each cell, checks the limits and finds a bank slot for each pattern. The result is then composed
 * again and compared with the picture. A refusal is told as reasons in the Plan. A plan marked ok
 * holds positions in the project's palettes, bank and GFX list, so it must be applied to the state
 * it was made from.
 */
#include "msx/picture_import.h"

#include <algorithm>
#include <cstdlib>
#include <map>

#include "msx/colour_reduction.h"
#include "msx/exact_composition.h"
#include "msx/pixel_stack.h"
#include "msx/layer_edits.h"
#include "msx/line_planes.h"
#include "msx/palette_maker.h"

namespace picture_import {

namespace {

// With 11 colours off the palette, 8 get a line of their own and the rest become "and 3 more
// colours".
constexpr int maxListedColours = 8;

}  // namespace

std::string rgbText(const uint8_t* rgba)
{
    std::string text = "(";
    text += std::to_string(rgba[0]);
    text += ", ";
    text += std::to_string(rgba[1]);
    text += ", ";
    text += std::to_string(rgba[2]);
    text += ")";
    return text;
}

namespace {

// Bit n of the set stands for code n: 0x26 has bits 1, 2 and 5 and gives "1, 2, 5". An empty set
// gives an empty text.
std::string codeList(uint16_t set)
{
    std::string text;
    for (int code = 0; code < 16; ++code) {
        if (!(set & (1 << code)))
            continue;
        if (!text.empty())
            text += ", ";
        text += std::to_string(code);
    }
    return text;
}

std::string plural(int count, const char* one, const char* many)
{
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

std::string rangeText(const char* one, const char* many, int first, int last)
{
    if (first == last)
        return std::string(one) + " " + std::to_string(first);
    return std::string(many) + " " + std::to_string(first) + "-" + std::to_string(last);
}

// The first `bytes` bytes of `text`, never ending inside a UTF-8 sequence.
std::string utf8Prefix(const std::string& text, size_t bytes)
{
    if (text.size() <= bytes)
        return text;
    // The text is longer than the limit here, so text[end] exists. While the byte at the cut is a
    // continuation byte the cut moves back, dropping the whole character: one at bytes 14 to 16
    // with a limit of 16 moves the cut to 14.
    size_t end = bytes;
    while (end > 0 && (uint8_t(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

std::string gfxName(const std::string& base, int number, bool numbered)
{
    if (!numbered)
        return utf8Prefix(base, size_t(gfxNameLength));
    // The number keeps its full length and the base gives way, so that the names of a sheet's
    // frames stay distinct. For frame 12 the suffix takes 3 bytes of the allowed length.
    const std::string suffix = " " + std::to_string(number);
    std::string prefix = utf8Prefix(base, size_t(gfxNameLength) - suffix.size());
    // A base cut just after a space would otherwise show two spaces before the number.
    while (!prefix.empty() && prefix.back() == ' ')
        prefix.pop_back();
    return prefix + suffix;
}

// One cell's planes: the layer position and a pattern per plane.
struct CellPlanes {
    int cellX = 0;
    int cellY = 0;
    // Where the layer sits, which can be left of or above the cell near the edge of sprite space.
    // Pattern pixels count from this position, not from cellX and cellY.
    int layerX = 0;
    int layerY = 0;
    // The index is the plane number of the line plans, and the patterns become layers in this
    // order.
    std::vector<SpritePattern> patterns;
    // Runs parallel to patterns when filled. It stays empty outside sprite mode 1, where callers
    // take SpriteLayer::defaultColour instead.
    std::vector<int> colours;  // sprite mode 1: each plane's (its layer's) colour
    int worstLine = 0;      // frame line where the cell needs the most planes
    uint16_t worstSet = 0;  // the codes on that line (sprite mode 1: of the whole cell)
};

// Sprite mode 1 has no OR and one colour per plane: a plane for each colour
// of the cell, holding that colour's pixels.
void buildSingleColourPlanes(const CodeGrid& grid, const Frame& frame, const Cell& cell, int side, CellPlanes& out)
{
    // A plane spans the whole cell, so the colours of all its lines are joined: a line with code 3
    // and another with code 7 give two planes, even though no line holds both.
    uint16_t used = 0;
    for (int line = 0; line < side; ++line)
        used = uint16_t(used | cell.lineSets[size_t(line)]);
    used = uint16_t(used & ~1u);  // code 0 is transparent
    out.worstSet = used;
    // The number of planes is the same on each line of the cell here, so its top line stands for
    // them all.
    out.worstLine = cell.y;
    for (int code = 1; code < 16; ++code) {
        if (!(used & (1 << code)))
            continue;
        SpritePattern pattern = SpritePattern::blank();
        for (int y = 0; y < side; ++y)
            pattern.lineColour[size_t(y)] = code;
        // Clipped to the frame, as a cell may reach past its right or bottom edge, where a sheet
        // holds the pixels of the next frame.
        for (int y = cell.y; y < std::min(cell.y + side, frame.height); ++y)
            for (int x = cell.x; x < std::min(cell.x + side, frame.width); ++x)
                if (grid.at(frame.x + x, frame.y + y) == code)
                    pattern.setPixel(x - out.layerX, y - out.layerY, 1);
        out.patterns.push_back(pattern);
        out.colours.push_back(code);
    }
}

// Builds a cell in two passes over its lines. The first finds the largest number of planes that a
// line needs, which fixes the number of patterns; the second writes each line's colours, OR bits
// and pixels by its own plan. In sprite mode 1 buildSingleColourPlanes does the work instead.
CellPlanes buildCell(const CodeGrid& grid, const Frame& frame, const Cell& cell, const SpriteGeometry& geometry)
{
    const int cellSize = geometry.patternSide;
    CellPlanes out;
    out.cellX = cell.x;
    out.cellY = cell.y;
    // A cell past the largest layer offset moves back so that its layer stays in sprite space; its
    // pixels are its own, so the overlap with the cell before it is empty.
    out.layerX = std::min(cell.x, geometry.maxLayerOffset());
    // If the largest offset is 240, a cell at 250 gets its layer at 240, and the cell's first
    // column or line becomes number 10 of the pattern.
    out.layerY = std::min(cell.y, geometry.maxLayerOffset());
    if (geometry.spriteMode == 1) {
        buildSingleColourPlanes(grid, frame, cell, cellSize, out);
        return out;
    }
    int planes = 0;
    for (int line = 0; line < cellSize; ++line) {
        const int count = line_planes::planeCount(cell.lineSets[size_t(line)]);
        // The strict comparison keeps the first of several lines that need equally many planes as
        // the one reported.
        if (count > planes) {
            planes = count;
            out.worstLine = cell.y + line;
            out.worstSet = cell.lineSets[size_t(line)];
        }
    }
    // The patterns start blank, so on a line that needs fewer planes than the worst one the extra
    // planes show nothing.
    out.patterns.assign(size_t(planes), SpritePattern::blank());
    for (int line = 0; line < cellSize; ++line) {
        const int y = cell.y + line;
        if (y >= frame.height)
            break;
        // The plan follows from the set of codes on this line alone, so the same plane can have
        // another colour and OR bit on the next line.
        const line_planes::LinePlan& plan = line_planes::planFor(cell.lineSets[size_t(line)]);
        const int patternLine = y - out.layerY;
        for (int p = 0; p < plan.planes; ++p) {
            out.patterns[size_t(p)].lineColour[size_t(patternLine)] = plan.colour[size_t(p)];
            out.patterns[size_t(p)].lineOr[size_t(patternLine)] = plan.orBit[size_t(p)];
        }
        for (int x = cell.x; x < std::min(cell.x + cellSize, frame.width); ++x) {
            const int code = grid.at(frame.x + x, frame.y + y);
            // A transparent pixel is -1, and code 0 shows nothing either, so neither sets a pixel
            // in a plane.
            if (code <= 0)
                continue;
            // Bit p says that the code needs plane p: a value of 5 sets the pixel in planes 0 and
            // 2.
            const uint8_t planesOfCode = plan.planesFor[size_t(code)];
            for (int p = 0; p < plan.planes; ++p)
                if (planesOfCode & (1 << p))
                    out.patterns[size_t(p)].setPixel(x - out.layerX, patternLine, 1);
        }
    }
    return out;
}

struct FramePlanes {
    std::vector<CellPlanes> cells;
    int layers = 0;
};

// Sprite mode 1's reasons for lines first to last, where up to `most`
// planes meet: the lines, then each cell there and its colours.
void singleColourLineReasons(const FramePlanes& frame, const SpriteGeometry& geometry, const std::string& where,
                             int first, int last, int most, std::vector<std::string>& reasons)
{
    const int side = geometry.patternSide;
    const std::string shows = "; sprite mode 1 shows " + std::to_string(geometry.planesPerLine);
    if (first == last)
        reasons.push_back("line " + std::to_string(first) + " of the " + where + " needs " + std::to_string(most)
                          + " sprites" + shows);
    else
        reasons.push_back("lines " + std::to_string(first) + "-" + std::to_string(last) + " of the " + where
                          + " need up to " + std::to_string(most) + " sprites" + shows);
    for (const CellPlanes& cell : frame.cells) {
        if (cell.layerY > last || cell.layerY + side <= first)
            continue;
        reasons.push_back("cell at (" + std::to_string(cell.cellX) + ", " + std::to_string(cell.cellY)
                          + "): colours " + codeList(cell.worstSet) + ", one sprite each");
    }
}

// Reasons why one frame does not fit the chip's limits; `where` names the
// frame in them ("picture" or "frame").
void checkFrameLimits(const FramePlanes& frame, const SpriteGeometry& geometry, const std::string& where,
                      std::vector<std::string>& reasons)
{
    const int cellSize = geometry.patternSide;
    // Too many layers does not end the check, so one frame can report this limit and the line
    // limit together.
    if (frame.layers > geometry.layersPerGfx())
        reasons.push_back(plural(frame.layers, "layer", "layers") + " needed ("
                          + plural(int(frame.cells.size()), "cell", "cells") + "), a Sprite GFX holds at most "
                          + std::to_string(geometry.layersPerGfx()));
    // Planes per line of sprite space. A cell counts with all its planes over the whole height of
    // its layer, even on lines where a plane has no pixels, because a sprite takes its place on
    // those lines too.
    std::array<int, spriteGeometry.spaceSide> onLine{};
    for (const CellPlanes& cell : frame.cells)
        for (int y = cell.layerY; y < cell.layerY + cellSize && y < spriteGeometry.spaceSide; ++y)
            onLine[size_t(y)] += int(cell.patterns.size());
    for (int first = 0; first < spriteGeometry.spaceSide;) {
        if (onLine[size_t(first)] <= geometry.planesPerLine) {
            ++first;
            continue;
        }
        int last = first;
        int most = onLine[size_t(first)];
        // The increment inside the index moves last on to the line that the condition has just
        // tested.
        while (last + 1 < spriteGeometry.spaceSide && onLine[size_t(last + 1)] > geometry.planesPerLine)
            most = std::max(most, onLine[size_t(++last)]);
        if (geometry.spriteMode == 1) {
            singleColourLineReasons(frame, geometry, where, first, last, most, reasons);
            first = last + 1;
            continue;
        }
        int cellsThere = 0;
        for (const CellPlanes& cell : frame.cells)
            if (cell.layerY <= last && cell.layerY + cellSize > first)
                ++cellsThere;
        reasons.push_back(rangeText("line", "lines", first, last) + ": " + std::to_string(most)
                          + " planes on a line from " + plural(cellsThere, "cell", "cells")
                          + " side by side, the chip shows " + std::to_string(geometry.planesPerLine));
        for (const CellPlanes& cell : frame.cells) {
            const int planes = int(cell.patterns.size());
            // A cell with a single plane is left out, as its mix of colours adds no planes; cells
            // that do not reach the reported lines are skipped as well.
            if (planes < 2 || cell.layerY > last || cell.layerY + cellSize <= first)
                continue;
            // Names the line where the cell itself needs the most planes, which can lie outside
            // the reported range if the layer only partly overlaps it.
            reasons.push_back("line " + std::to_string(cell.worstLine) + ", columns "
                              + std::to_string(cell.cellX) + "-" + std::to_string(cell.cellX + cellSize - 1)
                              + ": colours " + codeList(cell.worstSet) + " need " + std::to_string(planes)
                              + " planes, " + std::to_string(onLine[size_t(cell.worstLine)])
                              + " planes on the line");
        }
        first = last + 1;
    }
}

void appendColourReasons(const std::map<uint32_t, std::pair<int, int>>& offColours, const Picture& picture,
                         const std::string& what, std::vector<std::string>& reasons)
{
    int listed = 0;
    int pixels = 0;
    for (const auto& [rgb, where] : offColours) {
        (void)rgb;
        // Summed before the listing, which can stop early, so that the closing total also covers
        // the colours that get no line of their own.
        pixels += where.second;
    }
    for (const auto& [rgb, where] : offColours) {
        (void)rgb;
        if (listed == maxListedColours) {
            reasons.push_back("and " + plural(int(offColours.size()) - listed, "more colour", "more colours"));
            break;
        }
        // The stored position counts pixels row by row: in a picture 100 wide, index 250 is column
        // 50 of row 2. The colour is read back from that pixel.
        const int x = where.first % picture.width;
        const int y = where.first / picture.width;
        reasons.push_back("colour " + rgbText(picture.pixel(x, y)) + " at (" + std::to_string(x) + ", "
                          + std::to_string(y) + "), " + plural(where.second, "pixel", "pixels") + ": " + what);
        ++listed;
    }
    reasons.push_back(plural(pixels, "pixel is", "pixels are") + " off the palette; the approximate option "
                      "takes each to the nearest colour");
}

// The proof that the plan is exact: each made Sprite GFX composed with the
// chip's rules, over the bank as it will be, shows its frame's codes.
bool composesToFrames(const Project& project, const Plan& plan, const CodeGrid& grid, const std::vector<Frame>& frames,
                      const std::vector<int>& frameNumbers, std::string& mismatch)
{
    const SpriteGeometry geometry = geometryOf(project);
    // A copy takes the new patterns, so the check sees the bank as it will be while the project
    // keeps its own.
    std::vector<SpritePattern> bank = project.patterns;
    for (const auto& [slot, pattern] : plan.newPatterns)
        bank[size_t(slot)] = pattern;
    std::vector<int> codes;
    for (size_t g = 0; g < plan.gfx.size(); ++g) {
        // frameNumbers runs parallel to plan.gfx and counts from 1, while frames holds each frame
        // of the picture, including those left out.
        const Frame& frame = frames[size_t(frameNumbers[g] - 1)];
        composeExactCodes(plan.gfx[g], bank, codes, geometry);
        // Covers the whole of sprite space and not just the frame, so that a stray pixel outside
        // the frame counts as a mismatch too; nothing, which is -1, is expected there.
        for (int x = 0; x < spriteGeometry.spaceSide; ++x) {
            for (int y = 0; y < spriteGeometry.spaceSide; ++y) {
                const int wanted = x < frame.width && y < frame.height ? grid.at(frame.x + x, frame.y + y) : -1;
                // The composed codes lie column by column, unlike the rows of a picture.
                const int shown = codes[size_t(x * spriteGeometry.spaceSide + y)];
                if (shown != wanted) {
                    mismatch = "frame " + std::to_string(frameNumbers[g]) + ", pixel (" + std::to_string(x) + ", "
                        + std::to_string(y) + ") shows " + std::to_string(shown) + " instead of "
                        + std::to_string(wanted);
                    return false;
                }
            }
        }
    }
    return true;
}

}  // namespace

bool isTransparent(const uint8_t* rgba)
{
    // Alpha 127 is transparent and 128 is not. Pure magenta counts as transparent whatever its
    // alpha.
    return rgba[3] < 128 || (rgba[0] == 255 && rgba[1] == 0 && rgba[2] == 255);
}

// Each channel must be close enough by itself, so a good match in two does not make up for the
// third. The limit is inclusive: with a tolerance of 2, a level of 146 takes 144 to 148.
bool matchesWord(const uint8_t* rgba, PaletteEntry word, int tolerance)
{
    return std::abs(int(rgba[0]) - int(channelLevel(paletteRed(word)))) <= tolerance
        && std::abs(int(rgba[1]) - int(channelLevel(paletteGreen(word)))) <= tolerance
        && std::abs(int(rgba[2]) - int(channelLevel(paletteBlue(word)))) <= tolerance;
}

Picture withBackgroundCleared(const Picture& picture, const Background& background)
{
    Picture cleared = picture;
    std::vector<Rgb> colours = background.colours;
    // The corner is read once the picture is known to have pixels, and its colour counts if it is
    // opaque; the colour of a transparent corner says nothing about the background.
    if (background.topLeft && picture.width > 0 && picture.height > 0 && picture.pixel(0, 0)[3] >= 128) {
        const uint8_t* corner = picture.pixel(0, 0);
        colours.push_back({corner[0], corner[1], corner[2]});
    }
    if (!background.keepMagenta)
        colours.push_back({255, 0, 255});
    for (size_t i = 0; i + 3 < cleared.rgba.size(); i += 4) {
        uint8_t* rgba = &cleared.rgba[i];
        bool clear = rgba[3] < 128;
        for (size_t c = 0; c < colours.size() && !clear; ++c)
            clear = rgba[0] == colours[c][0] && rgba[1] == colours[c][1] && rgba[2] == colours[c][2];
        // Leaves alpha at exactly 0 or 255, so later steps tell the background by alpha alone. The
        // colour channels stay as they were.
        rgba[3] = clear ? 0 : 255;
    }
    return cleared;
}

bool parseFrameList(const std::string& text, std::vector<int>& numbers, std::string& reason)
{
    numbers.clear();
    auto number = [](const std::string& part, int& value) {
        // Digits alone rule out signs and inner spaces, and at most six of them keep std::stoi
        // within the range of int.
        if (part.empty() || part.size() > 6 || part.find_first_not_of("0123456789") != std::string::npos)
            return false;
        value = std::stoi(part);
        return value >= 1;
    };
    size_t start = 0;
    // The comparison includes the end of the text, so an empty text or one ending in a comma, such
    // as "1-3,", yields an empty last part, which is refused.
    while (start <= text.size()) {
        const size_t comma = std::min(text.find(',', start), text.size());
        std::string part = text.substr(start, comma - start);
        // A part of nothing but spaces ends up empty: no position is found, so everything from 0
        // on is erased.
        part.erase(0, part.find_first_not_of(' '));
        part.erase(part.find_last_not_of(' ') + 1);
        const size_t dash = part.find('-');
        int first = 0, last = 0;
        // A single number is parsed into both ends, giving a range of one. A range that runs
        // backwards, such as 5-3, is refused.
        const bool ok = dash == std::string::npos
            ? number(part, first) && number(part, last)
            : number(part.substr(0, dash), first) && number(part.substr(dash + 1), last) && first <= last;
        // The upper end is tested before the loop below adds each number, which bounds how many
        // one part can add.
        if (!ok || last > maxSheetFrames) {
            reason = "\"" + part + "\" is not a frame number or a range of them (such as 1-12,17), counted from 1";
            numbers.clear();
            return false;
        }
        for (int n = first; n <= last; ++n)
            numbers.push_back(n);
        start = comma + 1;
    }
    // Parts may overlap and come in any order: "3,1-4" gives 1, 2, 3, 4.
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    return true;
}

// Shortens runs of neighbouring numbers: 7, 1, 2, 3 gives "1-3, 7". The argument is a copy, so
// sorting it leaves the caller's list as it was.
std::string frameListText(std::vector<int> numbers)
{
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    std::string text;
    for (size_t i = 0; i < numbers.size();) {
        size_t j = i;
        while (j + 1 < numbers.size() && numbers[j + 1] == numbers[j] + 1)
            ++j;
        text += (text.empty() ? "" : ", ") + std::to_string(numbers[i]);
        if (j > i)
            text += "-" + std::to_string(numbers[j]);
        i = j + 1;
    }
    return text;
}

// A weighted sum of squares in which green counts most and blue least: a difference of 10 in each
// channel gives 300 + 400 + 200 = 900. Values are just compared with each other, so no square root
// is needed.
int colourDistance(const uint8_t* rgba, PaletteEntry word)
{
    const int red = int(rgba[0]) - int(channelLevel(paletteRed(word)));
    const int green = int(rgba[1]) - int(channelLevel(paletteGreen(word)));
    const int blue = int(rgba[2]) - int(channelLevel(paletteBlue(word)));
    return 3 * red * red + 4 * green * green + 2 * blue * blue;
}

ColourMatch matchColours(const Picture& picture, const Palette& palette, bool approximate, int tolerance)
{
    ColourMatch match;
    match.grid.width = picture.width;
    match.grid.height = picture.height;
    // Each pixel starts as transparent; pixels below alpha 128 and colours without a match keep
    // the -1.
    match.grid.codes.assign(size_t(picture.width) * size_t(picture.height), -1);
    const int codes = std::min(int(palette.entries.size()), 16);
    // Pictures hold few colours: remember each colour's code once found.
    std::map<uint32_t, int> known;
    std::map<uint32_t, std::pair<int, int>> offColours;  // first pixel index, pixel count
    for (int index = 0; index < picture.width * picture.height; ++index) {
        const uint8_t* rgba = &picture.rgba[size_t(index) * 4];
        if (rgba[3] < 128)
            continue;
        const uint32_t rgb = uint32_t(rgba[0]) << 16 | uint32_t(rgba[1]) << 8 | rgba[2];
        auto found = known.find(rgb);
        if (found == known.end()) {
            int code = -1;
            // Starts at 1, as entry 0 is the transparent colour. When several entries are within
            // the tolerance, the lowest code wins.
            for (int c = 1; c < codes && code < 0; ++c)
                if (matchesWord(rgba, palette.entries[size_t(c)], tolerance))
                    code = c;
            if (code < 0 && approximate) {
                // Above the largest possible distance, 9 * 255 * 255 = 585225, so the first entry
                // compared replaces it. On equal distances the lower code stays.
                int nearest = 1 << 30;
                for (int c = 1; c < codes; ++c) {
                    const int distance = colourDistance(rgba, palette.entries[size_t(c)]);
                    if (distance < nearest) {
                        nearest = distance;
                        // A colour moved to code 5 is remembered as -7, and -2 - (-7) gives back
                        // 5. This keeps it apart from -1, no match, and lets each further pixel of
                        // a remembered colour count as moved.
                        code = -2 - c;  // marks a moved colour
                    }
                }
            }
            found = known.emplace(rgb, code).first;
        }
        int code = found->second;
        if (code == -1) {
            // The first pixel of a colour stores its index with a count of 0; later ones leave the
            // index alone. The count then goes up for both.
            auto [entry, added] = offColours.try_emplace(rgb, index, 0);
            (void)added;
            ++entry->second.second;
            continue;
        }
        if (code <= -2) {
            code = -2 - code;
            ++match.movedPixels;
        }
        match.grid.codes[size_t(index)] = code;
    }
    if (!offColours.empty()) {
        if (codes < 2)
            match.reasons.push_back("the palette has no colours");
        else
            appendColourReasons(offColours, picture, "no colour of palette \"" + palette.name
                                    + "\" is within " + std::to_string(tolerance) + " in every channel",
                                match.reasons);
    }
    return match;
}

// Cuts the picture into equal frames, or takes it whole when both frame sides are 0. One side of 0
// alone is refused by the range check. On failure frames stays empty and reason says why.
bool cutFrames(int pictureWidth, int pictureHeight, int frameWidth, int frameHeight, std::vector<Frame>& frames,
               std::string& reason)
{
    frames.clear();
    const std::string pictureSize = std::to_string(pictureWidth) + "x" + std::to_string(pictureHeight);
    if (pictureWidth <= 0 || pictureHeight <= 0) {
        reason = "the picture is empty";
        return false;
    }
    if (frameWidth == 0 && frameHeight == 0) {
        if (pictureWidth > spriteGeometry.spaceSide || pictureHeight > spriteGeometry.spaceSide) {
            reason = "the picture is " + pictureSize + "; sprite space is 256x256 (give a frame size for a sheet)";
            return false;
        }
        frames.push_back({0, 0, pictureWidth, pictureHeight});
        return true;
    }
    const std::string frameSize = std::to_string(frameWidth) + "x" + std::to_string(frameHeight);
    constexpr int space = spriteGeometry.spaceSide;
    if (frameWidth < 1 || frameHeight < 1 || frameWidth > space || frameHeight > space) {
        reason = "a frame of " + frameSize + " does not fit in sprite space (1x1 to " + std::to_string(space) + "x"
                 + std::to_string(space) + ")";
        return false;
    }
    // Reached with sides of at least 1, so neither remainder divides by zero. Partial frames at
    // the edge are refused, not cropped.
    if (pictureWidth % frameWidth != 0 || pictureHeight % frameHeight != 0) {
        reason = "the picture's " + pictureSize + " is not a whole number of " + frameSize + " frames";
        return false;
    }
    const int columns = pictureWidth / frameWidth;
    const int rows = pictureHeight / frameHeight;
    if (size_t(columns) * size_t(rows) > size_t(maxSheetFrames)) {
        reason = "the sheet holds " + std::to_string(size_t(columns) * size_t(rows)) + " frames of " + frameSize
            + "; a sheet is cut into at most " + std::to_string(maxSheetFrames);
        return false;
    }
    // Frames are numbered along the rows: in a sheet of 4 columns, frame 6 has index 5, which is
    // row 1, column 1, both counted from 0.
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            frames.push_back({column * frameWidth, row * frameHeight, frameWidth, frameHeight});
    return true;
}

// Finds the smallest box around the opaque pixels and tiles it with cells from its top left
// corner. Starting there and not at the frame's corner leaves no cells for an empty margin: opaque
// columns 5 to 30 with side 16 give cells at 5 and 21.
std::vector<Cell> cutCells(const CodeGrid& grid, const Frame& frame, const SpriteGeometry& geometry)
{
    const int cellSize = geometry.patternSide;
    // The box starts inside out. If no pixel is opaque, top stays below bottom, the loops do not
    // run and the result is empty.
    int left = frame.width;
    int top = frame.height;
    int right = -1;
    int bottom = -1;
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            if (grid.at(frame.x + x, frame.y + y) < 0)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    std::vector<Cell> cells;
    for (int cellY = top; cellY <= bottom; cellY += cellSize) {
        for (int cellX = left; cellX <= right; cellX += cellSize) {
            Cell cell;
            cell.x = cellX;
            cell.y = cellY;
            bool opaque = false;
            for (int line = 0; line < cellSize && cellY + line <= bottom; ++line) {
                uint16_t set = 0;
                for (int x = cellX; x < cellX + cellSize && x <= right; ++x) {
                    const int value = grid.at(frame.x + x, frame.y + cellY + line);
                    // Masking keeps the shift within the 16 bits of the set.
                    if (value >= 0)
                        set = uint16_t(set | (1 << (value & 15)));
                }
                cell.lineSets[size_t(line)] = set;
                opaque = opaque || set != 0;
            }
            // A cell in a gap of the picture has no code on any line and is dropped, so it costs
            // no layer.
            if (opaque)
                cells.push_back(cell);
        }
    }
    return cells;
}

// Takes the same steps from cells to planes as planImport, but checks no limits and shares no
// patterns: each plane becomes a layer that carries its own pattern, cell by cell.
std::vector<PlannedLayer> planLayers(const CodeGrid& grid, const Frame& frame, const SpriteGeometry& geometry)
{
    std::vector<PlannedLayer> layers;
    for (const Cell& cell : cutCells(grid, frame, geometry)) {
        CellPlanes planes = buildCell(grid, frame, cell, geometry);
        for (size_t p = 0; p < planes.patterns.size(); ++p) {
            const int colour = p < planes.colours.size() ? planes.colours[p] : SpriteLayer::defaultColour;
            layers.push_back(PlannedLayer{planes.layerX, planes.layerY, std::move(planes.patterns[p]), colour});
        }
    }
    return layers;
}

// Finds the slots that an import may fill: their pixels are all 0 and no layer points at them.
// Slots beyond the project's own list or the geometry's bank size are not counted.
std::vector<int> blankPatternSlots(const Project& project)
{
    const int slots = std::min(int(project.patterns.size()), geometryOf(project).patternsPerBank());
    std::vector<bool> used(size_t(slots), false);
    // A slot that a layer names is kept even if its pattern is empty, since filling it would
    // change what that Sprite GFX shows.
    for (const SpriteGfx& gfx : project.spritesGFX)
        for (const SpriteLayer& layer : gfx.layers)
            if (layer.pattern >= 0 && layer.pattern < slots)
                used[size_t(layer.pattern)] = true;
    std::vector<int> blank;
    for (int slot = 0; slot < slots; ++slot) {
        const auto& pixels = project.patterns[size_t(slot)].pixels;
        if (!used[size_t(slot)] && std::all_of(pixels.begin(), pixels.end(), [](int32_t p) { return p == 0; }))
            blank.push_back(slot);
    }
    return blank;
}

bool sameShownPattern(const SpritePattern& a, const SpritePattern& b, const SpriteGeometry& geometry)
{
    // Colour belongs to the layer in this mode, so patterns that differ only in line attributes
    // can share a slot.
    if (geometry.spriteMode == 1)
        return a.pixels == b.pixels;
    if (a.pixels != b.pixels || a.lineOr != b.lineOr)
        return false;
    // A line's colour matters where the line has a pixel, so a difference on an empty line does
    // not stop sharing. Looking at the pixels of a is enough, as those of b are equal by now.
    for (int y = 0; y < spriteGeometry.patternSide; ++y) {
        bool pixels = false;
        for (int x = 0; x < spriteGeometry.patternSide && !pixels; ++x)
            pixels = a.pixel(x, y) != 0;
        if (pixels && a.lineColour[size_t(y)] != b.lineColour[size_t(y)])
            return false;
    }
    return true;
}

namespace {

// A refusal and the place in the frame order where it first binds: the
// reasons are said in that order, so the limit met first comes first.
struct Refusal {
    size_t firstFrame = 0;  // index among the planned frames
    std::string text;
};

// Reasons a frame cannot be built, each distinct text said once with the
// frames it applies to.
class FrameReasons {
public:
    // A text already known just gains the frame. The entry keeps the index of the frame that
    // brought it first, which later decides its place among the refusals.
    void add(const std::string& text, int frame, size_t index)
    {
        for (Entry& entry : entries)
            if (entry.text == text) {
                entry.frames.push_back(frame);
                return;
            }
        entries.push_back({text, {frame}, index});
    }
    void appendTo(std::vector<Refusal>& refusals, bool sheet) const
    {
        for (const Entry& entry : entries) {
            const std::string where = !sheet ? std::string()
                : (entry.frames.size() == 1 ? "frame " : "frames ") + frameListText(entry.frames) + ": ";
            refusals.push_back({entry.first, where + entry.text});
        }
    }

private:
    struct Entry {
        std::string text;
        std::vector<int> frames;
        size_t first = 0;
    };
    std::vector<Entry> entries;
};

// ", frames 1-40 fit" for the first `count` planned frames of a sheet.
std::string fittingFrames(const std::vector<int>& frameNumbers, size_t count, bool sheet)
{
    // Outside a sheet there are no frame numbers to tell, and with count 0 nothing fits, so no
    // text is added. count must not exceed the length of frameNumbers.
    if (!sheet || count == 0)
        return {};
    const std::vector<int> fit(frameNumbers.begin(), frameNumbers.begin() + std::ptrdiff_t(count));
    return "; " + std::string(count == 1 ? "frame " : "frames ") + frameListText(fit) + (count == 1 ? " fits" : " fit");
}

// The suggestion for a picture that is a strip of square cells imported
// as one frame, or an empty string.
std::string stripSuggestion(int width, int height)
{
    const int side = std::min(width, height);
    const int across = std::max(width, height);
    // The longer side must be at least twice the shorter and a whole multiple of it: 512x64
    // suggests 8 frames of 64x64. Testing side first keeps the remainder from dividing by zero.
    if (side < 1 || side > spriteGeometry.spaceSide || across % side != 0 || across / side < 2)
        return {};
    const std::string size = std::to_string(side) + "x" + std::to_string(side);
    return "it looks like a strip of " + std::to_string(across / side) + " frames of " + size
        + ": import it as a sheet of " + size + " frames (--frame " + size + ")";
}

std::string gfxRoomText(size_t existing, size_t wanted)
{
    // Handled first, as the subtraction below is unsigned and would wrap.
    if (existing > size_t(maxSpriteGfx))
        return "the project holds " + std::to_string(existing) + " Sprite GFX, more than the "
            + std::to_string(maxSpriteGfx) + " Korvane keeps";
    const size_t room = size_t(maxSpriteGfx) - existing;
    if (room == 0)
        return "the project holds " + std::to_string(existing) + " Sprite GFX, the most Korvane keeps";
    // Expects more frames than there is room for, otherwise wanted - room wraps. With room for 10
    // and 15 wanted, it says 5 too many.
    return "needs " + plural(int(wanted), "Sprite GFX", "Sprite GFX") + ", the project has room for "
        + std::to_string(room) + " (" + std::to_string(wanted - room) + " too many)";
}

// When ok stays false, the reasons are already in the plan that colourCodes was given.
struct ColourStep {
    bool ok = false;
    CodeGrid grid;
};

// The picture in colour codes: a new palette made for it (its colours
// reduced first when asked) or the chosen palette matched.
ColourStep colourCodes(const Project& project, const Picture& cleared, const std::vector<Frame>& frames,
                       const Options& options, const std::string& base, Plan& plan)
{
    ColourStep step;
    if (options.newPalette) {
        Picture source = cleared;
        size_t reducedColours = 0;
        // Reduction comes before the palette is made, so that makePalette works on the reduced
        // picture and not on all the original colours.
        if (options.reduce) {
            colour_reduction::Reduction reduced = colour_reduction::reduce(cleared, palette_maker::maxColours,
                                                                           options.dither);
            plan.reducedPixels = reduced.changedPixels;
            plan.largestChange = reduced.largestChannelChange;
            reducedColours = reduced.words.size();
            source = std::move(reduced.picture);
        }
        palette_maker::MadePalette made =
            palette_maker::makePalette(source, frames, options.approximate, base, options.tolerance, geometryOf(project));
        if (!made.ok) {
            plan.reasons = std::move(made.reasons);
            return step;
        }
        step.grid = std::move(made.grid);
        plan.movedPixels = made.movedPixels;
        // The index that the new palette gets when addImportedPalette appends it to the same list.
        plan.palette = int(project.palettes.size());
        plan.newPalette = std::move(made.palette);
        if (options.reduce)
            plan.notes.push_back("colours reduced to " + std::to_string(reducedColours) + ": "
                                 + plural(plan.reducedPixels, "pixel", "pixels") + " changed, by at most "
                                 + std::to_string(plan.largestChange) + " in a channel");
    } else {
        // Palette 0 can't be chosen, so a project with 4 entries offers 1 to 3. An empty list
        // gives -1 here, which the message shows as 0.
        const int listed = int(project.palettes.size()) - 1;
        if (options.palette < 1 || options.palette > listed) {
            plan.reasons.push_back("the project has " + plural(std::max(listed, 0), "palette", "palettes")
                                   + "; there is no palette " + std::to_string(options.palette));
            return step;
        }
        if (options.reduce) {
            plan.reasons.push_back("colour reduction makes a new palette for the picture: choose a new palette");
            return step;
        }
        ColourMatch match = matchColours(cleared, project.palettes[size_t(options.palette)], options.approximate,
                                         options.tolerance);
        if (!match.reasons.empty()) {
            plan.reasons = std::move(match.reasons);
            return step;
        }
        step.grid = std::move(match.grid);
        plan.movedPixels = match.movedPixels;
        plan.palette = options.palette;
    }
    step.ok = true;
    return step;
}

}  // namespace

// Runs the import from picture to checked plan. Bad frame sizes, colours or frame numbers end it
// at once, as later steps depend on them. The limits on layers, planes, Sprite GFX and patterns
// are gathered instead, so that the user sees them together, in the order of the frames they
// affect.
Plan planImport(const Project& project, const Picture& picture, const Options& options)
{
    Plan plan;
    const SpriteGeometry geometry = geometryOf(project);
    const std::string base = options.name.empty() ? std::string("Image") : options.name;
    const bool sheet = options.frameWidth != 0 || options.frameHeight != 0;
    std::vector<Frame> frames;
    std::string reason;
    if (!cutFrames(picture.width, picture.height, options.frameWidth, options.frameHeight, frames, reason)) {
        plan.reasons.push_back(reason);
        if (!sheet && (picture.width > spriteGeometry.spaceSide || picture.height > spriteGeometry.spaceSide))
            if (const std::string hint = stripSuggestion(picture.width, picture.height); !hint.empty())
                plan.reasons.push_back(hint);
        return plan;
    }
    // Cleared before the colours are coded, so that the background needs no palette entry and
    // leaves no pixels in the cells.
    const Picture cleared = withBackgroundCleared(picture, options.background);

    // Works on the whole picture, not just the chosen frames: the choice does not change a new
    // palette, and a colour off the palette in a frame that was not chosen still refuses the
    // import.
    const ColourStep colours = colourCodes(project, cleared, frames, options, base, plan);
    if (!colours.ok)
        return plan;
    const CodeGrid& grid = colours.grid;
    if (plan.movedPixels > 0)
        plan.notes.push_back(plural(plan.movedPixels, "pixel", "pixels") + " moved to the nearest palette colour");

    // An empty choice means all frames; otherwise they start as not chosen and the loop marks
    // those listed.
    std::vector<bool> chosen(frames.size(), options.frames.empty());
    std::vector<int> pastEnd;
    for (const int number : options.frames) {
        if (number >= 1 && size_t(number) <= frames.size())
            chosen[size_t(number - 1)] = true;
        else
            pastEnd.push_back(number);
    }
    if (!pastEnd.empty()) {
        plan.reasons.push_back(std::string(pastEnd.size() == 1 ? "frame " : "frames ") + frameListText(pastEnd)
                               + (pastEnd.size() == 1 ? " is" : " are") + " past the last frame, "
                               + std::to_string(frames.size()));
        return plan;
    }

    std::vector<FramePlanes> planned;
    std::vector<int> frameNumbers;
    std::vector<int> emptyFrames;
    FrameReasons frameReasons;
    for (size_t f = 0; f < frames.size(); ++f) {
        if (!chosen[f])
            continue;
        FramePlanes frame;
        for (const Cell& cell : cutCells(grid, frames[f], geometry)) {
            frame.cells.push_back(buildCell(grid, frames[f], cell, geometry));
            frame.layers += int(frame.cells.back().patterns.size());
        }
        // A transparent frame gets no Sprite GFX. From here on, planned and frameNumbers run
        // parallel to each other but can be shorter than frames.
        if (frame.cells.empty()) {
            emptyFrames.push_back(int(f + 1));
            continue;
        }
        std::vector<std::string> reasons;
        checkFrameLimits(frame, geometry, sheet ? "frame" : "picture", reasons);
        // planned.size() is the index that this frame is about to get in planned, so it must be
        // read before the push below.
        for (const std::string& text : reasons)
            frameReasons.add(text, int(f + 1), planned.size());
        planned.push_back(std::move(frame));
        frameNumbers.push_back(int(f + 1));
    }
    if (planned.empty()) {
        plan.reasons.push_back(sheet ? (options.frames.empty() ? "every frame is transparent"
                                                               : "every frame chosen is transparent")
                                     : "the picture has no opaque pixel");
        return plan;
    }
    if (!emptyFrames.empty())
        plan.notes.push_back((emptyFrames.size() == 1 ? "frame " : "frames ") + frameListText(emptyFrames)
                             + (emptyFrames.size() == 1 ? " is" : " are") + " transparent and left out");

    std::vector<Refusal> refusals;
    frameReasons.appendTo(refusals, sheet);
    // The file's own list counts where it is longer than the one the editor keeps.
    size_t existing = project.spritesGFX.size();
    if (project.jsonMirror && project.jsonMirror->is_object()) {
        const auto list = project.jsonMirror->find("spritesGFX");
        if (list != project.jsonMirror->end() && list->is_array())
            existing = std::max(existing, list->size());
    }
    if (existing + planned.size() > size_t(maxSpriteGfx)) {
        // The comparison keeps the unsigned subtraction from wrapping when the project is already
        // over the limit.
        const size_t room = existing >= size_t(maxSpriteGfx) ? 0 : size_t(maxSpriteGfx) - existing;
        // room is also the index of the first planned frame without a place: with room for 5, the
        // frames at 0 to 4 fit and the refusal is placed at 5.
        refusals.push_back({room, gfxRoomText(existing, planned.size()) + fittingFrames(frameNumbers, room, sheet)});
    }

    // The bank: patterns that show the same are shared, with the bank's own
    // and between the new ones; the rest go into blank slots in order.
    const std::vector<int> blank = blankPatternSlots(project);
    std::vector<SpritePattern> added;
    std::vector<int> addedSlots;
    std::vector<bool> usedSlot(size_t(geometry.patternsPerBank()), false);
    const int bankSlots = std::min(int(project.patterns.size()), geometry.patternsPerBank());
    int unplaced = 0;
    size_t framesPlaced = 0;  // the leading frames whose patterns all found a slot
    // Gives the bank slot for a pattern: a slot of the bank that shows the same, else one given to
    // an equal new pattern, else the next blank slot. Returns -1 when the blank slots have run
    // out. added and addedSlots must grow together, as the search in one reads the other.
    auto slotFor = [&](const SpritePattern& pattern, int& fresh) {
        for (int slot = 0; slot < bankSlots; ++slot)
            if (sameShownPattern(project.patterns[size_t(slot)], pattern, geometry))
                return slot;
        for (size_t i = 0; i < added.size(); ++i)
            if (sameShownPattern(added[i], pattern, geometry))
                return addedSlots[i];
        added.push_back(pattern);
        ++fresh;
        // The pattern is recorded even without a slot, so that the refusal can tell the full need.
        // With 12 new patterns and 10 blank slots, unplaced reaches 2.
        if (added.size() > blank.size()) {
            ++unplaced;
            addedSlots.push_back(-1);
            return -1;
        }
        // The first new pattern takes the first blank slot, the second the next, and so on.
        addedSlots.push_back(blank[added.size() - 1]);
        return addedSlots.back();
    };
    for (size_t f = 0; f < planned.size(); ++f) {
        SpriteGfx gfx;
        gfx.name = gfxName(base, frameNumbers[f], sheet);
        MadeGfx made;
        made.frame = frameNumbers[f];
        for (const CellPlanes& cell : planned[f].cells) {
            for (size_t p = 0; p < cell.patterns.size(); ++p) {
                const int slot = slotFor(cell.patterns[p], made.newPatterns);
                const int colour = p < cell.colours.size() ? cell.colours[p] : SpriteLayer::defaultColour;
                // A pattern without a slot gets index 0 for the moment; the refusal it causes
                // clears these layers before the plan is returned.
                gfx.layers.push_back({cell.layerX, cell.layerY, std::max(slot, 0), true, colour});
                if (slot >= 0)
                    usedSlot[size_t(slot)] = true;
            }
        }
        // unplaced does not go down, so framesPlaced stops at the last frame before the first one
        // that lacked a slot.
        if (unplaced == 0)
            framesPlaced = f + 1;
        made.layers = int(gfx.layers.size());
        plan.gfx.push_back(std::move(gfx));
        plan.made.push_back(made);
    }
    if (unplaced > 0)
        refusals.push_back({framesPlaced, "needs " + plural(int(added.size()), "new pattern", "new patterns") + ", "
                                              + std::to_string(blank.size()) + " blank in the bank of "
                                              + std::to_string(geometry.patternsPerBank()) + " (" + std::to_string(unplaced)
                                              + " too many)" + fittingFrames(frameNumbers, framesPlaced, sheet)});
    if (!refusals.empty()) {
        // A stable sort keeps refusals of the same frame in the order they were added: the frame's
        // own limits, then room for Sprite GFX, then patterns.
        std::stable_sort(refusals.begin(), refusals.end(),
                         [](const Refusal& a, const Refusal& b) { return a.firstFrame < b.firstFrame; });
        for (const Refusal& refusal : refusals)
            plan.reasons.push_back(refusal.text);
        if (!sheet)
            if (const std::string hint = stripSuggestion(picture.width, picture.height); !hint.empty())
                plan.reasons.push_back(hint);
        // A refused plan keeps its reasons and gives up what was built, so no half-made result is
        // left in it.
        plan.gfx.clear();
        plan.made.clear();
        plan.newPalette.reset();
        return plan;
    }

    // No pattern is without a slot at this point, so each entry of addedSlots is a real position
    // in the bank.
    for (size_t i = 0; i < added.size(); ++i)
        plan.newPatterns.emplace_back(addedSlots[i], added[i]);
    std::string mismatch;
    // Has to follow the filling of newPatterns, as the check lays them over the bank. One
    // differing pixel empties the plan.
    if (!composesToFrames(project, plan, grid, frames, frameNumbers, mismatch)) {
        plan.reasons.push_back("the import does not compose to the picture (" + mismatch + "); nothing was changed");
        plan.gfx.clear();
        plan.made.clear();
        plan.newPatterns.clear();
        plan.newPalette.reset();
        return plan;
    }
    // Counts distinct slots, reused and new alike, so a pattern shared by several layers counts
    // once.
    plan.patternsUsed = int(std::count(usedSlot.begin(), usedSlot.end(), true));
    // Does not go below zero, since a shortage of blank slots has already led to a refusal.
    plan.freePatternsLeft = int(blank.size() - added.size());
    plan.firstGfx = int(project.spritesGFX.size());
    // The new Sprite GFX go to the end of the list: with 10 in the project and 3 made, these
    // entries refer to 10, 11 and 12.
    for (size_t i = 0; i < plan.gfx.size(); ++i)
        plan.frames.push_back({plan.firstGfx + int(i), frameTicks});
    plan.ok = true;
    return plan;
}

// Appends the palette if the plan made one. The list must still have the length it had during
// planning, or plan.palette names another entry.
void addImportedPalette(std::vector<Palette>& palettes, const Plan& plan)
{
    if (plan.ok && plan.newPalette)
        palettes.push_back(*plan.newPalette);
}

void putImportedPatterns(std::vector<SpritePattern>& bank, const Plan& plan)
{
    if (!plan.ok)
        return;
    // A slot outside the bank it is given is skipped, so a shorter bank takes just the patterns
    // that have a place in it.
    for (const auto& [slot, pattern] : plan.newPatterns)
        if (slot >= 0 && size_t(slot) < bank.size())
            bank[size_t(slot)] = pattern;
}

// Appends in plan order. The entries of plan.frames count from plan.firstGfx, so the list must not
// have grown or shrunk since planning.
void addImportedGfx(std::vector<SpriteGfx>& list, const Plan& plan)
{
    if (!plan.ok)
        return;
    for (const SpriteGfx& gfx : plan.gfx)
        list.push_back(gfx);
}

// Puts a refused plan's reasons on separate lines and a good plan into one, such as "3 Sprite GFX,
// 24 layers, 20 patterns used (18 new), 40 blank patterns left".
std::string planSummary(const Plan& plan)
{
    if (!plan.ok) {
        std::string text;
        for (const std::string& reason : plan.reasons)
            text += (text.empty() ? "" : "\n") + reason;
        return text;
    }
    int layers = 0;
    for (const MadeGfx& made : plan.made)
        layers += made.layers;
    return plural(int(plan.gfx.size()), "Sprite GFX", "Sprite GFX") + ", " + plural(layers, "layer", "layers") + ", "
        + plural(plan.patternsUsed, "pattern", "patterns") + " used (" + std::to_string(plan.newPatterns.size())
        + " new), " + plural(plan.freePatternsLeft, "blank pattern", "blank patterns") + " left";
}

}  // namespace picture_import

namespace picture_import {

// Gives the plan as separate lines for display, the reasons when it is refused and the results and
// notes when it is ok. A maxLines of 0 sets no limit.
std::vector<std::string> planPreview(const Plan& plan, const Project& project, size_t maxLines)
{
    std::vector<std::string> lines;
    if (!plan.ok) {
        lines.push_back("Cannot import:");
        for (const std::string& reason : plan.reasons)
            lines.push_back("  " + reason);
    } else {
        int layers = 0;
        for (const MadeGfx& made : plan.made)
            layers += made.layers;
        // Relies on a plan marked ok having at least one Sprite GFX, which planImport ensures by
        // refusing when no frame has an opaque pixel.
        const std::string first = plan.gfx.front().name;
        const std::string names = plan.gfx.size() == 1
            ? "\"" + first + "\""
            : "\"" + first + "\" to \"" + plan.gfx.back().name + "\"";
        lines.push_back("Makes " + plural(int(plan.gfx.size()), "Sprite GFX", "Sprite GFX") + " " + names + ", "
                        + plural(layers, "layer", "layers"));
        lines.push_back("Patterns: " + std::to_string(plan.patternsUsed) + " used, "
                        + std::to_string(plan.newPatterns.size()) + " new, " + std::to_string(plan.freePatternsLeft)
                        + " blank left");
        if (plan.newPalette)
            lines.push_back("Palette: new palette " + std::to_string(plan.palette) + " \"" + plan.newPalette->name
                            + "\"");
        else if (plan.palette > 0 && size_t(plan.palette) < project.palettes.size())
            lines.push_back("Palette: " + std::to_string(plan.palette) + " \""
                            + project.palettes[size_t(plan.palette)].name + "\"");
        for (const std::string& note : plan.notes)
            lines.push_back(note);
    }
    // The last line allowed is given to the count of those left out: 12 lines with a limit of 10
    // keep 9 and end with "... and 3 more".
    if (maxLines > 0 && lines.size() > maxLines) {
        const size_t left = lines.size() - (maxLines - 1);
        lines.resize(maxLines - 1);
        lines.push_back("  ... and " + std::to_string(left) + " more");
    }
    return lines;
}

}  // namespace picture_import
