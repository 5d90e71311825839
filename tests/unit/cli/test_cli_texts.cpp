// korvane-cli's short options and the counts in its messages.
#include <gtest/gtest.h>

#include "base/version.h"
#include "project/project_storage.h"
#include "unit/cli/test_cli_runner.h"
#include "unit/export/export_fixture.h"

using namespace export_fixture;

// Runs the program and compares the texts it prints with what the user should read. The version
// must come out alike from both spellings and after a command name. The second test saves a small
// project and asks for numbers just past its end, so that the messages have to state the counts.
TEST(CliTexts, ShortVersionOption)
{
    // "export -V" lacks export's arguments, yet must print the version and succeed.
    for (const char* option : {"-V", "--version", "export -V"}) {
        const CliRun run = runCli(option);
        EXPECT_EQ(run.status, 0) << option;
        EXPECT_EQ(run.out, std::string("korvane-cli ") + korvaneVersion() + "\n") << option;
    }
    EXPECT_NE(runCli("--help").out.find("(or -h, -V)"), std::string::npos);
}

TEST(CliTexts, OneOfAKindIsSingular)
{
    Project project;
    fill(project);
    // A count of 1 is needed for the singular "1 animation"; the palettes case below shows the
    // plural.
    project.animations.resize(1);
    TempDir dir;
    const std::string file = (dir.path / "one.vedrak").string();
    ASSERT_EQ(storage::save(project, file, false).code(), 0);
    struct Case {
        std::string args;
        std::string message;
    };
    const Case cases[] = {
        {"render " + quote(file) + " --animation 2 " + quote((dir.path / "a.gif").string()),
         "the project has 1 animation; there is no number 2"},
        {"render " + quote(file) + " 3 " + quote((dir.path / "a.png").string()),
         "the project has 2 Sprite GFX; there is no number 3"},
        {"render " + quote(file) + " 1 " + quote((dir.path / "a.png").string()) + " --palette 3",
         "the project has 2 palettes; there is no number 3"},
    };
    for (const Case& c : cases) {
        const CliRun run = runCli(c.args);
        EXPECT_EQ(run.status, 2) << c.args;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
}
