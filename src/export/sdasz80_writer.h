// The "sdasz80" format: SDCC's assembler (".db 0x2F", "_label::"). Every
// label is a global under the name C code sees without the leading
// underscore, so `extern const unsigned char palettes[][32];` links to it,
// and the constants are global (==). A C header beside each source declares
// it all as the "c" format's header does.
#pragma once

#include <string>
#include <vector>

#include "export/z80_source.h"

namespace exporter {

const Z80Syntax& sdasz80Syntax();
// The source (first) and its C header.
std::vector<FormatFile> sdasz80Files(const KindData& data, const std::string& title, const Names& names);

}  // namespace exporter
