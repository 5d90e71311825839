// The export in each of its formats: which formats there are, the options
// the project stores for them, the files an export writes and the checks it
// makes before writing any of them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "export/asm_writer.h"
#include "export/bin_writer.h"
#include "export/c_writer.h"
#include "export/export_compression.h"
#include "export/export_data.h"
#include "export/export_files.h"
#include "export/sdasz80_writer.h"

namespace exporter {

enum class Format { Asm, Sdasz80, C, Bin };

// The files a format writes for one kind of data.
using FormatWriter = std::vector<FormatFile> (*)(const KindData& data, const std::string& title, const Names& names);
// Why a kind's data does not fit the format's numbers, or empty when it does.
using LimitCheck = std::string (*)(const KindData& data, const Names& names);

struct FormatInfo {
    Format format;
    const char* name;       // the stored and command-line name
    const char* about;      // for menus and the help text
    FormatWriter write;
    const char* extension;  // of the first file a kind gives, for messages
    // The format's own limit; null: the counts, which stand in 16 bits.
    LimitCheck limit;
};

// One row per format, in the order the window and the help text list them.
inline constexpr FormatInfo formats[] = {
    {Format::Asm, "asm", "Z80 source for pasmo, z80asm and sjasm (db $2F)", asmFiles, "asm", nullptr},
    {Format::Sdasz80, "sdasz80", "SDCC's assembler (.db 0x2F), global for C, with a C header", sdasz80Files, "s", nullptr},
    {Format::C, "c", "a C header and source per kind, for SDCC", cFiles, "h", nullptr},
    {Format::Bin, "bin", "raw files for VRAM and LDIRVM/BLOAD-style loaders", binFiles, "bin", binOffsetProblem},
};

// The row of `format` (the first row for a value outside the table).
const FormatInfo& formatInfo(Format format);
const char* formatName(Format format);
std::optional<Format> formatNamed(std::string_view name);

struct ExportOptions {
    ExportOptions() = default;
    ExportOptions(Format format, std::string prefix, DataOptions data = {}, BinOptions bin = {})
        : format(format), prefix(std::move(prefix)), data(data), bin(std::move(bin))
    {
    }
    Format format = Format::Asm;
    std::string prefix;
    DataOptions data;
    BinOptions bin;  // only for the bin format
    Compression compression = Compression::None;
};

// The project document's keys, beside "exportDirectory".
inline constexpr const char* formatKey = "exportFormat";
inline constexpr const char* prefixKey = "exportPrefix";
inline constexpr const char* usedOnlyKey = "exportUsedOnly";        // "1" for only the used patterns
inline constexpr const char* patternBaseKey = "exportPatternBase";  // a decimal number
inline constexpr const char* layersKey = "exportLayers";            // "sat" or "offsets"
inline constexpr const char* bloadKey = "exportBload";              // "1": bin files with the BLOAD header
inline constexpr const char* dosNamesKey = "exportDosNames";        // "1": bin files with 8.3 names
inline constexpr const char* compressKey = "exportCompress";        // "zx0" or "none"

// The --layers names: "offsets" and "sat".
const char* layerLayoutName(LayerLayout layout);
std::optional<LayerLayout> layerLayoutNamed(std::string_view name);

// The pattern bases the options take: a base past the bank of `geometry`
// is refused before anything else.
std::optional<int> patternBaseNamed(std::string_view text, const SpriteGeometry& geometry = spriteGeometry);

// The options the project stores: a missing or unknown format is asm, a
// missing prefix none, all patterns at base 0, no BLOAD header, no 8.3
// names and no compression when those keys are missing or hold no such
// value. A stored prefix is taken as it is (the export
// refuses one that cannot start a name).
ExportOptions optionsFrom(const Project& project);

// The files of one data set in one format, inside `directory`, or the
// reason nothing may be written (refusal.code 1): a prefix that cannot start
// a name (refusal.file empty), BLOAD headers asked for compressed files,
// or a count or value the format's numbers cannot hold (refusal.file names
// the file). Compressed (ZX0), the sources hold each block as
// compressedData() gives it and the bin files are compressBinFiles()'s.
// `ownNames` are every file name an export in this format and prefix writes
// (all data sets), for writeFiles.
struct ExportPlan {
    std::vector<OutputFile> files;
    WriteResult refusal;
    std::vector<std::string> ownNames;
};
ExportPlan planExport(const ExportInput& input, DataSet set, const ExportOptions& options,
                      const std::string& directory);

// Plans, then writes every file with writeFiles, or none.
WriteResult exportData(const ExportInput& input, DataSet set, const ExportOptions& options,
                       const std::string& directory);
// The same with the options a project without any has: asm, no prefix.
WriteResult exportData(const ExportInput& input, DataSet set, const std::string& directory);

// The "Error" popup text for a failed or refused export.
std::string exportErrorMessage(const WriteResult& result);

// Creates `directory` and its missing parents. A failure (a part of the
// path is a regular file, no permission) comes back with the folder named.
WriteResult createDirectories(const std::string& directory);

}  // namespace exporter
