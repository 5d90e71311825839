// korvane-cli export: the editor's "Export to ASM" from the command line.

#include <string>
#include <vector>

#include "cli/cli_commands.h"
#include "cli/cli_common.h"
#include "tools/properties_export/core/asm_writer.h"

namespace cli {

const char* const exportUsage = "  korvane-cli export PROJECT DIR [--only palettes|patterns|gfx]\n";
const char* const exportHelp =
    "export  writes palettes.asm, sprite_patterns.asm and sprite_gfx.asm (or only\n"
    "        the one --only names) into DIR, as the editor's \"Export to ASM\" does.\n";

int exportCommand(const std::vector<std::string>& args)
{
    const Arguments parsed = splitArguments(args, {"--only"}, {});
    if (parsed.positional.size() != 2)
        return usageError("export needs PROJECT and DIR");
    asm_export::DataSet set = asm_export::DataSet::All;
    for (const auto& [name, value] : parsed.options) {
        if (value == "palettes")
            set = asm_export::DataSet::Palettes;
        else if (value == "patterns")
            set = asm_export::DataSet::Patterns;
        else if (value == "gfx")
            set = asm_export::DataSet::Gfx;
        else
            return usageError("--only takes palettes, patterns or gfx, not \"" + value + "\"");
    }
    Project project;
    if (!loadProject(project, parsed.positional[0]))
        return exitFailure;
    const asm_export::WriteResult result =
        asm_export::exportData(asm_export::inputFrom(project), set, parsed.positional[1]);
    if (result.code != 0)
        return failure(asm_export::errorLine(result));
    reportLinks(result);
    return exitOk;
}

}  // namespace cli
