// The "bin" format: raw files ready for VRAM and for LDIRVM/BLOAD-style
// loaders, one per group of data (palettes.bin, sprite_patterns.bin,
// sprite_colors.bin, sprite_gfx.bin). Where the data has an address table,
// the file starts with a little-endian 16-bit offset from the start of the
// file per block.
#pragma once

#include <string>
#include <vector>

#include "export/export_data.h"

namespace exporter {

// What the bin files may carry for MSX-DOS and BASIC: the 7-byte BLOAD
// header (FE, start, end, execute address, little-endian; end is the last
// byte's address) for BLOAD "FILE",S into VRAM, and 8.3 names.
struct BinOptions {
    bool bload = false;
    bool dosNames = false;
    // Where each file loads, by its name without prefix and extension.
    struct Place {
        const char* file;     // "sprite_patterns"
        const char* dosName;  // "SPRPAT.BIN"
        int address;          // in VRAM: SCREEN 5's tables, page 1 for the Sprite GFX and animations
    };
    std::vector<Place> places = {{"palettes", "PALETTES.BIN", 0x7680},    {"sprite_patterns", "SPRPAT.BIN", 0x7800},
                                 {"sprite_colors", "SPRCOL.BIN", 0x7400}, {"sprite_gfx", "SPRGFX.BIN", 0x8000},
                                 {"sprite_anims", "SPRANIM.BIN", 0x9000}};
    bool any() const { return bload || dosNames; }
};

// The bin files of one kind, named and headed as `options` say, or why not:
// a file that is empty or would end past address FFFF.
std::string applyBinOptions(std::vector<FormatFile>& files, const KindData& data, const Names& names,
                            const BinOptions& options);

std::vector<FormatFile> binFiles(const KindData& data, const std::string& title, const Names& names);

// Why the offsets of `data` do not fit 16 bits, or empty when they do.
std::string binOffsetProblem(const KindData& data, const Names& names);

}  // namespace exporter
