// The arguments of the korvane executable: `korvane [PROJECT]`, --help, --version.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct StartRequest {
    enum class Action { Run, ShowHelp, ShowVersion, UsageError };
    Action action = Action::Run;
    std::optional<std::string> project;  // the project to open at start
    std::string error;                   // for UsageError: one line, without the program name
};

// `args` excludes the program name. "--" ends the options, so a project whose
// name starts with "-" can still be given.
StartRequest parseStartArguments(const std::vector<std::string>& args);

// The --help text.
std::string startUsageText();

inline constexpr int startUsageExitCode = 2;
