// The V9938's OR mixing of sprite colour codes, as the "OR Colors Table"
// window lists it: the full 16 x 16 table and the 55 two-colour entries.
#pragma once

#include <array>
#include <cstdint>

#include "project/project.h"

namespace or_colours {

inline constexpr int codeCount = 16;
inline constexpr int twoColourEntryCount = 55;

constexpr int orCode(int a, int b) { return (a | b) & 0xF; }

using FullTable = std::array<std::array<int, codeCount>, codeCount>;
// Row r, column c holds r OR c.
FullTable fullTable();

// One entry of the "2 Colors" tab: the pair (first, second) of distinct codes
// whose OR is a third code. `shown` holds the three codes in the order they
// are drawn, as the equation A | B = Z: the two codes (the brighter first on
// request), then always their OR.
struct TwoColourEntry {
    int first = 0;
    int second = 0;
    std::array<int, 3> shown{};
    bool operator==(const TwoColourEntry&) const = default;
};

using TwoColourList = std::array<TwoColourEntry, twoColourEntryCount>;
using Luminosities = std::array<float, codeCount>;

// The first codes that have entries, in the order of the tab's cells.
inline constexpr std::array<int, 11> firstCodes = {1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 13};

// All entries, grouped by first code in the order of `firstCodes`, each group
// by ascending second code. With `luminosity` given, each entry's two codes
// are put brighter first (equal luminosities keep their order); the OR stays last.
TwoColourList twoColourEntries(const Luminosities* luminosity = nullptr);

// BT.601 luma of a palette word's display colour, 0 to 1.
float luminosity(PaletteEntry word);
// Luminosity of every code in `palette`; a code the palette does not hold
// (only a hand-edited file lacks entries) counts as black.
Luminosities paletteLuminosities(const Palette& palette);

}  // namespace or_colours
