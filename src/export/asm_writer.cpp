/*
 * Describes one Z80 assembler dialect as a table of callbacks and words, and has the shared Z80
 * writer make the text with it. asmFiles covers one kind of data, filesFor a whole data set with
 * paths in a directory; both return file contents and write nothing to disk.
 */
#include "export/asm_writer.h"

#include <cstdio>
#include <filesystem>

namespace exporter {
namespace {

std::string asmLabel(const std::string& name) { return name + ":"; }

std::string asmConstant(const std::string& name, size_t value)
{
    char text[24];
    // At least two digits: 10 gives "$0A" and 300 gives "$12C". The buffer has room for the 16
    // digits of a 64-bit value.
    std::snprintf(text, sizeof text, "$%02zX", value);
    return name + ": equ " + text;
}

std::string asmAddress(const std::string& name) { return name; }

std::string joinPath(const std::string& directory, const char* name)
{
    return (std::filesystem::path(directory.empty() ? "." : directory) / name).string();
}

}  // namespace

const Z80Syntax& asmSyntax()
{
    // Built at the first call and kept until the program ends, so callers may hold the reference.
    static const Z80Syntax syntax{asmLabel, asmConstant, asmAddress, "db", "dw", "$", "", "asm",
                                  "Numbers are hexadecimal. Assembles with pasmo and z80asm.", nullptr};
    return syntax;
}

std::vector<FormatFile> asmFiles(const KindData& data, const std::string& title, const Names& names)
{
    return z80Files(asmSyntax(), data, names, title);
}

std::vector<OutputFile> filesFor(const ExportInput& input, DataSet set, const std::string& directory)
{
    const Names names;
    const auto source = [&](const KindData& data) { return z80Source(asmSyntax(), data, names, input.title); };
    std::vector<OutputFile> files;
    // DataSet::All passes all three tests, which gives palettes, patterns and Sprite GFX in that
    // order.
    if (set == DataSet::All || set == DataSet::Palettes)
        files.push_back({joinPath(directory, palettesFileName), source(walkPalettes(input.palettes))});
    if (set == DataSet::All || set == DataSet::Patterns)
        files.push_back({joinPath(directory, patternsFileName), source(walkData(DataKind::Patterns, input))});
    if (set == DataSet::All || set == DataSet::Gfx)
        files.push_back({joinPath(directory, gfxFileName), source(walkData(DataKind::Gfx, input))});
    return files;
}

}  // namespace exporter
