// The openMSX tests skip (exit 77) when a program they need is missing,
// except under `make test`, which installs every such program first and
// sets KORVANE_REQUIRE_TOOLS=1: there a missing one fails the test (exit 1).
#include <cstdlib>
#include <string>

#include <sys/wait.h>

#include <gtest/gtest.h>

namespace {

// The exit status of emulator_require for a program that is nowhere.
int requireMissing(const std::string& environment)
{
    const std::string script = std::string(KORVANE_SOURCE_DIR) + "/tests/emulator/emulator_common.sh";
    const std::string command = "env -u KORVANE_REQUIRE_TOOLS " + environment + " bash -c '. \"" + script
        + "\"; emulator_require \"korvane-no-such-package\" korvane-no-such-program; exit 0' >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST(RequiredTools, AMissingProgramSkipsOutsideMakeTestAndFailsUnderIt)
{
    EXPECT_EQ(requireMissing(""), 77);
    EXPECT_EQ(requireMissing("KORVANE_REQUIRE_TOOLS=1"), 1);
}

TEST(RequiredTools, AnInstalledProgramPasses)
{
    const std::string script = std::string(KORVANE_SOURCE_DIR) + "/tests/emulator/emulator_common.sh";
    const std::string command = "KORVANE_REQUIRE_TOOLS=1 bash -c '. \"" + script
        + "\"; emulator_require \"coreutils\" env; exit 0' >/dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0);
}
