// korvane-cli export: the editor's export from the command line, in any of
// its formats.

#include <string>
#include <vector>

#include "cli/cli_commands.h"
#include "cli/cli_common.h"
#include "export/export_formats.h"

namespace cli {

const char* const exportUsage =
    "  korvane-cli export PROJECT DIR [--format asm|sdasz80|c|bin] [--prefix P] [--only palettes|patterns|gfx|anims]\n"
    "                     [--used-only] [--pattern-base N] [--layers offsets|sat] [--force]\n";
const char* const exportHelp =
    "export  writes the palettes, the sprite patterns with their colour table,\n"
    "        the Sprite GFX and the animations (or only the kind --only names) into\n"
    "        DIR, creating DIR\n"
    "        and its missing parents, as the editor's Export window does. --format:\n"
    "        asm      palettes.asm, sprite_patterns.asm, sprite_gfx.asm,\n"
    "                 sprite_anims.asm (the default)\n"
    "                 for pasmo, z80asm and sjasm;\n"
    "        sdasz80  palettes.s, sprite_patterns.s, sprite_gfx.s, sprite_anims.s for SDCC's\n"
    "                 assembler, every label and constant a global C code sees, each\n"
    "                 with a C header (palettes.h ...) of the c format's declarations;\n"
    "        c        palettes.h/.c, sprite_patterns.h/.c, sprite_gfx.h/.c,\n"
    "                 sprite_anims.h/.c;\n"
    "        bin      palettes.bin, sprite_patterns.bin, sprite_colors.bin and\n"
    "                 sprite_gfx.bin, sprite_anims.bin, raw bytes for VRAM and\n"
    "                 BLOAD-style loaders.\n"
    "        --prefix P starts every label, identifier and file name with P (the\n"
    "        counts with P upper-cased), so that several projects share a program;\n"
    "        P starts with a letter and holds letters, digits and underscores.\n"
    "        --used-only writes only the patterns some Sprite GFX uses, numbered in\n"
    "        the order of first use, and the layers' pattern numbers follow;\n"
    "        --pattern-base N adds N to every pattern number the layers give (the\n"
    "        numbers must stay within the pattern bank), so that two projects share\n"
    "        one pattern table; SPRITE_PATTERN_BASE holds N.\n"
    "        --layers sat writes each Sprite GFX as the entries of the sprite\n"
    "        attribute table: the layer count, then per layer y - 1, x (signed\n"
    "        offsets from the Sprite GFX's anchor), the pattern number (x 4) and\n"
    "        the colour byte; --layers offsets (the default) gives x, y, pattern.\n"
    "        Without --format, --prefix, --used-only, --pattern-base or --layers the\n"
    "        project's own are taken; an option given wins.\n"
    "        Sprite GFX and animations are also known by name: SPRITE_GFX_<NAME>\n"
    "        is the 0-based index, sprite_gfx_<Name> a second label beside the\n"
    "        numbered sprite_gfx_J, which counts from 1 as the editor does (the\n"
    "        same for SPRITE_ANIM_ and sprite_anim_).\n"
    "        A file that already holds what the export would write is left as it\n"
    "        is (its time too, so make sees no change); --force rewrites every file.\n";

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
    const Arguments parsed = splitArguments(args, {"--only", "--format", "--prefix", "--pattern-base", "--layers"},
                                            {"--force", "--used-only"});
    if (parsed.positional.size() != 2)
        return usageError("export needs PROJECT and DIR");
    exporter::DataSet set = exporter::DataSet::All;
    std::optional<exporter::Format> givenFormat;
    std::optional<std::string> givenPrefix;
    std::optional<int> givenBase;
    std::optional<exporter::LayerLayout> givenLayers;
    bool usedOnly = false;
    exporter::Rewrite rewrite = exporter::Rewrite::Changed;
    for (const auto& [name, value] : parsed.options) {
        if (name == "--force") {
            rewrite = exporter::Rewrite::All;
        } else if (name == "--used-only") {
            usedOnly = true;
        } else if (name == "--layers") {
            givenLayers = exporter::layerLayoutNamed(value);
            if (!givenLayers)
                return usageError("--layers takes offsets, sat, not \"" + value + "\"");
        } else if (name == "--pattern-base") {
            givenBase = exporter::patternBaseNamed(value);
            if (!givenBase)
                return usageError("--pattern-base takes a number from 0 to "
                                  + std::to_string(spriteGeometry.patternsPerBank() - 1) + ", not \"" + value + "\"");
        } else if (name == "--format") {
            givenFormat = exporter::formatNamed(value);
            if (!givenFormat)
                return usageError("--format takes " + formatNames() + ", not \"" + value + "\"");
        } else if (name == "--prefix") {
            const std::string problem = exporter::prefixProblem(value);
            if (!problem.empty())
                return usageError("--prefix: " + problem);
            givenPrefix = value;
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
    exporter::ExportOptions options = exporter::optionsFrom(project);
    if (givenFormat)
        options.format = *givenFormat;
    if (givenPrefix)
        options.prefix = *givenPrefix;
    if (givenBase)
        options.data.patternBase = *givenBase;
    if (givenLayers)
        options.data.layers = *givenLayers;
    options.data.usedOnly = options.data.usedOnly || usedOnly;
    const std::string& directory = parsed.positional[1];
    const exporter::ExportPlan plan = exporter::planExport(exporter::inputFrom(project), set, options, directory);
    if (plan.refusal.code != 0)
        return failure("can't export " + (plan.refusal.file.empty() ? "" : plan.refusal.file + ": ")
                       + plan.refusal.reason);
    const exporter::WriteResult folder = exporter::createDirectories(directory);
    if (folder.code != 0)
        return failure("can't create folder " + folder.file + ": " + folder.reason);
    const exporter::WriteResult result = exporter::writeFiles(plan.files, rewrite);
    if (result.code != 0)
        return failure(exporter::errorLine(result));
    reportLinks(result);
    return exitOk;
}

}  // namespace cli
