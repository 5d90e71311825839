// The "asm" format: Z80 source for pasmo, z80asm and sjasm ("db $2F") of
// palettes, the sprite pattern bank with its colour table, the composite
// sprites and the animations, which assemble into the bytes the V9938 takes.
#pragma once

#include <string>
#include <vector>

#include "export/export_files.h"
#include "export/z80_source.h"

namespace exporter {

// The file names without a prefix.
inline constexpr const char* palettesFileName = "palettes.asm";
inline constexpr const char* patternsFileName = "sprite_patterns.asm";
inline constexpr const char* gfxFileName = "sprite_gfx.asm";
inline constexpr const char* animsFileName = "sprite_anims.asm";

const Z80Syntax& asmSyntax();
std::vector<FormatFile> asmFiles(const KindData& data, const std::string& title, const Names& names);

// The palettes, pattern bank and Sprite GFX files of one data set (the
// animations have none here), without a prefix, with their paths inside
// `directory`.
std::vector<OutputFile> filesFor(const ExportInput& input, DataSet set, const std::string& directory);

}  // namespace exporter
