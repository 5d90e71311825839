// korvane-cli export: the editor's export from the command line, in any of
// its formats.

#include <string>
#include <vector>

#include "cli/cli_commands.h"
#include "cli/cli_common.h"
#include "export/export_formats.h"

namespace cli {

const char* const exportUsage =
    "  korvane-cli export PROJECT DIR [--format asm|sdasz80|c|bin] [--prefix P] [--only palettes|patterns|gfx|anims]\n";
const char* const exportHelp =
    "export  writes the palettes, the sprite patterns with their colour table,\n"
    "        the Sprite GFX and the animations (or only the kind --only names) into\n"
    "        DIR, creating DIR\n"
    "        and its missing parents, as the editor's Export window does. --format:\n"
    "        asm      palettes.asm, sprite_patterns.asm, sprite_gfx.asm,\n"
    "                 sprite_anims.asm (the default)\n"
    "                 for pasmo, z80asm and sjasm;\n"
    "        sdasz80  palettes.s, sprite_patterns.s, sprite_gfx.s, sprite_anims.s for SDCC's\n"
    "                 assembler, every label a global C code sees;\n"
    "        c        palettes.h/.c, sprite_patterns.h/.c, sprite_gfx.h/.c,\n"
    "                 sprite_anims.h/.c;\n"
    "        bin      palettes.bin, sprite_patterns.bin, sprite_colors.bin and\n"
    "                 sprite_gfx.bin, sprite_anims.bin, raw bytes for VRAM and\n"
    "                 BLOAD-style loaders.\n"
    "        --prefix P starts every label, identifier and file name with P (the\n"
    "        counts with P upper-cased), so that several projects share a program;\n"
    "        P starts with a letter and holds letters, digits and underscores.\n";

namespace {

std::string kindNames()
{
    std::string names;
    for (const exporter::DataKindInfo& info : exporter::dataKinds)
        names += std::string(names.empty() ? "" : ", ") + info.optionName;
    return names;
}

std::string formatNames()
{
    std::string names;
    for (const exporter::FormatInfo& info : exporter::formats)
        names += std::string(names.empty() ? "" : ", ") + info.name;
    return names;
}

}  // namespace

int exportCommand(const std::vector<std::string>& args)
{
    const Arguments parsed = splitArguments(args, {"--only", "--format", "--prefix"}, {});
    if (parsed.positional.size() != 2)
        return usageError("export needs PROJECT and DIR");
    if (const auto refused = refuseEmpty(parsed, {"PROJECT", "DIR"}))
        return *refused;
    exporter::DataSet set = exporter::DataSet::All;
    exporter::ExportOptions options;
    for (const auto& [name, value] : parsed.options) {
        if (name == "--format") {
            const std::optional<exporter::Format> format = exporter::formatNamed(value);
            if (!format)
                return usageError("--format takes " + formatNames() + ", not \"" + value + "\"");
            options.format = *format;
        } else if (name == "--prefix") {
            const std::string problem = exporter::prefixProblem(value);
            if (!problem.empty())
                return usageError("--prefix: " + problem);
            options.prefix = value;
        } else {
            bool known = false;
            for (const exporter::DataKindInfo& info : exporter::dataKinds)
                if (value == info.optionName) {
                    set = info.set;
                    known = true;
                }
            if (!known)
                return usageError("--only takes " + kindNames() + ", not \"" + value + "\"");
        }
    }
    Project project;
    if (!projectRead(storage::read(project, parsed.positional[0])))
        return exitFailure;
    const std::string& directory = parsed.positional[1];
    const exporter::ExportPlan plan = exporter::planExport(exporter::inputFrom(project), set, options, directory);
    if (plan.refusal.code != 0)
        return failure("can't export " + (plan.refusal.file.empty() ? "" : plan.refusal.file + ": ")
                       + plan.refusal.reason);
    const exporter::WriteResult folder = exporter::createDirectories(directory);
    if (folder.code != 0)
        return failure("can't create folder " + folder.file + ": " + folder.reason);
    const exporter::WriteResult result = exporter::writeFiles(plan.files, plan.ownNames);
    if (result.code != 0)
        return failure(exporter::errorLine(result));
    reportLinks(result);
    return exitOk;
}

}  // namespace cli
