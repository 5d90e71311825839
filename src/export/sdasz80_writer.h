// The "sdasz80" format: SDCC's assembler (".db 0x2F", "_label::"). Every
// label is a global under the name C code sees without the leading
// underscore, so `extern const unsigned char palettes[][32];` links to it;
// the counts are local constants.
#pragma once

#include <string>
#include <vector>

#include "export/z80_source.h"

namespace exporter {

const Z80Syntax& sdasz80Syntax();
std::vector<FormatFile> sdasz80Files(const KindData& data, const std::string& title, const Names& names);

}  // namespace exporter
