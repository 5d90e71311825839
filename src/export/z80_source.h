// Z80 assembler source of one kind of exported data, laid out the same way
// for every assembler: a header comment, the count, then the labelled data
// with what each line means. The syntax comes from the format (asm_writer,
// sdasz80_writer).
#pragma once

#include <string>
#include <vector>

#include "export/export_data.h"

namespace exporter {

struct Z80Syntax {
    std::string (*label)(const std::string& name);                     // a label line without its comment
    std::string (*constant)(const std::string& name, size_t value);    // the count
    std::string (*address)(const std::string& name);                   // a label used as an address
    const char* bytes;                                                 // "db"
    const char* words;                                                 // "dw"
    const char* hexPrefix;                                             // "$"
    const char* immediate;                                             // before an immediate operand: "" or "#"
    const char* extension;                                             // of the file names: "asm"
    const char* assembledBy;                                           // the header's last line
    std::vector<std::string> (*preamble)(const std::string& module);   // lines after the header
};

// The source of one file, named names.file(data.file, syntax.extension).
std::string z80Source(const Z80Syntax& syntax, const KindData& data, const Names& names, const std::string& title);

// That file and its source, as a format writer hands it on.
std::vector<FormatFile> z80Files(const Z80Syntax& syntax, const KindData& data, const Names& names,
                                 const std::string& title);

}  // namespace exporter
