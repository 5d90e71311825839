// korvane-cli import: a PNG picture or sprite sheet as new Sprite GFX of a project.

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/cli_commands.h"
#include "cli/cli_common.h"
#include "document/apply_import.h"
#include "document/document.h"
#include "msx/animation_edits.h"
#include "msx/picture.h"
#include "msx/picture_import.h"
#include "project/project_lock.h"

namespace cli {

// Adds a PNG picture to a project file as new Sprite GFX, and for a cut sheet an animation of the
// frames. importCommand fills one picture_import::Options from the arguments, checks the options
// against each other, takes the project's lock and then reads the project and the picture. The
// work is split in two: a plan that may be refused with reasons, and its application to a
// Document. The project file is written by a single save after both, so an earlier return leaves
// it unchanged; results are printed only once that save has succeeded.
const char* const importUsage =
    "  korvane-cli import PROJECT IMAGE.png [--palette N | --new-palette [--reduce [--dither]]]\n"
    "                     [--frame WxH [--frames LIST]] [--name NAME] [--approximate]\n"
    "                     [--tolerance N] [--transparent R,G,B|auto]... [--keep-magenta]\n"
    "                     [--no-animation]\n";
const char* const importHelp =
    "import  adds the PNG picture to PROJECT as a Sprite GFX that the V9938 shows\n"
    "        exactly (layers where the picture's cells of the project's sprite size\n"
    "        are, OR-ed planes where a line holds several colours; in sprite mode 1\n"
    "        a one-colour plane per colour of a cell, at most 4 on a line) and\n"
    "        saves PROJECT. Pixels with alpha\n"
    "        below 128 and (255, 0, 255) are transparent; every other colour must\n"
    "        be within 8 per channel of a colour of palette N (counted from 1,\n"
    "        default 1), or with --approximate takes the nearest one. --new-palette\n"
    "        makes a palette of the picture's colours (at most 15) instead and\n"
    "        appends it. --frame WxH cuts a sheet into frames, left to right and top\n"
    "        to bottom, each its own Sprite GFX \"NAME 1\", \"NAME 2\", ... (NAME:\n"
    "        --name, default the file name) and an animation NAME of the frames,\n"
    "        4 ticks each (not with --no-animation). Prints one line per Sprite GFX\n"
    "        and animation made;\n"
    "        when the picture cannot be built, says why (each reason once, the limit\n"
    "        met first first) and leaves PROJECT as it was.\n"
    "        --transparent R,G,B (repeatable) makes that opaque colour background too,\n"
    "        --transparent auto the colour of the top-left pixel; --keep-magenta makes\n"
    "        (255, 0, 255) an ordinary colour. --tolerance N (0 to 64) matches within N\n"
    "        instead of 8. --frames LIST (such as 1-12,17) takes only those frames of\n"
    "        a sheet, counted with the empty ones; empty frames never count toward a\n"
    "        limit. --reduce (with --new-palette) brings a picture of any number of\n"
    "        colours to 15 in the V9938's levels, the closest it finds, and says how\n"
    "        many pixels changed; --dither spreads the difference.\n";

namespace {

// Takes "16x32" or "16X32" apart at the first cross. The outputs are written only when both
// numbers are good, and both are then at least 1; importCommand counts on that when it reads a
// frame width of 0 as no --frame.
bool parseFrameSize(const std::string& text, int& width, int& height)
{
    const size_t cross = text.find_first_of("xX");
    if (cross == std::string::npos)
        return false;
    const std::optional<int> w = parseNumber(text.substr(0, cross), 1, spriteGeometry.spaceSide);
    const std::optional<int> h = parseNumber(text.substr(cross + 1), 1, spriteGeometry.spaceSide);
    if (!w || !h)
        return false;
    width = *w;
    height = *h;
    return true;
}

constexpr int maxTolerance = 64;
constexpr double importLockSeconds = 10.0;

// Walks the text one comma at a time. For "255,0,128" the pieces begin at 0, 4 and 6; the last
// channel has no comma to look for and takes everything to the end, so text after the third number
// goes to parseNumber with it.
std::optional<picture_import::Rgb> parseRgb(const std::string& text)
{
    picture_import::Rgb rgb{};
    size_t start = 0;
    for (size_t channel = 0; channel < 3; ++channel) {
        const size_t comma = channel < 2 ? text.find(',', start) : text.size();
        // Can be true for the first two channels only, as with "10,20", where no comma follows the
        // second number.
        if (comma == std::string::npos)
            return std::nullopt;
        const std::optional<int> value = parseNumber(text.substr(start, comma - start), 0, 255);
        if (!value)
            return std::nullopt;
        rgb[channel] = uint8_t(*value);
        start = comma + 1;
    }
    return rgb;
}

}  // namespace

int importCommand(const std::vector<std::string>& args)
{
    const Arguments parsed =
        splitProjectArguments(args, {"--palette", "--frame", "--name", "--frames", "--tolerance", "--transparent"},
                       {"--new-palette", "--approximate", "--no-animation", "--keep-magenta", "--reduce", "--dither"},
                       {"--transparent"});
    if (parsed.positional.size() != 2)
        return usageError("import needs PROJECT and IMAGE.png");
    if (const auto refused = refuseEmpty(parsed, {"PROJECT", "IMAGE.png"}))
        return *refused;
    const std::string& projectPath = parsed.positional[0];
    const std::string& imagePath = parsed.positional[1];
    picture_import::Options options;
    // The default name, "hero" for "art/hero.png"; it is set before the loop so that --name can
    // replace it.
    options.name = std::filesystem::path(imagePath).stem().string();
    // Kept because options.palette holds a number even without --palette, and the clash with
    // --new-palette must be seen only when both were typed.
    bool paletteGiven = false;
    bool makeAnimation = true;
    for (const auto& [name, value] : parsed.options) {
        if (name == "--palette") {
            if (const auto refused = readPaletteOption(value, options.palette))
                return *refused;
            paletteGiven = true;
        } else if (name == "--new-palette") {
            options.newPalette = true;
        } else if (name == "--approximate") {
            options.approximate = true;
        } else if (name == "--no-animation") {
            makeAnimation = false;
        } else if (name == "--frame") {
            if (!parseFrameSize(value, options.frameWidth, options.frameHeight))
                return usageError("--frame takes WIDTHxHEIGHT, each 1 to " + std::to_string(spriteGeometry.spaceSide)
                                  + ", not \"" + value + "\"");
        } else if (name == "--frames") {
            std::string reason;
            if (!picture_import::parseFrameList(value, options.frames, reason))
                return usageError("--frames: " + reason);
        } else if (name == "--tolerance") {
            const std::optional<int> tolerance = parseNumber(value, 0, maxTolerance);
            if (!tolerance)
                return usageError("--tolerance takes a number from 0 to " + std::to_string(maxTolerance) + ", not \""
                                  + value + "\"");
            options.tolerance = *tolerance;
        } else if (name == "--transparent") {
            // auto and fixed colours add up: topLeft is a flag of its own and each R,G,B is
            // appended, so several --transparent options work together.
            if (value == "auto") {
                options.background.topLeft = true;
            } else {
                const std::optional<picture_import::Rgb> colour = parseRgb(value);
                if (!colour)
                    return usageError("--transparent takes R,G,B (each 0 to 255) or auto, not \"" + value + "\"");
                options.background.colours.push_back(*colour);
            }
        } else if (name == "--keep-magenta") {
            options.background.keepMagenta = true;
        } else if (name == "--reduce") {
            options.reduce = true;
        } else if (name == "--dither") {
            options.dither = true;
        } else if (value.empty()) {
            // The last two branches are --name by elimination, without comparing the name. An
            // option added to the lists above needs its own branch before them, or its value would
            // become the name.
            return usageError("--name takes a name that is not empty");
        } else {
            options.name = value;
        }
    }
    // Pairs are checked after the loop, so the order of options on the line does not matter.
    if (paletteGiven && options.newPalette)
        return usageError("--palette and --new-palette exclude each other");
    if (options.reduce && !options.newPalette)
        return usageError("--reduce makes a new palette for the picture: give --new-palette");
    // --new-palette needs no mention: the check above has already tied --reduce to it.
    if (options.dither && !options.reduce)
        return usageError("--dither goes with --reduce");
    if (!options.frames.empty() && options.frameWidth == 0)
        return usageError("--frames chooses frames of a sheet: give --frame WxH");

    // One writer at a time: the project's lock is held from the read to the save.
    project_lock::Lock lock;
    // lock is declared outside any inner block, so it lives until the function returns, past the
    // save and the printing.
    const storage::Result locked = project_lock::acquire(projectPath, importLockSeconds, lock);
    if (locked.fault == storage::Fault::Locked)
        return failure("can't import into " + projectPath + ": " + storage::reason(locked) + "; it is left as it was");
    Project project;
    if (!projectRead(storage::read(project, projectPath, repairOf(parsed)), projectPath))
        return exitFailure;
    // Has to wait for the project, whose palette count sets the limit. With --new-palette no
    // existing palette is picked, so there is no number to check.
    if (!options.newPalette)
        if (const auto refused = refuseNumberPastEnd(options.palette, numberedPaletteCount(project), "palettes"))
            return *refused;

    Picture picture;
    std::string error;
    if (!readPngFile(imagePath, picture, error))
        return failure("can't read picture " + imagePath + ": " + error);

    // Nothing is saved yet at this point, so a picture that can't be built costs only the printed
    // reasons.
    const picture_import::Plan plan = picture_import::planImport(project, picture, options);
    if (!plan.ok) {
        std::fprintf(stderr, "korvane-cli: can't import %s; %s is left as it was:\n", imagePath.c_str(),
                     projectPath.c_str());
        for (const std::string& reason : plan.reasons)
            std::fprintf(stderr, "  %s\n", reason.c_str());
        return exitFailure;
    }
    // Applied as the editor's import window applies it: one step of a document over the project.
    Document document(project);
    const bool sheet = options.frameWidth > 0;
    bool animationMade = false;
    {
        // The braces close this step before document.save runs, and the sprites and the animation
        // fall into it together.
        ScopedStep step(document, importStepName);
        // Must run before the animation edit, which builds its animation from the frames returned
        // here.
        const std::vector<AnimationFrame> frames = picture_import::applyImport(document, plan);
        // The second argument is the size before the addition, the 0-based index a new animation
        // at the end of the list takes.
        if (sheet && makeAnimation)
            document.editAnimations(importStepName, int(document.project().animations.size()),
                                    [&](std::vector<Animation>& list) {
                                        // False when no animation was added; it is carried out of
                                        // the callback by reference and decides between the last
                                        // two messages.
                                        animationMade = addAnimationOf(list, options.name, frames);
                                    });
    }
    // ByCaller tells save that this command already holds the project's lock.
    if (document.save(projectPath, Document::LockHeld::ByCaller) != 0)
        return failure("can't write project file " + projectPath + ": " + storage::reason(document.lastFileResult())
                       + "; it is left as it was");

    for (const std::string& note : plan.notes)
        std::fprintf(stderr, "korvane-cli: note: %s\n", note.c_str());
    if (plan.newPalette)
        std::fprintf(stderr, "korvane-cli: note: palette %d \"%s\" added\n", plan.palette,
                     plan.newPalette->name.c_str());
    // plan.gfx and plan.made run in parallel, one entry of each per Sprite GFX. firstGfx counts
    // from 0 and the printed number from 1: with firstGfx 4, the first line says Sprite GFX 5.
    for (size_t i = 0; i < plan.gfx.size(); ++i) {
        const SpriteGfx& gfx = plan.gfx[i];
        std::string patterns;
        for (const SpriteLayer& layer : gfx.layers) {
            if (!patterns.empty())
                patterns += ' ';
            patterns += std::to_string(layer.pattern);
        }
        const int layers = plan.made[i].layers;
        std::printf("Sprite GFX %d \"%s\": %d %s, patterns %s (%d new), palette %d\n", plan.firstGfx + int(i) + 1,
                    gfx.name.c_str(), layers, layers == 1 ? "layer" : "layers", patterns.c_str(),
                    plan.made[i].newPatterns, plan.palette);
    }
    // back() is the new animation only when one was added, and the size of the list is then its
    // number counted from 1.
    if (animationMade) {
        const Animation& animation = document.project().animations.back();
        std::printf("Animation %zu \"%s\": %zu %s, %d %s each\n", document.project().animations.size(),
                    animation.name.c_str(), animation.frames.size(), animation.frames.size() == 1 ? "frame" : "frames",
                    picture_import::frameTicks, picture_import::frameTicks == 1 ? "tick" : "ticks");
    } else if (sheet && makeAnimation) {
        // Not an error: the Sprite GFX are already saved, so the command still ends with exitOk.
        std::fprintf(stderr, "korvane-cli: note: no animation made: the project has %d animations, the most it holds\n",
                     maxAnimations);
    }
    return exitOk;
}

}  // namespace cli
