// Capture: the sprites a running machine shows, read from its tables, as
// project data of the machine's own kind (sprite mode, size, magnified): the
// patterns, one Sprite GFX whose layers are the planes in front of the
// attribute table's end mark (each plane one layer at its place, in plane
// order, so the exact composition in a project of that kind is what the
// machine shows), and the palette. The bank keeps the machine's numbering
// (16x16: plane pattern P is pattern P / 4; 8x8: pattern P), so a push of the
// captured patterns writes them back where the game reads them; in sprite
// mode 2 planes that share a pattern with different colour lines get a copy
// each, in slots no plane uses. In sprite mode 1 each plane's colour is its
// layer's and the patterns have no colours.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "emulator/vdp_state.h"
#include "project/project.h"

class Document;

namespace openmsx_link {

class Connection;

struct CaptureTables {
    VdpState state;
    std::vector<uint8_t> patterns;    // 2048 bytes from the pattern table base
    std::vector<uint8_t> attributes;  // 128 bytes
    std::vector<uint8_t> colours;     // 512 bytes in sprite mode 2, else empty
    std::vector<PaletteEntry> palette;  // 16 entries, empty on a TMS9918
};

struct Capture {
    SpriteKind kind;             // the machine's
    std::vector<SpritePattern> patterns;  // a whole bank of that kind
    SpriteGfx gfx;
    Palette palette;             // entries empty when the machine has none
    // Where the composition's origin lies on the screen: sprite-space (X, Y)
    // is screen pixel (X + screenX, Y + screenY).
    int screenX = 0;
    int screenY = 0;
    int planes = 0;
    int distinctPatterns = 0;    // the patterns the layers show
    std::string note;            // "28 planes, 41 patterns, SCREEN 5"
    std::string error;           // why there is nothing, else empty
};

// The capture of tables already read (pure).
Capture captureFrom(const CaptureTables& tables);

// Reads the tables from a connected machine; `error` says why not.
CaptureTables readCaptureTables(Connection& connection, std::string& error);

// Puts a capture into the document as one step "Capture Sprites" when the
// project is of the capture's kind (no conversion between kinds): the
// patterns into blank slots of the bank, the Sprite GFX (its layers pointing
// at those slots) after the others, and the palette after the others.
// Returns "" when done, else why not (nothing changed).
std::string addCapture(Document& document, const Capture& capture);

}  // namespace openmsx_link
