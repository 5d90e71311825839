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

std::vector<FormatFile> binFiles(const KindData& data, const std::string& title, const Names& names);

// Why the offsets of `data` do not fit 16 bits, or empty when they do.
std::string binOffsetProblem(const KindData& data, const Names& names);

}  // namespace exporter
