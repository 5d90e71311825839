// korvane-cli export: the editor's export from the command line, in any of
// its formats.

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "cli/cli_commands.h"
#include "cli/cli_common.h"
#include "export/export_directory.h"
#include "export/export_formats.h"

namespace cli {

// Turns an argument list into source or binary files on disk. exportCommand first goes through the
// options and keeps what was given in optionals, then reads the project, starts from its stored
// export options and lays the given ones over them. Combinations are judged on that merged result,
// since half of a pair may come from the project. The files are planned before the folder is
// created, so a refused plan ends the command with no folder made. The small helpers parse a
// single option or list the accepted names for error messages.
const char* const exportUsage =
    "  korvane-cli export PROJECT DIR [--format asm|sdasz80|c|bin] [--prefix P] [--only palettes|patterns|gfx|anims]\n"
    "                     [--used-only|--no-used-only] [--pattern-base N] [--layers offsets|sat]\n"
    "                     [--bload [--vram-base FILE=ADDRESS]...|--no-bload] [--dos-names|--no-dos-names]\n"
    "                     [--compress zx0|none] [--force]\n"
    "  korvane-cli export PROJECT --stored [--format ...] [--prefix P] [--only ...]\n";
const char* const exportHelp =
    "export  writes the palettes, the sprite patterns with their colour table,\n"
    "        the Sprite GFX and the animations (or only the kind --only names) into\n"
    "        DIR, creating DIR\n"
    "        and its missing parents, as the editor's Export window does. With\n"
    "        --stored instead of DIR, into the project's own export directory,\n"
    "        a relative one taken from the folder of PROJECT as in the editor.\n"
    "        --format:\n"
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
    "        offsets from the Sprite GFX's anchor), the pattern number (x 4 for\n"
    "        16x16 patterns) and the colour byte; --layers offsets (the default)\n"
    "        gives x, y, pattern.\n"
    "        The data follows the project's sprites: 8x8 patterns are 8 bytes each,\n"
    "        256 in the bank; sprite mode 1 writes no colour table (no\n"
    "        sprite_colors.bin), each layer gives its colour after its pattern and\n"
    "        the attribute-table colour byte is the layer's colour. For other than\n"
    "        16x16 sprite mode 2, each file's header names the sprites and the\n"
    "        pattern file sets SPRITE_MODE (1, 2), SPRITE_SIZE (8, 16) and\n"
    "        SPRITE_MAGNIFIED (0, 1).\n"
    "        --bload (bin) starts each file with the 7-byte BLOAD header (FE, start,\n"
    "        end, execute, little-endian) for BLOAD \"FILE\",S into VRAM at SCREEN 5's\n"
    "        tables: palettes 0x7680, sprite_patterns 0x7800, sprite_colors 0x7400,\n"
    "        and page 1 for sprite_gfx 0x8000 and sprite_anims 0x9000; --vram-base\n"
    "        FILE=ADDRESS moves one. --dos-names (bin) gives 8.3 names: PALETTES.BIN,\n"
    "        SPRPAT.BIN, SPRCOL.BIN, SPRGFX.BIN, SPRANIM.BIN (without the prefix).\n"
    "        --compress zx0 compresses the data in the ZX0 format (optimal parse):\n"
    "        in the sources, the palettes, the pattern table and the colour table\n"
    "        are one ZX0 block each under their labels, and each Sprite GFX and\n"
    "        animation one under its labels (the address tables point at them);\n"
    "        <LABEL>_SIZE (SPRITE_PATTERNS_SIZE, SPRITE_GFX_1_SIZE ...) is the size\n"
    "        unpacked. In bin, each file is compressed whole as NAME.zx0 (.ZX0 with\n"
    "        --dos-names): the unpacked size as a little-endian 16-bit word, then\n"
    "        the ZX0 stream, which unpacks to NAME.bin. Not with --bload.\n"
    "        --compress none (the default) writes the data as it is.\n"
    "        Without --format, --prefix, --used-only, --pattern-base, --layers,\n"
    "        --bload, --dos-names or --compress (as the Export window stores them)\n"
    "        the project's own are taken; an option given wins. --no-used-only,\n"
    "        --no-bload and --no-dos-names switch a stored choice off for this\n"
    "        export (--compress none, --layers offsets and --pattern-base 0 do it for\n"
    "        theirs); the project file is never changed.\n"
    "        Sprite GFX and animations are also known by name: SPRITE_GFX_<NAME>\n"
    "        is the 0-based index, sprite_gfx_<Name> a second label beside the\n"
    "        numbered sprite_gfx_J, which counts from 1 as the editor does (the\n"
    "        same for SPRITE_ANIM_ and sprite_anim_).\n"
    "        A file that already holds what the export would write is left as it\n"
    "        is (its time too, so make sees no change); --force rewrites every file.\n";

namespace {

// The list is built from exporter::dataKinds, the same table --only is matched against, so the
// error message can't drift from what is accepted. A separator goes before every name but the
// first, told by names still being empty.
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

// "sprite_patterns=0x7800": the VRAM address a bin file's BLOAD header gives.
std::string setVramBase(exporter::BinOptions& bin, const std::string& value)
{
    // An empty return means the address was stored; otherwise the text is the rest of a usage
    // error. Without an equals sign find gives npos, so file takes the whole value and number
    // stays empty, which leaves address at -1 and ends in the error below.
    const size_t equals = value.find('=');
    const std::string file = value.substr(0, equals);
    std::string number = equals == std::string::npos ? "" : value.substr(equals + 1);
    int radix = 10;
    // For "sprite_patterns=0x7800" the number starts as "0x7800", loses its two-character prefix
    // and is read in radix 16 as 30720. A number without one of these prefixes stays decimal, so
    // "7800" means 7800.
    for (const char* start : {"0x", "0X", "&H", "&h"})
        if (number.rfind(start, 0) == 0) {
            number = number.substr(2);
            radix = 16;
        }
    long address = -1;
    // std::stol throws on text without digits and on values past a long, so emptiness, length and
    // digits are checked first. Six digits are at most 0xFFFFFF, which fits a long; the real limit
    // of 0xFFFF is tested in the loop below.
    if (!number.empty() && number.size() <= 6
        && number.find_first_not_of(radix == 16 ? "0123456789abcdefABCDEF" : "0123456789") == std::string::npos)
        address = std::stol(number, nullptr, radix);
    std::string names;
    // Names are gathered while searching, so the list is complete by the time the error needs it:
    // the loop ends early only on success. A known file with a bad address also runs through to
    // that same error.
    for (exporter::BinOptions::Place& place : bin.places) {
        names += std::string(names.empty() ? "" : ", ") + place.file;
        if (file == place.file && address >= 0 && address <= 0xFFFF) {
            place.address = int(address);
            return {};
        }
    }
    return "takes FILE=ADDRESS (FILE one of " + names + ", ADDRESS 0 to 65535 or 0x0 to 0xFFFF), not \""
        + value + "\"";
}

// A choice the project may store, switched on by its flag and off for one
// export by the flag's --no- form.
struct Switch {
    // Must begin with two dashes: setSwitch drops the first two characters to form the --no-
    // spelling.
    const char* flag;
    // Refers to an optional of the caller, which has to outlive the Switch. Empty means neither
    // form was given, which is different from false, the --no- form; because it is a reference,
    // setSwitch can fill it through a const Switch.
    std::optional<bool>& given;
};

// Takes `option` when it is one of the switches' flags or their --no- forms;
// a flag given with its --no- form is a usage error naming both.
std::optional<int> setSwitch(std::span<const Switch> switches, const std::string& option)
{
    for (const Switch& s : switches) {
        // "--bload" becomes "--no-bload": substr(2) leaves "bload" to go behind the new start.
        const std::string off = "--no-" + std::string(s.flag).substr(2);
        if (option != s.flag && option != off)
            continue;
        if (s.given)
            return usageError(std::string(s.flag) + " and " + off + " do not go together");
        // True for the plain flag, false for its --no- form, so a later value_or lets either one
        // win over the stored choice.
        s.given = option == s.flag;
    }
    // Also reached for options that are no switch; the caller then goes on to its own comparisons,
    // none of which matches a switch name.
    return std::nullopt;
}

}  // namespace

int exportCommand(const std::vector<std::string>& args)
{
    const Arguments parsed =
        splitProjectArguments(args, {"--only", "--format", "--prefix", "--pattern-base", "--layers", "--vram-base", "--compress"},
                       {"--force", "--used-only", "--no-used-only", "--bload", "--no-bload", "--dos-names",
                        "--no-dos-names", "--stored"},
                       {"--vram-base"});
    // Looked up in a pass of its own, because whether one or two positional arguments are right
    // depends on it, wherever --stored stands on the line.
    bool stored = false;
    for (const auto& option : parsed.options)
        stored = stored || option.first == "--stored";
    if (parsed.positional.size() != (stored ? 1u : 2u))
        return usageError(stored ? "export --stored needs PROJECT and no DIR" : "export needs PROJECT and DIR");
    if (const auto refused = stored ? refuseEmpty(parsed, {"PROJECT"}) : refuseEmpty(parsed, {"PROJECT", "DIR"}))
        return *refused;
    exporter::DataSet set = exporter::DataSet::All;
    // From here on an empty optional means the option was not given and the project's stored
    // choice holds. A plain default could not tell --compress none, which must override a stored
    // zx0, from no --compress at all.
    std::optional<exporter::Format> givenFormat;
    std::optional<std::string> givenPrefix;
    // Kept as text: the highest base depends on the sprite geometry of the project, which is not
    // read yet.
    std::optional<std::string> givenBase;
    std::optional<exporter::LayerLayout> givenLayers;
    std::optional<exporter::Compression> givenCompression;
    std::optional<bool> givenUsedOnly;
    std::optional<bool> givenBload;
    std::optional<bool> givenDosNames;
    const Switch switches[] = {{"--used-only", givenUsedOnly}, {"--bload", givenBload}, {"--dos-names", givenDosNames}};
    // Collects only the --vram-base places during the loop. Its bload and dosNames are settled
    // once the stored options are known.
    exporter::BinOptions bin;
    bool vramBaseGiven = false;
    exporter::Rewrite rewrite = exporter::Rewrite::Changed;
    for (const auto& [name, value] : parsed.options) {
        if (const auto refused = setSwitch(switches, name))
            return *refused;
        if (name == "--force") {
            rewrite = exporter::Rewrite::All;
        } else if (name == "--vram-base") {
            const std::string problem = setVramBase(bin, value);
            if (!problem.empty())
                return usageError("--vram-base " + problem);
            // Noted apart from the address, because a place looks the same whether its address was
            // given or was there from the start.
            vramBaseGiven = true;
        } else if (name == "--compress") {
            givenCompression = exporter::compressionNamed(value);
            if (!givenCompression)
                return usageError("--compress takes zx0, none, not \"" + value + "\"");
        } else if (name == "--layers") {
            givenLayers = exporter::layerLayoutNamed(value);
            if (!givenLayers)
                return usageError("--layers takes offsets, sat, not \"" + value + "\"");
        } else if (name == "--pattern-base") {
            givenBase = value;
        } else if (name == "--format") {
            givenFormat = exporter::formatNamed(value);
            if (!givenFormat)
                return usageError("--format takes " + formatNames() + ", not \"" + value + "\"");
        } else if (name == "--prefix") {
            const std::string problem = exporter::prefixProblem(value);
            if (!problem.empty())
                return usageError("--prefix: " + problem);
            givenPrefix = value;
        } else if (name == "--only") {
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
    if (!projectRead(storage::read(project, parsed.positional[0], repairOf(parsed)), parsed.positional[0]))
        return exitFailure;
    // The stored options are the base; each given option below replaces one field and leaves the
    // others.
    exporter::ExportOptions options = exporter::optionsFrom(project);
    if (givenFormat)
        options.format = *givenFormat;
    if (givenPrefix)
        options.prefix = *givenPrefix;
    if (givenBase) {
        const std::optional<int> base = exporter::patternBaseNamed(*givenBase, geometryOf(project));
        if (!base)
            return usageError("--pattern-base takes a number from 0 to "
                              + std::to_string(geometryOf(project).patternsPerBank() - 1) + ", not \"" + *givenBase
                              + "\"");
        options.data.patternBase = *base;
    }
    if (givenLayers)
        options.data.layers = *givenLayers;
    if (givenCompression)
        options.compression = *givenCompression;
    if (givenUsedOnly)
        options.data.usedOnly = *givenUsedOnly;
    // Only options given on this command line are refused for another format. A stored BLOAD or
    // 8.3 choice is let through with, say, --format c, and so is --no-bload, whose value is false.
    // The format tested is the merged one, so --bload alone works when the project stores bin.
    if ((givenBload.value_or(false) || givenDosNames.value_or(false) || vramBaseGiven)
        && options.format != exporter::Format::Bin)
        return usageError("--bload, --dos-names and --vram-base are for the bin format, not "
                          + std::string(exporter::formatName(options.format)));
    bin.bload = givenBload.value_or(options.bin.bload);
    bin.dosNames = givenDosNames.value_or(options.bin.dosNames);
    // Replaces the whole struct, so both flags have to be merged into bin before this line or the
    // stored choices would be lost.
    options.bin = bin;
    // Tests the merged value: a stored BLOAD choice is enough for --vram-base, and --no-bload
    // beside it is refused.
    if (vramBaseGiven && !bin.bload)
        return usageError("--vram-base needs --bload");
    // The format is part of the test because a stored BLOAD choice may sit beside a source format,
    // where ZX0 is allowed.
    if (options.format == exporter::Format::Bin && bin.bload && options.compression == exporter::Compression::Zx0)
        return usageError("BLOAD headers (--bload or the project's choice) and ZX0 compression (--compress zx0 or the "
                          "project's choice) do not go together: BLOAD loads files into VRAM as they are, ZX0 files "
                          "must be unpacked first; --no-bload or --compress none leaves one out");
    // DIR is used as typed, so a relative one starts at the working directory; the stored one is
    // resolved against the project's path instead.
    const std::string directory = stored
        ? exporter::resolveExportDirectory(project.getDocString("exportDirectory"), parsed.positional[0])
        : parsed.positional[1];
    // Comes before createDirectories so that a refused export does not leave a new empty folder
    // behind.
    const exporter::ExportPlan plan = exporter::planExport(exporter::inputFrom(project), set, options, directory);
    if (plan.refusal.code != 0)
        return failure("can't export " + (plan.refusal.file.empty() ? "" : plan.refusal.file + ": ")
                       + plan.refusal.reason);
    const exporter::WriteResult folder = exporter::createDirectories(directory);
    if (folder.code != 0)
        return failure("can't create folder " + folder.file + ": " + folder.reason);
    const exporter::WriteResult result = exporter::writeFiles(plan.files, plan.ownNames, rewrite);
    if (result.code != 0)
        return failure(exporter::errorLine(result));
    reportLinks(result);
    return exitOk;
}

}  // namespace cli
