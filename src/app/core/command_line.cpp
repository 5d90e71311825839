/*
 * Turns the program's arguments into one StartRequest and holds the help text. The arguments are
 * read left to right, and the first one that asks for help or the version, or that is wrong,
 * decides the answer at once. Only when all of them pass is the gathered request returned, with
 * Run as its action and perhaps a project.
 */
#include "app/core/command_line.h"

StartRequest parseStartArguments(const std::vector<std::string>& args)
{
    StartRequest request;
    // Builds the answer from a fresh StartRequest, so a project already read is not carried into a
    // help, version or error result.
    auto only = [](StartRequest::Action action, std::string message = {}) {
        StartRequest answer;
        answer.action = action;
        answer.error = std::move(message);
        return answer;
    };
    auto fail = [&only](std::string message) { return only(StartRequest::Action::UsageError, std::move(message)); };
    bool optionsEnded = false;
    for (const std::string& arg : args) {
        // A lone "-" is too short to be an option and counts as a project name, as does anything
        // after "--", even a second "--".
        const bool isOption = !optionsEnded && arg.size() > 1 && arg[0] == '-';
        if (isOption && arg == "--") {
            optionsEnded = true;
        } else if (isOption && (arg == "--help" || arg == "-h")) {
            // Returning here leaves later arguments unchecked: "--help --bad" shows the help,
            // while "--bad --help" is an error.
            return only(StartRequest::Action::ShowHelp);
        } else if (isOption && (arg == "--version" || arg == "-V")) {
            return only(StartRequest::Action::ShowVersion);
        } else if (isOption) {
            return fail("unknown option \"" + arg + "\" (korvane --help lists the options)");
        } else if (request.project) {
            return fail("only one PROJECT can be opened (korvane --help shows the usage)");
        } else if (arg.empty()) {
            return fail("the PROJECT name is empty");
        } else {
            request.project = arg;
        }
    }
    return request;
}

std::string startUsageText()
{
    return "Usage: korvane [PROJECT]\n"
           "       korvane --help | --version\n"
           "\n"
           "Opens the MSX2 sprite editor, with PROJECT (a .vedrak file) loaded when given.\n"
           "\n"
           "  -h, --help     show this text and exit\n"
           "  -V, --version  show the version and exit\n"
           "  --             end of options: the next argument is the PROJECT\n"
           "\n"
           "Settings and window positions are kept in $XDG_CONFIG_HOME/korvane/\n"
           "(~/.config/korvane/ by default). korvane-cli exports projects without a window.\n"
           "Exit status: 0 after a normal quit, 1 when the window cannot be opened, 2 for\n"
           "wrong arguments or when OpenGL cannot be loaded.\n";
}
