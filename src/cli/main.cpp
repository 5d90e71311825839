// korvane-cli: the project's export and the Sprite GFX preview from the
// command line, for build pipelines.
//
// Exit codes: 0 done, 1 a file could not be read or written or the project
// was refused, 2 wrong arguments.

#include <cstdio>
#include <string>
#include <vector>

#include "base/version.h"
#include "cli/cli_commands.h"
#include "cli/cli_common.h"

namespace {

// Picks the command named by the first argument and runs it with the arguments after it. One table
// drives both the dispatch in main and the usage text, so a new row is found by name and appears
// in the help with no other change here. main answers help and version requests before it looks
// for a command, and turns exceptions thrown by a command into an exit code.
struct Command {
    // Null in a row that only adds help text, such as the one for render --animation, which is
    // reached through render.
    const char* name;
    // The address of the text's variable, as in help below: the texts are defined in other files
    // and read when usageText() runs.
    const char* const* usage;
    const char* const* help;
    int (*run)(const std::vector<std::string>&);
};

const Command commands[] = {
    {"export", &cli::exportUsage, &cli::exportHelp, cli::exportCommand},
    {"render", &cli::renderUsage, &cli::renderHelp, cli::renderCommand},
    {nullptr, &cli::renderAnimationUsage, &cli::renderAnimationHelp, nullptr},
    {"rom", &cli::romUsage, &cli::romHelp, cli::romCommand},
    {"import", &cli::importUsage, &cli::importHelp, cli::importCommand},
    {"capture", &cli::captureUsage, &cli::captureHelp, cli::captureCommand},
    {"push", &cli::pushUsage, &cli::pushHelp, cli::pushCommand},
};

}  // namespace

const std::string& cli::usageText()
{
    // Built on the first call and kept, so the returned reference stays valid. Two passes over the
    // table put the usage lines ahead of the longer texts.
    static const std::string text = [] {
        std::string usage = "Usage:\n";
        for (const Command& command : commands)
            usage += *command.usage;
        usage += "  korvane-cli --help | --version (or -h, -V)\n\n";
        for (const Command& command : commands)
            usage += *command.help;
        usage += "\n--repair  (export, render, rom, import, push) loads a project that holds more\n"
                 "        than the editor keeps (Sprite GFX, layers, animations, frames, palette\n"
                 "        colours, patterns past the bank) or values out of range, as the\n"
                 "        editor's Load and repair does: each is dropped or brought into range,\n"
                 "        every change is printed as a note, and the file as it was is first\n"
                 "        copied to PROJECT.before-repair. Without it such a project is refused\n"
                 "        with the first place that would change (exit 1).\n";
        usage += "\nExit status: 0 done, 1 a file could not be read or written or the project\n"
                 "was refused (not a project, or one that loads only with --repair), 2 wrong\n"
                 "arguments (an empty file or folder name among them).\n";
        return usage;
    }();
    return text;
}

int main(int argc, char** argv)
{
    // With argc 0 there is no program name to skip, and starting at argv + 1 would put the start
    // of the range past its end.
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    for (const std::string& arg : args) {
        // What follows -- is not searched, so a file named -h can still be given.
        if (arg == "--")
            break;
        if (arg == "--help" || arg == "-h") {
            std::fputs(cli::usageText().c_str(), stdout);
            return cli::exitOk;
        }
        if (arg == "--version" || arg == "-V") {
            std::printf("korvane-cli %s\n", korvaneVersion());
            return cli::exitOk;
        }
    }
    if (args.empty())
        return cli::usageError("no command given");
    const std::string name = args[0];
    args.erase(args.begin());
    try {
        // The null test comes before the comparison, since comparing a std::string with a null
        // pointer is undefined.
        for (const Command& command : commands)
            if (command.name && name == command.name)
                return command.run(args);
        return cli::usageError("unknown command \"" + name + "\"");
    } catch (const cli::UsageError& error) {
        return cli::usageError(error.message);
    } catch (const std::exception& error) {
        return cli::failure(error.what());
    }
}
