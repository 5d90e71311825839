// ZX0 compression of exported data: a step between the walk over the data
// and the format writers (sources), or after the bin writer (files).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "export/export_data.h"

namespace exporter {

enum class Compression { None, Zx0 };

// The --compress names: "none" and "zx0".
const char* compressionName(Compression compression);
std::optional<Compression> compressionNamed(std::string_view name);

// The data as the source formats write it compressed: each labelled group
// (the palettes, the pattern and colour tables) becomes one ZX0 block under
// the group's label, each block reached through the address table (a Sprite
// GFX, an animation) one ZX0 block under its own labels; <LABEL>_SIZE holds
// the size of each unpacked. Empty data is one byte 0 with a size of 0 (C
// has no empty arrays). A size constant that a project name already gives
// as an index constant sets `problem`.
KindData compressedData(const KindData& data);

// The bin files compressed whole: each becomes NAME.zx0 (NAME.ZX0 for an
// upper-case name): its unpacked size as a little-endian 16-bit word, then
// the ZX0 stream, which unpacks to the bin file. Why not, when a file is
// larger than the word holds, else empty.
std::string compressBinFiles(std::vector<FormatFile>& files);

// The name a bin file has compressed: the extension bin becomes zx0.
std::string compressedBinName(const std::string& name);

}  // namespace exporter
