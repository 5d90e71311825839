// korvane-cli rom: the MSX2 cartridge ROM that shows one Sprite GFX, the one
// "Run on MSX2" starts openMSX on.

#include <string>
#include <vector>

#include "cli/cli_commands.h"
#include "cli/cli_common.h"
#include "export/export_files.h"
#include "msx/rom_builder.h"

namespace cli {

// Builds a cartridge ROM image around one Sprite GFX and writes it to a file. The arguments are
// split and the options read, then the project is loaded and the numbers are checked against it.
// The ROM is built wholly in memory, and its bytes reach the file writer only if the builder
// reported no error.
const char* const romUsage = "  korvane-cli rom PROJECT GFX OUT.rom [--palette N] [--compress zx0|none]\n";
const char* const romHelp =
    "rom     writes a 16 KB MSX2 cartridge ROM that shows Sprite GFX number GFX\n"
    "        (counted from 1) in palette N (counted from 1, default 1) on SCREEN 5:\n"
    "        one sprite plane per visible layer, centred on the screen over a\n"
    "        backdrop colour the sprite does not show, its palette entry set\n"
    "        two levels or more apart from every colour shown. --compress zx0\n"
    "        stores the ROM's data (palette, sprite attributes, colours and\n"
    "        patterns) as a ZX0 stream that the ROM's own Z80 decompressor\n"
    "        unpacks into RAM at start; the screen is the same.\n";

int romCommand(const std::vector<std::string>& args)
{
    const Arguments parsed = splitProjectArguments(args, {"--palette", "--compress"}, {});
    if (parsed.positional.size() != 3)
        return usageError("rom needs PROJECT, GFX and OUT.rom");
    if (const auto refused = refuseEmpty(parsed, {"PROJECT", "GFX", "OUT.rom"}))
        return *refused;
    int gfxNumber = 1;
    if (const auto refused = readGfxArgument(parsed.positional[1], gfxNumber))
        return *refused;
    int paletteNumber = 1;
    msx_rom::Packing packing = msx_rom::Packing::Plain;
    for (const auto& [name, value] : parsed.options) {
        if (name == "--compress") {
            // Other values are turned away first, so in the choice below anything but zx0 can only
            // be none, which means the same as leaving the option out.
            if (value != "zx0" && value != "none")
                return usageError("--compress takes zx0, none, not \"" + value + "\"");
            packing = value == "zx0" ? msx_rom::Packing::Zx0 : msx_rom::Packing::Plain;
        } else if (const auto refused = readPaletteOption(value, paletteNumber)) {
            return *refused;
        }
    }

    Project project;
    if (!projectRead(storage::read(project, parsed.positional[0], repairOf(parsed)), parsed.positional[0]))
        return exitFailure;
    // This has to stand between the read and buildRom: the counts are known only once the project
    // is loaded, and both numbers are about to be used as indices.
    if (const auto refused = refuseShowing(project, gfxNumber, paletteNumber))
        return *refused;

    // GFX number 1 is element 0, but palette number 1 is element 1, because the palette list
    // starts with a placeholder.
    const msx_rom::Result rom = msx_rom::buildRom(project.spritesGFX[size_t(gfxNumber - 1)], project.patterns,
                                                  project.palettes[size_t(paletteNumber)], geometryOf(project), packing);
    if (!rom.error.empty())
        return failure("can't build the ROM: " + rom.error);
    const exporter::WriteResult result = exporter::writeFiles({{parsed.positional[2], rom.rom}});
    if (result.code != 0)
        return failure(exporter::errorLine(result));
    reportLinks(result);
    return exitOk;
}

}  // namespace cli
