/*
 * Makes a 16-entry palette from a picture and chooses the code of each colour so that the cells
 * need few layers. makePalette takes pixels to the chip's levels, numbers the colours in order of
 * appearance and cuts the frames into cells. numberColours then looks for the cheapest numbering,
 * and makePalette rewrites the grid from colour numbers to codes. The search works on a CostModel
 * built once from the cells, because it may cost thousands of numberings. It tries all of them
 * when the colours are few, else descends from several starts, and stops early at a lower bound.
 */
#include "msx/palette_maker.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <numeric>

#include "msx/line_planes.h"

namespace palette_maker {

using picture_import::Cell;

namespace {

constexpr int maxTriedNumberings = 40000;
constexpr int searchStarts = 24;

// A tie goes to the lower level because the comparison is strict: 18 is equally far from 0 and 36
// and gives level 0.
int nearestLevel(int value)
{
    int best = 0;
    for (int level = 1; level < 8; ++level)
        if (std::abs(value - int(channelLevels[size_t(level)])) < std::abs(value - int(channelLevels[size_t(best)])))
            best = level;
    return best;
}

// The cells' line sets, each distinct set once, for a fast cost.
struct CostModel {
    struct CellRef {
        std::vector<int> sets;  // indices into `sets` of the lines with two colours or more
        bool anyColour = false;
        int row = 0;            // index into the frame's rows
    };
    // Bit n stands for colour number n, counted from 0, so bit 0 is a real colour here, unlike in
    // a CodeSet.
    std::vector<uint16_t> sets;
    std::vector<std::vector<CellRef>> frames;
    std::vector<int> rowsPerFrame;
};

CostModel modelOf(const std::vector<std::vector<Cell>>& cells)
{
    CostModel model;
    std::map<uint16_t, int> index;
    for (const std::vector<Cell>& frame : cells) {
        std::vector<CostModel::CellRef> refs;
        std::map<int, int> rows;
        for (const Cell& cell : frame) {
            CostModel::CellRef ref;
            // Cells with the same y share a row index, handed out in order of appearance: y of 0,
            // 16, 0 gives rows 0, 1, 0. The size is read before the insertion, so the first row is
            // 0.
            ref.row = rows.emplace(cell.y, int(rows.size())).first->second;
            for (uint16_t set : cell.lineSets) {
                ref.anyColour = ref.anyColour || set != 0;
                // A line of one colour takes one plane under any numbering, and anyColour already
                // accounts for it.
                if (std::popcount(unsigned(set)) < 2)
                    continue;
                const auto [at, added] = index.emplace(set, int(model.sets.size()));
                if (added)
                    model.sets.push_back(set);
                if (std::find(ref.sets.begin(), ref.sets.end(), at->second) == ref.sets.end())
                    ref.sets.push_back(at->second);
            }
            refs.push_back(std::move(ref));
        }
        model.frames.push_back(std::move(refs));
        model.rowsPerFrame.push_back(int(rows.size()));
    }
    return model;
}

// Colours 0 and 2 with numbering[0] = 1 and numbering[2] = 4 give bits 1 and 4, or 0x12. Two
// colours with the same code would merge into one bit and make the set look cheaper than it is, so
// codes must be distinct.
uint16_t mapped(uint16_t set, const Numbering& numbering)
{
    uint16_t codes = 0;
    for (int colour = 0; colour < maxColours; ++colour)
        if (set & (1 << colour))
            codes = uint16_t(codes | (1 << numbering[size_t(colour)]));
    return codes;
}

// `planes` and `rows` are scratch space that the caller keeps, so repeated calls need not
// allocate. Each distinct set is looked up once, however many cells contain it.
Cost costOf(const CostModel& model, const Numbering& numbering, std::vector<int>& planes, std::vector<int>& rows)
{
    planes.resize(model.sets.size());
    for (size_t i = 0; i < model.sets.size(); ++i)
        planes[i] = line_planes::planeCount(mapped(model.sets[i], numbering));
    Cost cost;
    for (size_t f = 0; f < model.frames.size(); ++f) {
        rows.assign(size_t(model.rowsPerFrame[f]), 0);
        int layers = 0;
        for (const CostModel::CellRef& cell : model.frames[f]) {
            // A layer spans the whole cell, so the cell needs as many as its most demanding line.
            int most = cell.anyColour ? 1 : 0;
            for (int set : cell.sets)
                most = std::max(most, planes[size_t(set)]);
            layers += most;
            rows[size_t(cell.row)] += most;
        }
        // The excess is summed and not just flagged, so the search can tell a near miss from a bad
        // one: 10 planes on a row with a limit of 8 add 2.
        for (int onRow : rows)
            cost.overLimits += std::max(0, onRow - spriteGeometry.planesPerLine);
        cost.overLimits += std::max(0, layers - spriteGeometry.layersPerGfx());
        cost.layers += layers;
    }
    return cost;
}

// No numbering does better: each cell needs at least the planes that tell its
// most colourful line's colours apart.
int lowestLayers(const CostModel& model)
{
    int layers = 0;
    for (const auto& frame : model.frames) {
        for (const CostModel::CellRef& cell : frame) {
            int most = cell.anyColour ? 1 : 0;
            // p planes can show at most 2^p - 1 different codes, so 3 colours need at least 2
            // planes and 4 colours at least 3, which is the bit width of the count.
            for (int set : cell.sets)
                most = std::max(most, int(std::bit_width(unsigned(std::popcount(unsigned(model.sets[size_t(set)]))))));
            layers += most;
        }
    }
    return layers;
}

struct Search {
    const CostModel& model;
    int colours;
    std::vector<int> planes;
    std::vector<int> rows;
    Numbering best{};
    // Higher than a real picture's cost, so the first numbering considered replaces it.
    Cost bestCost{1 << 30, 1 << 30};
    // The cost at which searching on is pointless. It may be out of reach, and then the search
    // simply runs to its end.
    Cost floor;

