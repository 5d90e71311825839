// The "c" format: a header and a source per kind of data, C99 that SDCC
// compiles for the Z80 and host compilers compile alike. Arrays of fixed
// rows (palettes[PALETTE_COUNT][32]) where every block has the same size,
// one array per block otherwise (sprite_gfx_1 ...), with a table of
// pointers where the data has an address table.
#pragma once

#include <string>
#include <vector>

#include "export/export_data.h"

namespace exporter {

// Project text as it may stand inside a /* */ comment: commentText, with
// the character pairs that would end, open or nest a comment (or form a
// trigraph) taken apart by a space.
std::string cCommentText(const std::string& text);

// The header (first) and the source.
std::vector<FormatFile> cFiles(const KindData& data, const std::string& title, const Names& names);

}  // namespace exporter
