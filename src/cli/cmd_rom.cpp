// korvane-cli rom: the MSX2 cartridge ROM that shows one Sprite GFX, the one
// "Run on MSX2" starts openMSX on.

#include <string>
#include <vector>

#include "cli/cli_commands.h"
#include "cli/cli_common.h"
#include "tools/properties_export/core/asm_writer.h"
#include "tools/sprite_editor/core/rom_builder.h"

namespace cli {

const char* const romUsage = "  korvane-cli rom PROJECT GFX OUT.rom [--palette N]\n";
const char* const romHelp =
    "rom     writes a 16 KB MSX2 cartridge ROM that shows Sprite GFX number GFX\n"
    "        (counted from 1) in palette N (counted from 1, default 1) on SCREEN 5:\n"
    "        one sprite plane per visible layer, centred on the screen over a\n"
    "        backdrop colour the sprite does not show.\n";

int romCommand(const std::vector<std::string>& args)
{
    const Arguments parsed = splitArguments(args, {"--palette"}, {});
    if (parsed.positional.size() != 3)
        return usageError("rom needs PROJECT, GFX and OUT.rom");
    const std::optional<int> gfxNumber = parseNumber(parsed.positional[1], 1, 1 << 30);
    if (!gfxNumber)
        return usageError("GFX must be a Sprite GFX number counted from 1, not \"" + parsed.positional[1] + "\"");
    int paletteNumber = 1;
    for (const auto& [name, value] : parsed.options) {
        const std::optional<int> number = parseNumber(value, 1, 1 << 30);
        if (!number)
            return usageError("--palette takes a palette number counted from 1, not \"" + value + "\"");
        paletteNumber = *number;
    }

    Project project;
    if (!loadProject(project, parsed.positional[0]))
        return exitFailure;
    if (const auto refused = refuseNumberPastEnd(*gfxNumber, int(project.spritesGFX.size()), "Sprite GFX"))
        return *refused;
    if (const auto refused = refuseNumberPastEnd(paletteNumber, numberedPaletteCount(project), "palettes"))
        return *refused;

    const msx_rom::Result rom = msx_rom::buildRom(project.spritesGFX[size_t(*gfxNumber - 1)], project.sprites,
                                                  project.palettes[size_t(paletteNumber)]);
    if (!rom.error.empty())
        return failure("can't build the ROM: " + rom.error);
    const asm_export::WriteResult result = asm_export::writeFiles({{parsed.positional[2], rom.rom}});
    if (result.code != 0)
        return failure(asm_export::errorLine(result));
    reportLinks(result);
    return exitOk;
}

}  // namespace cli
