// korvane-cli capture and push: the live link with a running openMSX from
// the command line, for build scripts and tests.

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "cli/cli_commands.h"
#include "cli/cli_common.h"
#include "document/document.h"
#include "emulator/live_push.h"
#include "emulator/openmsx_connection.h"
#include "emulator/sprite_capture.h"

namespace cli {

// Moves sprites between a project and a running openMSX, in one direction per command.
// captureCommand reads the emulator's tables, turns them into a Capture and builds a new project
// from it, which it saves; pushCommand reads a project, settles which Sprite GFX and palette were
// asked for, and writes them through a PushTarget. Both find the emulator through connectFrom and
// stop at the first failure.
const char* const captureUsage = "  korvane-cli capture OUT.vedrak [--openmsx PID|SOCKET]\n";
const char* const captureHelp =
    "capture reads the sprites a running openMSX shows (the sprite mode and size\n"
    "        from its VDP registers, the pattern, attribute and colour tables and\n"
    "        the palette) into a new project of the machine's sprite mode, size\n"
    "        and magnification: the patterns, a Sprite GFX of the planes before\n"
    "        the attribute table's end mark, the palette. --openmsx\n"
    "        names the emulator by process id or socket (default: the only one).\n";
const char* const pushUsage = "  korvane-cli push PROJECT [GFX] [--openmsx PID|SOCKET] [--palette N]\n";
const char* const pushHelp =
    "push    writes the project's patterns into a running openMSX's sprite pattern\n"
    "        table at the address its registers name; with GFX also the colour\n"
    "        lines of the planes that show that Sprite GFX, with --palette N the\n"
    "        palette. Only the bytes that differ are written.\n";

namespace {

// A null result comes with the reason in error, which both commands print.
std::unique_ptr<openmsx_link::Connection> connectFrom(const Arguments& parsed, std::string& error)
{
    std::string choice;
    for (const auto& [name, value] : parsed.options)
        if (name == "--openmsx")
            choice = value;
    return openmsx_link::connectChoice(choice, error);
}

}  // namespace

int captureCommand(const std::vector<std::string>& args)
{
    const Arguments parsed = splitArguments(args, {"--openmsx"}, {});
    if (parsed.positional.size() != 1)
        return usageError("capture needs OUT.vedrak");
    std::string error;
    std::unique_ptr<openmsx_link::Connection> connection = connectFrom(parsed, error);
    if (!connection)
        return failure(error);
    // The tables come back either way, so a failed read shows only in error.
    const openmsx_link::CaptureTables tables = openmsx_link::readCaptureTables(*connection, error);
    if (!error.empty())
        return failure(error);
    const openmsx_link::Capture capture = openmsx_link::captureFrom(tables);
    if (!capture.error.empty())
        return failure(capture.error);
    Project project;
    Document document(project);
    document.newProject();
    // Mode, size and magnification are set first, so that addCapture puts the patterns into a
    // project already of the machine's kind.
    document.setSpriteMode(capture.kind.spriteMode);
    document.setSpriteSize(capture.kind.spriteSize);
    document.setMagnified(capture.kind.magnified);
    if (const std::string refused = openmsx_link::addCapture(document, capture); !refused.empty())
        return failure(refused);
    if (document.save(parsed.positional[0]) != 0)
        return failure("can't write " + parsed.positional[0]);
    std::printf("%s: %s\n", connection->label().c_str(), capture.note.c_str());
    // Palette numbers index the list directly, as in pushCommand, so with two palettes in the list
    // this prints 1.
    if (!capture.palette.entries.empty())
        std::printf("palette %d\n", int(document.project().palettes.size()) - 1);
    return exitOk;
}

int pushCommand(const std::vector<std::string>& args)
{
    const Arguments parsed = splitProjectArguments(args, {"--openmsx", "--palette"}, {});
    if (parsed.positional.empty() || parsed.positional.size() > 2)
        return usageError("push needs PROJECT and at most one GFX");
    // 0 means not given, since numbers on the command line count from 1.
    int gfxNumber = 0, paletteNumber = 0;
    if (parsed.positional.size() == 2)
        if (const auto refused = readGfxArgument(parsed.positional[1], gfxNumber))
            return *refused;
    for (const auto& [name, value] : parsed.options)
        if (name == "--palette")
            if (const auto refused = readPaletteOption(value, paletteNumber))
                return *refused;
    Project project;
    if (!projectRead(storage::read(project, parsed.positional[0], repairOf(parsed)), parsed.positional[0]))
        return exitFailure;
    // An argument left out is checked as 1, so "push P 3" passes 3 and 1. With neither given the
    // check is skipped, because only the patterns are pushed and nothing is looked up by number.
    if (gfxNumber > 0 || paletteNumber > 0)
        if (const auto refused = refuseShowing(project, std::max(gfxNumber, 1), std::max(paletteNumber, 1)))
            return *refused;
    std::string error;
    // Connects only after the project and the numbers have passed, so a bad argument never reaches
    // the emulator.
    std::unique_ptr<openmsx_link::Connection> connection = connectFrom(parsed, error);
    if (!connection)
        return failure(error);
    // Works on the connection by reference, so connection must outlive it; prepare has to succeed
    // before push.
    openmsx_link::PushTarget target(*connection);
    if (!target.prepare())
        return failure(target.error());
    openmsx_link::PushJob job;
    job.patterns = project.patterns;
    // A field left unset is how the job says that part is not wanted. GFX numbers count from 1
    // over a list from 0, so 3 takes spritesGFX[2]; the palette number below is not shifted.
    if (gfxNumber > 0)
        job.gfx = project.spritesGFX[size_t(gfxNumber - 1)];
    if (paletteNumber > 0)
        job.palette = project.palettes[size_t(paletteNumber)];
    const openmsx_link::PushResult result = target.push(job);
    if (!result.ok)
        return failure(result.error);
    std::printf("%s (%s): wrote %d VRAM bytes in %d writes, %d palette colours\n", connection->label().c_str(),
                openmsx_link::describe(target.state()).c_str(), result.bytes, result.writes, result.colours);
    return exitOk;
}

}  // namespace cli
