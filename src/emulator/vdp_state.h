// What the VDP registers of a machine say about its sprites: the screen
// mode, the sprite mode, size and magnification, and where the three sprite
// tables lie in VRAM. Pure rules (unit-tested for every mode), then the
// reading of a connected openMSX.
//
//   screen mode   M1, M2 (R#1 bits 4, 3) and M3, M4, M5 (R#0 bits 1, 2, 3)
//   size, mag     R#1 bit 1 (16x16), bit 0 (magnified)
//   patterns      R#6: A16-A11 (TMS9918: A13-A11), 2 KB
//   attributes    R#11 A16-A15 and R#5 A14-A7 (TMS9918: A13-A7), 128 bytes;
//                 in sprite mode 2 the table is at A9 = 1 with A8 and A7
//                 cleared (R#5 bits 2 to 0 are 111 by the book; bit 2 must be
//                 set, or the attributes would share the colours' bytes)
//   colours       sprite mode 2 only: 512 bytes below the attribute table
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "project/project.h"

namespace openmsx_link {

class Connection;

struct VdpState {
    std::array<uint8_t, 64> registers{};
    int vramSize = 0;          // bytes: 16384 on a TMS9918, up to 131072 on a V9938
    int screen = -1;           // the BASIC SCREEN number, -1 when not a known mode
    std::string modeName;      // "GRAPHIC 4"
    int spriteMode = 0;        // 0: the mode shows no sprites
    bool large = false;        // 16x16
    bool magnified = false;
    bool spritesOff = false;   // R#8 bit 1 (V9938): hidden, the tables still hold
    int patternBase = -1;
    int attributeBase = -1;
    int colourBase = -1;       // sprite mode 2 only
    std::string refusal;       // why the sprites can't be used, else empty

    bool usable() const { return refusal.empty(); }
    int patternBytes() const { return large ? 32 : 8; }
    // The attribute Y that ends the plane list: 216 in mode 2, 208 in mode 1.
    int endMark() const { return spriteMode == 2 ? 216 : 208; }
};

// The state the registers give on a machine with `vramSize` bytes of VRAM.
VdpState vdpStateOf(const std::array<uint8_t, 64>& registers, int vramSize);

// "SCREEN 5, sprite mode 2, 16x16" (", magnified", ", sprites off"), or the
// refusal.
std::string describe(const VdpState& state);

// Reads the registers and VRAM size from a connected openMSX. `error` says
// why when nothing could be read (the state is then empty).
VdpState readVdpState(Connection& connection, std::string& error);

// The 16 colours of the machine's palette (getcolor), or empty with `error`
// when the machine has none (a TMS9918).
std::vector<PaletteEntry> readPalette(Connection& connection, std::string& error);

// Bytes of VRAM, or empty with `error`.
std::vector<uint8_t> readVram(Connection& connection, int address, int size, std::string& error);

}  // namespace openmsx_link
