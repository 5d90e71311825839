// The korvane executable's arguments.
#include <gtest/gtest.h>

#include <regex>

#include "app/core/command_line.h"
#include "base/version.h"

namespace {

using Action = StartRequest::Action;

// An empty project means that no name was given, which differs from a name that is an empty
// string. errorPart is ignored unless action is UsageError.
struct ArgumentCase {
    std::vector<std::string> args;
    Action action;
    std::optional<std::string> project;
    std::string errorPart;  // a piece of the message, for UsageError
};

}  // namespace

TEST(StartArguments, Table)
{
    // After "--" even "--help" is a project name. Help wins over a project given before it, but an
    // unknown option ahead of it wins over help: "-x --help" is an error. An empty argument is
    // reported, not treated as missing.
    const ArgumentCase cases[] = {
        {{}, Action::Run, std::nullopt, ""},
        {{"game.vedrak"}, Action::Run, "game.vedrak", ""},
        {{"/abs/path with space.vedrak"}, Action::Run, "/abs/path with space.vedrak", ""},
        {{"-"}, Action::Run, "-", ""},  // a lone dash is a name
        {{"--", "-odd.vedrak"}, Action::Run, "-odd.vedrak", ""},
        {{"--", "--help"}, Action::Run, "--help", ""},
        {{"--help"}, Action::ShowHelp, std::nullopt, ""},
        {{"-h"}, Action::ShowHelp, std::nullopt, ""},
        {{"game.vedrak", "--help"}, Action::ShowHelp, std::nullopt, ""},
        {{"--version"}, Action::ShowVersion, std::nullopt, ""},
        {{"-V"}, Action::ShowVersion, std::nullopt, ""},
        {{"--bogus"}, Action::UsageError, std::nullopt, "unknown option \"--bogus\""},
        {{"-x", "--help"}, Action::UsageError, std::nullopt, "unknown option \"-x\""},
        {{"--help=1"}, Action::UsageError, std::nullopt, "unknown option"},
        {{"a.vedrak", "b.vedrak"}, Action::UsageError, std::nullopt, "only one PROJECT"},
        {{""}, Action::UsageError, std::nullopt, "empty"},
    };
    for (const ArgumentCase& c : cases) {
        // Brackets keep empty arguments and spaces visible in a failure message: an empty argument
        // shows as "[] ".
        std::string shown;
        for (const std::string& arg : c.args)
            shown += "[" + arg + "] ";
        const StartRequest request = parseStartArguments(c.args);
        EXPECT_EQ(request.action, c.action) << shown;
        // Compared for errors too: a rejected command line must not hand back a project, even when
        // it named two.
        EXPECT_EQ(request.project, c.project) << shown;
        if (c.action == Action::UsageError) {
            EXPECT_NE(request.error.find(c.errorPart), std::string::npos) << shown << request.error;
            EXPECT_EQ(request.error.find('\n'), std::string::npos) << "one line: " << request.error;
        }
    }
}

TEST(StartArguments, UsageNamesEveryOptionAndTheSettingsFolder)
{
    const std::string usage = startUsageText();
    for (const char* part : {"korvane [PROJECT]", "--help", "--version", "~/.config/korvane/"})
        EXPECT_NE(usage.find(part), std::string::npos) << part;
}

TEST(StartArguments, VersionIsDotted)
{
    // regex_match has to cover the whole text, so "1.2.3" passes while "1.2" and "1.2.3-rc" fail.
    EXPECT_TRUE(std::regex_match(korvaneVersion(), std::regex(R"(\d+\.\d+\.\d+)"))) << korvaneVersion();
}
