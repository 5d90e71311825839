// How few sprite planes one line of a cell needs to show a set of
// colour codes on the V9938, and how to build it.
//
// The planes of a line form groups: a group starts at a plane whose CC bit is
// clear and takes in the CC=1 planes that follow it. A pixel set in some
// planes of one group (and in no plane of an earlier group) shows the OR of
// those planes' colours. So a group of planes coloured a and b shows a, b and
// a|b, and any set of codes 1-15 fits in four planes (1, 2, 4 and 8 in one
// group).
#pragma once

#include <array>
#include <cstdint>

namespace line_planes {

// Bit c set: colour code c is shown on the line (bit 0 is ignored: code 0 is
// transparent on the chip).
using CodeSet = uint16_t;

inline constexpr int maxPlanesPerLine = 4;

struct LinePlan {
    int planes = 0;                                   // 0 for an empty set
    std::array<uint8_t, maxPlanesPerLine> colour{};   // line colour of plane p
    std::array<bool, maxPlanesPerLine> orBit{};       // CC bit of plane p; plane 0's is clear
    std::array<uint8_t, 16> planesFor{};              // code c: bit p set when its pixels go in plane p
};

// The plan with the fewest planes for `codes`; among those, the one with the
// fewest CC=1 planes. The same set always gets the same plan.
const LinePlan& planFor(CodeSet codes);

inline int planeCount(CodeSet codes) { return planFor(codes).planes; }

}  // namespace line_planes
