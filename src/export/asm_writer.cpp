#include "export/asm_writer.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>


#include "project/file_set.h"
#include "export/export_formats.h"
#include "export/z80_source.h"

namespace asm_export {
namespace {

std::string asmLabel(const std::string& name) { return name + ":"; }

std::string asmConstant(const std::string& name, size_t value)
{
    char text[24];
    std::snprintf(text, sizeof text, "$%02zX", value);
    return name + ": equ " + text;
}

std::string asmAddress(const std::string& name) { return name; }

std::string joinPath(const std::string& directory, const char* name)
{
    return (std::filesystem::path(directory.empty() ? "." : directory) / name).string();
}

WriteResult resultOf(const file_set::Outcome& outcome)
{
    WriteResult result;
    result.throughLinks = outcome.throughLinks;
    result.finishedEarlierSet = outcome.finishedEarlierSet;
    result.discardedStage = outcome.discardedStage;
    if (outcome.result.ok())
        return result;
    result.code = 1;
    result.file = outcome.result.path;
    result.reason = outcome.result.error != 0 ? std::string(std::strerror(outcome.result.error))
                                              : storage::reason(outcome.result);
    result.fault = outcome.result;
    return result;
}

}  // namespace

ExportInput inputFrom(const Project& project)
{
    ExportInput input;
    input.title = project.getDocString("title");
    if (project.palettes.size() > 1)
        input.palettes = std::span<const Palette>(project.palettes).subspan(1);
    input.patterns = project.patterns;
    input.gfx = project.spritesGFX;
    input.animations = project.animations;
    return input;
}

std::string commentText(const std::string& text)
{
    std::string safe;
    safe.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F) {
            safe += ' ';
        } else if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80
                   && static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
            safe += ' ';  // U+0080 to U+009F, the second row of control characters
            ++i;
        } else {
            safe += char(c);
        }
    }
    return safe;
}

std::string palettesSource(const std::string& title, std::span<const Palette> palettes)
{
    return palettesSource(title, palettes, Names{});
}

std::string patternsSource(const std::string& title, std::span<const SpritePattern> patterns)
{
    return patternsSource(title, patterns, Names{});
}

std::string gfxSource(const std::string& title, std::span<const SpriteGfx> gfx)
{
    return gfxSource(title, gfx, Names{});
}

std::string palettesSource(const std::string& title, std::span<const Palette> palettes, const Names& names)
{
    return z80Source(asmSyntax(), walkPalettes(palettes), names, title);
}

std::string patternsSource(const std::string& title, std::span<const SpritePattern> patterns, const Names& names)
{
    return z80Source(asmSyntax(), walkPatterns(patterns), names, title);
}

std::string gfxSource(const std::string& title, std::span<const SpriteGfx> gfx, const Names& names)
{
    return z80Source(asmSyntax(), walkGfx(gfx), names, title);
}

const Z80Syntax& asmSyntax()
{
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
    std::vector<OutputFile> files;
    if (set == DataSet::All || set == DataSet::Palettes)
        files.push_back({joinPath(directory, palettesFileName), palettesSource(input.title, input.palettes)});
    if (set == DataSet::All || set == DataSet::Patterns)
        files.push_back({joinPath(directory, patternsFileName), patternsSource(input.title, input.patterns)});
    if (set == DataSet::All || set == DataSet::Gfx)
        files.push_back({joinPath(directory, gfxFileName), gfxSource(input.title, input.gfx)});
    return files;
}

WriteResult writeFiles(const std::vector<OutputFile>& files, const std::vector<std::string>& ownNames)
{
    std::vector<file_set::File> set;
    set.reserve(files.size());
    for (const OutputFile& file : files)
        set.push_back({file.path, file.text});
    return resultOf(file_set::write(set, ownNames));
}

WriteResult exportData(const ExportInput& input, DataSet set, const std::string& directory)
{
    return exportData(input, set, ExportOptions{}, directory);
}

std::string errorMessage(const WriteResult& result)
{
    const std::string errorNumber = "\nErrorNum: " + std::to_string(result.code);
    if (!result.fault.ok())
        return storage::message(result.fault) + errorNumber;
    return "Can't write file: " + result.file + "\n" + result.reason + errorNumber;
}

std::string errorLine(const WriteResult& result)
{
    if (!result.fault.ok())
        return storage::oneLine(result.fault);
    return "can't write file " + result.file + ": " + result.reason;
}

}  // namespace asm_export