    Cost cost(const Numbering& numbering) { return costOf(model, numbering, planes, rows); }

    void consider(const Numbering& numbering)
    {
        const Cost c = cost(numbering);
        // Of equally cheap numberings the first one found stays, which keeps the result
        // repeatable.
        if (c < bestCost) {
            bestCost = c;
            best = numbering;
        }
    }
    bool done() const { return bestCost == floor; }

    void everyNumbering(Numbering& numbering, int colour, uint16_t taken)
    {
        if (done())
            return;
        if (colour == colours) {
            consider(numbering);
            return;
        }
        // `taken` has a bit for each code given to an earlier colour, so no code is used twice.
        // `numbering` is filled in place, and a deeper call overwrites whatever an earlier branch
        // left.
        for (int code = 1; code < 16; ++code) {
            if (taken & (1 << code))
                continue;
            numbering[size_t(colour)] = code;
            everyNumbering(numbering, colour + 1, uint16_t(taken | (1 << code)));
        }
    }

    // First-improvement descent over moves of one colour to another code
    // (swapping with the colour that holds it).
    void descend(Numbering numbering)
    {
        Cost current = cost(numbering);
        bool improved = true;
        while (improved && !(current == floor)) {
            improved = false;
            for (int colour = 0; colour < colours; ++colour) {
                for (int code = 1; code < 16; ++code) {
                    // Read anew for each code, since an accepted move has changed it.
                    const int old = numbering[size_t(colour)];
                    if (code == old)
                        continue;
                    int holder = -1;
                    for (int other = 0; other < colours; ++other)
                        if (numbering[size_t(other)] == code)
                            holder = other;
                    // Trading codes with the holder keeps them distinct. A move that does not
                    // lower the cost is undone for both colours; as accepted moves strictly lower
                    // it, the descent must end.
                    numbering[size_t(colour)] = code;
                    if (holder >= 0)
                        numbering[size_t(holder)] = old;
                    const Cost c = cost(numbering);
                    if (c < current) {
                        current = c;
                        improved = true;
                    } else {
                        numbering[size_t(colour)] = old;
                        if (holder >= 0)
                            numbering[size_t(holder)] = code;
                    }
                }
            }
        }
        if (current < bestCost) {
            bestCost = current;
            best = numbering;
        }
    }
};

}  // namespace

// Builds the model on each call, so it suits costing a single numbering.
Cost numberingCost(const std::vector<std::vector<Cell>>& cells, const Numbering& numbering)
{
    std::vector<int> planes;
    std::vector<int> rows;
    return costOf(modelOf(cells), numbering, planes, rows);
}

// Only the first colourCount entries of the result are sure to be distinct; later ones can repeat
// a code in use.
Numbering numberColours(const std::vector<std::vector<Cell>>& cells, int colourCount)
{
    const CostModel model = modelOf(cells);
    Search search{model, std::clamp(colourCount, 0, maxColours), {}, {}, {}, {1 << 30, 1 << 30}, {0, 0}};
    search.floor = {0, lowestLayers(model)};
    Numbering numbering{};
    for (int colour = 0; colour < maxColours; ++colour)
        numbering[size_t(colour)] = colour + 1;
    // The plain order 1, 2, 3 and so on is tried first; if it already meets the floor, neither
    // search does any work.
    search.consider(numbering);

    // Four colours have 15 * 14 * 13 * 12 = 32760 numberings and are all tried; five have 360360,
    // which is over the limit. Fifteen colours give 15!, about 1.3 * 10^12, too large for a 32-bit
    // int.
    long long numberings = 1;
    for (int i = 0; i < search.colours; ++i)
        numberings *= 15 - i;
    if (numberings <= maxTriedNumberings) {
        search.everyNumbering(numbering, 0, 0);
        return search.best;
    }
    uint32_t random = 0x2545F491u;  // fixed: the same picture gets the same palette
    for (int start = 0; start < searchStarts && !search.done(); ++start) {
        std::array<int, 15> codes{};
        std::iota(codes.begin(), codes.end(), 1);
        // The first start keeps the codes in order; the others shuffle them. `random` carries on
        // from one start to the next, so they do not repeat the same shuffle.
        if (start > 0) {
            for (int i = 14; i > 0; --i) {
                random = random * 1664525u + 1013904223u;
                // The low bits of such a generator repeat after a short period, so they are
                // shifted out before the remainder is taken.
                std::swap(codes[size_t(i)], codes[size_t((random >> 8) % uint32_t(i + 1))]);
            }
        }
        for (int colour = 0; colour < maxColours; ++colour)
            numbering[size_t(colour)] = codes[size_t(colour)];
        search.descend(numbering);
    }
    return search.best;
}

MadePalette makePalette(const Picture& picture, const std::vector<picture_import::Frame>& frames, bool approximate,
                        const std::string& name, int tolerance, const SpriteGeometry& geometry)
{
    MadePalette made;
    picture_import::CodeGrid& grid = made.grid;
    grid.width = picture.width;
    grid.height = picture.height;
    grid.codes.assign(size_t(picture.width) * size_t(picture.height), -1);

    std::map<PaletteEntry, int> colourOf;  // word, colour number in order of appearance
    std::vector<PaletteEntry> words;
    // For each 0xRRGGBB colour off the levels, the index of its first pixel and its number of
    // pixels.
    std::map<uint32_t, std::pair<int, int>> offLevels;
    for (int index = 0; index < picture.width * picture.height; ++index) {
        const uint8_t* rgba = &picture.rgba[size_t(index) * 4];
        if (rgba[3] < 128)
            continue;
        const PaletteEntry word = packPaletteEntry(nearestLevel(rgba[0]), nearestLevel(rgba[1]), nearestLevel(rgba[2]));
        if (!picture_import::matchesWord(rgba, word, tolerance)) {
            if (!approximate) {
                const uint32_t rgb = uint32_t(rgba[0]) << 16 | uint32_t(rgba[1]) << 8 | rgba[2];
                // A colour seen before keeps its first index; a new one starts at 0 and is raised
                // to 1 just below.
                auto [entry, added] = offLevels.try_emplace(rgb, index, 0);
                (void)added;
                ++entry->second.second;
                continue;
            }
            ++made.movedPixels;
        }
        // Different picture colours that land on the same word share one colour number.
        const auto [at, added] = colourOf.emplace(word, int(words.size()));
        if (added)
            words.push_back(word);
        grid.codes[size_t(index)] = at->second;
    }
    if (!offLevels.empty()) {
        int listed = 0;
        int pixels = 0;
        for (const auto& [rgb, where] : offLevels) {
            pixels += where.second;
            // `listed` counts every colour though only eight are described: 11 colours give eight
            // reasons and "and 3 more colours".
            if (listed++ < 8) {
                made.reasons.push_back("colour " + picture_import::rgbText(&picture.rgba[size_t(where.first) * 4])
                                       + " at (" + std::to_string(where.first % picture.width)
                                       + ", " + std::to_string(where.first / picture.width) + "), "
                                       + std::to_string(where.second) + (where.second == 1 ? " pixel" : " pixels")
                                       + ": not within " + std::to_string(tolerance)
                                       + " of the V9938's levels (0, 36, 72, 109, 145, 182, 218, 255)");
            }
            (void)rgb;
        }
        if (listed > 8)
            made.reasons.push_back("and " + std::to_string(listed - 8) + " more colours");
        made.reasons.push_back(std::to_string(pixels) + (pixels == 1 ? " pixel is" : " pixels are")
                               + " off the levels; the approximate option takes each to the nearest level");
        return made;
    }
    if (words.empty()) {
        made.reasons.push_back("the picture has no opaque pixel");
        return made;
    }
    if (int(words.size()) > maxColours) {
        made.reasons.push_back("the picture has " + std::to_string(words.size())
                               + " colours in the V9938's levels; a new palette holds 15 besides the transparent "
                                 "colour 0");
        return made;
    }

    // The cells are cut while the grid still holds colour numbers, which is what numberColours
    // expects, so the rewrite to codes must come after it.
    std::vector<std::vector<Cell>> cells;
    for (const picture_import::Frame& frame : frames)
        cells.push_back(picture_import::cutCells(grid, frame, geometry));
    const Numbering numbering = numberColours(cells, int(words.size()));

    made.palette.name = name;
    // Codes without a colour stay black, as does entry 0, since the numbering gives out only 1 to
    // 15.
    made.palette.entries.assign(16, packPaletteEntry(0, 0, 0));
    for (size_t colour = 0; colour < words.size(); ++colour)
        made.palette.entries[size_t(numbering[colour])] = words[colour];
    // With numbering[0] = 4, pixels of colour number 0 become code 4, while -1 stays transparent.
    for (int& value : grid.codes)
        if (value >= 0)
            value = numbering[size_t(value)];
    made.ok = true;
    return made;
}

}  // namespace palette_maker
