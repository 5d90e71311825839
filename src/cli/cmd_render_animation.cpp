// korvane-cli render PROJECT --animation N OUT.gif: an animation as an
// animated GIF, one image per shown frame, each for its ticks.

#include <string>
#include <vector>

#include "cli/cli_commands.h"
#include "cli/cli_common.h"
#include "export/animation_gif_file.h"
#include "export/export_files.h"
#include "msx/animation_gif.h"
#include "msx/composition_mode.h"

namespace cli {

// Writes one animation as a GIF, and decides whether a render call asks for that.
// isAnimationRender looks at the raw arguments, and renderCommand passes them on unchanged when it
// says yes; renderAnimationCommand then splits them with its own option list. Numbers are checked
// for form first, then against the project once it is read, and only then used as indices.
const char* const renderAnimationUsage =
    "  korvane-cli render PROJECT --animation N OUT.gif [--palette N] [--zoom Z] [--no-or | --exact]\n";
const char* const renderAnimationHelp =
    "render --animation  writes animation number N (counted from 1) as an animated\n"
    "        GIF: one image per frame, shown for its ticks at the animation's rate,\n"
    "        looping when the animation loops; --no-or and --exact compose each\n"
    "        frame as they do for one Sprite GFX, and a project of magnified\n"
    "        sprites shows each sprite pixel as 2x2 pixels, as render does.\n";

bool isAnimationRender(const std::vector<std::string>& args)
{
    for (const std::string& arg : args) {
        if (arg == "--")
            return false;
        // Both "--animation 2" and "--animation=2" count; rfind from position 0 is a prefix test,
        // so "--animations" does not match.
        if (arg == "--animation" || arg.rfind("--animation=", 0) == 0)
            return true;
    }
    return false;
}

int renderAnimationCommand(const std::vector<std::string>& args)
{
    const Arguments parsed = splitProjectArguments(args, {"--animation", "--palette", "--zoom"}, {"--no-or", "--exact"});
    if (parsed.positional.size() != 2)
        return usageError("render --animation needs PROJECT and OUT.gif");
    if (const auto refused = refuseEmpty(parsed, {"PROJECT", "OUT.gif"}))
        return *refused;
    int animationNumber = 0;
    int paletteNumber = 1;
    int zoom = 1;
    bool orDraw = true;
    bool exact = false;
    for (const auto& [name, value] : parsed.options) {
        // The conditional picks the variable and the same comparison gives its value: --exact
        // stores true in exact, --no-or stores false in orDraw.
        if (name == "--no-or" || name == "--exact") {
            (name == "--exact" ? exact : orDraw) = name == "--exact";
            continue;
        }
        const bool isZoom = name == "--zoom";
        // The animation and palette numbers may go up to 1 << 30 (1073741824) here, which still
        // fits an int; their true bound is checked after the project is read.
        const std::optional<int> number = parseNumber(value, 1, isZoom ? 16 : 1 << 30);
        if (!number)
            return usageError(name + (isZoom ? " takes a whole number from 1 to 16" : " takes a number counted from 1")
                              + ", not \"" + value + "\"");
        (name == "--animation" ? animationNumber : isZoom ? zoom : paletteNumber) = *number;
    }

    Project project;
    if (!projectRead(storage::read(project, parsed.positional[0], repairOf(parsed)), parsed.positional[0]))
        return exitFailure;
    if (const auto refused = refuseNumberPastEnd(animationNumber, int(project.animations.size()), "animations"))
        return *refused;
    // The palette number is used as an index unshifted, so its bound is numberedPaletteCount and
    // not the length of the list, which begins with a placeholder.
    if (const auto refused = refuseNumberPastEnd(paletteNumber, numberedPaletteCount(project), "palettes"))
        return *refused;

    const Animation& animation = project.animations[size_t(animationNumber - 1)];
    if (!hasShownFrame(project, animation))
        return failure("animation " + std::to_string(animationNumber) + " has no frame whose Sprite GFX exists");
    const Palette& palette = project.palettes[size_t(paletteNumber)];
    const AnimationGifOptions options{compositionMode(exact, orDraw), zoom};
    std::string encoderError;
    const exporter::WriteResult result = exporter::writeAnimationGifFile(parsed.positional[1], gifDataOf(project),
                                                                         animation, palette, options, encoderError);
    // The encoder's message is looked at before the write result, so an encoding failure is
    // reported as such and not as a file error.
    if (!encoderError.empty())
        return failure("can't encode the GIF image: " + encoderError);
    if (result.code != 0)
        return failure(exporter::errorLine(result));
    reportLinks(result);
    return exitOk;
}

}  // namespace cli
