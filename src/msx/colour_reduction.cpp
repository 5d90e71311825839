/*
 * Picks at most a given number of palette words for a picture and repaints its opaque pixels with
 * them. reduce counts the distinct opaque colours; when their snapped forms exceed the limit, it
 * builds two candidate sets, one by k-means and one from the most used colours, and keeps the set
 * with the lower total error. mapPixels then recolours a copy, which reduce measures against the
 * untouched original. The helpers rely on the histogram's order, most used first, which decides
 * the first seed and which colours survive a limit. No state is kept between calls.
 */
#include "msx/colour_reduction.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <unordered_map>

namespace colour_reduction {

namespace {

// Caps the rounds of both refinement loops. refinedOnLevels needs it because words that keep
// moving at equal error trip neither of its own stop tests.
constexpr int maxRefinements = 64;

struct Weighted {
    std::array<int, 3> rgb{};
    int64_t count = 0;
};

bool opaque(const uint8_t* rgba) { return rgba[3] >= 128; }

// Index 0 to 7 of the closest channel level. The value may be a fractional mean, and the strict
// comparison gives a tie to the lower index.
int nearestLevel(double value)
{
    int best = 0;
    for (int level = 1; level < 8; ++level)
        if (std::abs(value - channelLevels[size_t(level)]) < std::abs(value - channelLevels[size_t(best)]))
            best = level;
    return best;
}

PaletteEntry snapped(double red, double green, double blue)
{
    return packPaletteEntry(nearestLevel(red), nearestLevel(green), nearestLevel(blue));
}

std::array<int, 3> levelsOf(PaletteEntry word)
{
    return {channelLevel(paletteRed(word)), channelLevel(paletteGreen(word)), channelLevel(paletteBlue(word))};
}

// At most 3 * 255 * 255 = 195075 for 8-bit channels, which leaves ample room in 64 bits for
// multiplying by a pixel count.
int64_t squaredDistance(const std::array<int, 3>& a, const std::array<int, 3>& b)
{
    int64_t total = 0;
    for (size_t c = 0; c < 3; ++c)
        total += int64_t(a[c] - b[c]) * (a[c] - b[c]);
    return total;
}

// Ties go to the earliest word, so the order of the list matters. `levels` must not be empty:
// callers index it with the result, which would be 0 even then.
size_t nearestWord(const std::array<int, 3>& rgb, const std::vector<std::array<int, 3>>& levels)
{
    size_t best = 0;
    int64_t bestDistance = std::numeric_limits<int64_t>::max();
    for (size_t w = 0; w < levels.size(); ++w) {
        const int64_t distance = squaredDistance(rgb, levels[w]);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = w;
        }
    }
    return best;
}

// Transparent pixels are left out, so they influence neither the choice of colours nor the error.
// Each distinct RGB appears once, which makes the sort below a total order although the map's own
// order is unspecified.
std::vector<Weighted> histogramOf(const Picture& picture)
{
    std::unordered_map<uint32_t, int64_t> counts;
    for (size_t i = 0; i + 3 < picture.rgba.size(); i += 4) {
        const uint8_t* rgba = &picture.rgba[i];
        if (opaque(rgba))
            ++counts[uint32_t(rgba[0]) << 16 | uint32_t(rgba[1]) << 8 | rgba[2]];
    }
    std::vector<Weighted> colours;
    colours.reserve(counts.size());
    for (const auto& [rgb, count] : counts)
        colours.push_back({{int(rgb >> 16), int((rgb >> 8) & 0xFF), int(rgb & 0xFF)}, count});
    // Most used first, then by value: the same picture always gives the same colours.
    std::sort(colours.begin(), colours.end(), [](const Weighted& a, const Weighted& b) {
        return a.count != b.count ? a.count > b.count : a.rgb < b.rgb;
    });
    return colours;
}

// The undithered cost of a set of words: each distinct colour is matched once and weighted by its
// pixels. `words` must hold at least one entry.
int64_t errorOf(const std::vector<Weighted>& colours, const std::vector<PaletteEntry>& words)
{
    std::vector<std::array<int, 3>> levels;
    for (PaletteEntry word : words)
        levels.push_back(levelsOf(word));
    int64_t total = 0;
    for (const Weighted& colour : colours)
        total += colour.count * squaredDistance(colour.rgb, levels[nearestWord(colour.rgb, levels)]);
    return total;
}

// Every colour taken to its nearest level per channel, the most used first.
std::vector<PaletteEntry> snappedColours(const std::vector<Weighted>& colours, size_t limit)
{
    std::vector<PaletteEntry> words;
    for (const Weighted& colour : colours) {
        const PaletteEntry word = snapped(colour.rgb[0], colour.rgb[1], colour.rgb[2]);
        if (std::find(words.begin(), words.end(), word) == words.end()) {
            // The limit is tested only when a new word turns up, so colours that snap to a word
            // already kept do not use up a place.
            if (words.size() == limit)
                break;
            words.push_back(word);
        }
    }
    return words;
}

// Seeds chosen greedily: the most used colour, then each time the colour
// that the seeds so far serve worst (count times squared distance).
std::vector<std::array<double, 3>> seedsOf(const std::vector<Weighted>& colours, size_t k)
{
    std::vector<std::array<double, 3>> seeds;
    // Squared distance from each colour to its closest seed so far. The maximum is only a starting
    // value: the first pass replaces it before it is multiplied by a count.
    std::vector<int64_t> nearest(colours.size(), std::numeric_limits<int64_t>::max());
    size_t next = 0;
    while (seeds.size() < k) {
        const auto& rgb = colours[next].rgb;
        seeds.push_back({double(rgb[0]), double(rgb[1]), double(rgb[2])});
        int64_t worst = -1;
        for (size_t i = 0; i < colours.size(); ++i) {
            nearest[i] = std::min(nearest[i], squaredDistance(colours[i].rgb, rgb));
            // With black used 10 times, (50,0,0) 5 times and (100,0,0) once, black is the first
            // seed; the costs are then 5 * 2500 = 12500 and 1 * 10000 = 10000, so (50,0,0) is
            // next.
            const int64_t cost = nearest[i] * colours[i].count;
            if (cost > worst) {
                worst = cost;
                next = i;
            }
        }
        // A worst cost of 0 means every colour is itself a seed, so fewer than k seeds are
        // returned rather than duplicates.
        if (worst <= 0)
            break;
    }
    return seeds;
}

// Lloyd's iterations with the centres held on the chip's levels: assign
// every colour to its nearest word, move each word to the snapped weighted
// mean of its colours, until nothing moves.
std::vector<PaletteEntry> refinedOnLevels(const std::vector<Weighted>& colours, std::vector<PaletteEntry> words)
{
    for (int round = 0; round < maxRefinements; ++round) {
        std::vector<std::array<int, 3>> levels;
        for (PaletteEntry word : words)
            levels.push_back(levelsOf(word));
        std::vector<std::array<double, 3>> sums(words.size(), {0.0, 0.0, 0.0});
        std::vector<int64_t> counts(words.size(), 0);
        for (const Weighted& colour : colours) {
            const size_t w = nearestWord(colour.rgb, levels);
            for (size_t c = 0; c < 3; ++c)
                sums[w][c] += double(colour.rgb[c]) * double(colour.count);
            counts[w] += colour.count;
        }
        std::vector<PaletteEntry> moved;
        for (size_t w = 0; w < words.size(); ++w) {
            // A word that attracted no colour stays where it is, which also avoids dividing by
            // zero.
            const PaletteEntry word = counts[w] == 0
                ? words[w]
                : snapped(sums[w][0] / double(counts[w]), sums[w][1] / double(counts[w]), sums[w][2] / double(counts[w]));
            // Two words that land on the same levels become one, so the list can shrink here but
            // never grows back.
            if (std::find(moved.begin(), moved.end(), word) == moved.end())
                moved.push_back(word);
        }
        if (moved == words)
            break;
        // Snapping a mean to the levels, or merging two words, can cost more than the move gained.
        // The previous words are then kept, so the result is never worse than the words passed in.
        if (errorOf(colours, moved) > errorOf(colours, words))
            break;
        words = std::move(moved);
    }
    return words;
}

// Clusters with unrestricted centres and snaps them only at the end, because small moves of a mean
// would be lost if it were rounded to the chip's levels every round. The snapped words then go
// through refinedOnLevels, since rounding changes which colours are nearest to which word.
std::vector<PaletteEntry> kMeansColours(const std::vector<Weighted>& colours, size_t k)
{
    std::vector<std::array<double, 3>> centres = seedsOf(colours, k);
    for (int round = 0; round < maxRefinements; ++round) {
        std::vector<std::array<double, 3>> sums(centres.size(), {0.0, 0.0, 0.0});
        std::vector<int64_t> counts(centres.size(), 0);
        for (const Weighted& colour : colours) {
            size_t best = 0;
            double bestDistance = std::numeric_limits<double>::max();
            for (size_t c = 0; c < centres.size(); ++c) {
                double distance = 0;
                for (size_t ch = 0; ch < 3; ++ch)
                    distance += (colour.rgb[ch] - centres[c][ch]) * (colour.rgb[ch] - centres[c][ch]);
                if (distance < bestDistance) {
                    bestDistance = distance;
                    best = c;
                }
            }
            for (size_t ch = 0; ch < 3; ++ch)
                sums[best][ch] += double(colour.rgb[ch]) * double(colour.count);
            counts[best] += colour.count;
        }
        bool moved = false;
        for (size_t c = 0; c < centres.size(); ++c) {
            // An empty centre keeps its position and may still gain colours in a later round as
            // the others move.
            if (counts[c] == 0)
                continue;
            for (size_t ch = 0; ch < 3; ++ch) {
                const double mean = sums[c][ch] / double(counts[c]);
                // The shift has to be measured before the centre is overwritten on the next line.
                // Shifts of up to 0.01 on every channel count as settled.
                moved = moved || std::abs(mean - centres[c][ch]) > 0.01;
                centres[c][ch] = mean;
            }
        }
        if (!moved)
            break;
    }
    std::vector<PaletteEntry> words;
    for (const auto& centre : centres) {
        const PaletteEntry word = snapped(centre[0], centre[1], centre[2]);
        // Distinct centres can snap to one word, so the result may hold fewer than k.
        if (std::find(words.begin(), words.end(), word) == words.end())
            words.push_back(word);
    }
    return refinedOnLevels(colours, std::move(words));
}

struct Mapped {
    Picture picture;
    std::vector<int64_t> uses;  // pixels per word
};

// Recolours a copy of the source and counts the pixels given to each word. Alpha is never written,
// so the same pixels are opaque before and after.
Mapped mapPixels(const Picture& source, const std::vector<PaletteEntry>& words, bool dither)
{
    std::vector<std::array<int, 3>> levels;
    for (PaletteEntry word : words)
        levels.push_back(levelsOf(word));
    Mapped mapped{source, std::vector<int64_t>(words.size(), 0)};
    const size_t width = size_t(source.width);
    // Error carried to the pixels right and below (this row and the next).
    std::vector<std::array<double, 3>> here(width + 2, {0, 0, 0});
    // Pixel x has its error at index x + 1. The spare cell at each end takes what spills past the
    // row, so x = 0 can write down-left and x = width - 1 can write right without a bounds test.
    std::vector<std::array<double, 3>> below(width + 2, {0, 0, 0});
    for (int y = 0; y < source.height; ++y) {
        for (int x = 0; x < source.width; ++x) {
            uint8_t* rgba = &mapped.picture.rgba[(size_t(y) * width + size_t(x)) * 4];
            // A transparent pixel keeps its colour, and error carried to it is dropped rather than
            // passed on.
            if (!opaque(rgba))
                continue;
            std::array<int, 3> wanted{};
            // Clamping keeps the wanted colour within a displayable range, and the error below is
            // taken from the clamped value, so the part cut off is not carried further.
            for (size_t c = 0; c < 3; ++c)
                wanted[c] = dither ? std::clamp(int(std::lround(rgba[c] + here[size_t(x) + 1][c])), 0, 255) : rgba[c];
            const size_t w = nearestWord(wanted, levels);
            ++mapped.uses[w];
            if (dither) {
                for (size_t c = 0; c < 3; ++c) {
                    // An error of 16 sends 7 to the right, 3 down-left, 5 down and 1 down-right,
                    // which adds up to the whole error.
                    const double error = double(wanted[c] - levels[w][c]);
                    here[size_t(x) + 2][c] += error * 7.0 / 16.0;
                    below[size_t(x)][c] += error * 3.0 / 16.0;
                    below[size_t(x) + 1][c] += error * 5.0 / 16.0;
                    below[size_t(x) + 2][c] += error * 1.0 / 16.0;
                }
            }
            for (size_t c = 0; c < 3; ++c)
                rgba[c] = uint8_t(levels[w][c]);
        }
        // The error gathered for the next row becomes the current one. The swapped-in buffer still
        // holds this row's used error and must be zeroed before it collects more.
        std::swap(here, below);
        std::fill(below.begin(), below.end(), std::array<double, 3>{0, 0, 0});
    }
    return mapped;
}

}  // namespace

uint32_t displayedRgb(PaletteEntry word)
{
    const std::array<int, 3> levels = levelsOf(word);
    return uint32_t(levels[0]) << 16 | uint32_t(levels[1]) << 8 | uint32_t(levels[2]);
}

int64_t nearestColourError(const Picture& picture, const std::vector<PaletteEntry>& words)
{
    // errorOf would index an empty list of levels, so no words is answered with 0 here.
    if (words.empty())
        return 0;
    return errorOf(histogramOf(picture), words);
}

Reduction reduce(const Picture& picture, int maxColours, bool dither)
{
    Reduction reduction;
    reduction.picture = picture;
    const std::vector<Weighted> colours = histogramOf(picture);
    // The picture was copied above, so this returns it unchanged, with no words and zero totals.
    if (colours.empty() || maxColours < 1)
        return reduction;
    const size_t k = size_t(maxColours);
    // Without a limit this gives every distinct snapped colour. If they fit in k, no clustering is
    // needed and each colour simply goes to its nearest level.
    std::vector<PaletteEntry> words = snappedColours(colours, std::numeric_limits<size_t>::max());
    if (words.size() > k) {
        // The clustering, unless keeping the most used colours happens to do better.
        std::vector<PaletteEntry> clustered = kMeansColours(colours, k);
        std::vector<PaletteEntry> frequent = refinedOnLevels(colours, snappedColours(colours, k));
        // Both candidates are compared without dithering, even when `dither` is set; a tie goes to
        // the clustering.
        words = errorOf(colours, clustered) <= errorOf(colours, frequent) ? std::move(clustered) : std::move(frequent);
    }

    Mapped mapped = mapPixels(picture, words, dither);
    std::vector<size_t> order(words.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Ordered by the pixels actually painted, which dithering can make differ from the histogram's
    // counts. Words left with no pixels are then dropped, so fewer than maxColours can be
    // returned.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return mapped.uses[a] > mapped.uses[b]; });
    for (size_t i : order)
        if (mapped.uses[i] > 0)
            reduction.words.push_back(words[i]);
    reduction.picture = std::move(mapped.picture);

    // Measured on the final pixels, so with dithering the squared error includes the diffused
    // noise and can exceed what nearestColourError gives for the same words.
    for (size_t i = 0; i + 3 < picture.rgba.size(); i += 4) {
        const uint8_t* before = &picture.rgba[i];
        if (!opaque(before))
            continue;
        const uint8_t* after = &reduction.picture.rgba[i];
        bool changed = false;
        for (size_t c = 0; c < 3; ++c) {
            const int delta = std::abs(int(after[c]) - int(before[c]));
            changed = changed || delta != 0;
            reduction.largestChannelChange = std::max(reduction.largestChannelChange, delta);
            reduction.squaredError += int64_t(delta) * delta;
        }
        reduction.changedPixels += changed ? 1 : 0;
    }
    return reduction;
}

}  // namespace colour_reduction
