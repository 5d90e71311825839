// korvane-cli capture and push without a running openMSX: usage errors and
// the reasons given when there is nothing to connect to. (The openMSX test
// tests/emulator/test_live_link.sh runs them against a real one.)
#include <gtest/gtest.h>

#include "unit/cli/test_cli_runner.h"

namespace {

TEST(CliLink, CaptureAndPushAreInTheUsage)
{
    const CliRun run = runCli("--help");
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("korvane-cli capture OUT.vedrak [--openmsx PID|SOCKET]"), std::string::npos);
    EXPECT_NE(run.out.find("korvane-cli push PROJECT [GFX] [--openmsx PID|SOCKET] [--palette N]"), std::string::npos);
}

TEST(CliLink, WrongArgumentsAreUsageErrors)
{
    EXPECT_EQ(runCli("capture").status, 2);
    EXPECT_EQ(runCli("capture a b").status, 2);
    EXPECT_EQ(runCli("push").status, 2);
    EXPECT_EQ(runCli("push p.vedrak 1 2").status, 2);
    EXPECT_EQ(runCli("push p.vedrak x").status, 2);
}

TEST(CliLink, NoEmulatorToConnectToIsAFailureWithItsReason)
{
    export_fixture::TempDir folder;
    const std::string env = "TMPDIR=" + quote(folder.path.string()) + " ";
    const std::string out = quote((folder.path / "out.vedrak").string());
    // runCli puts the binary first: give TMPDIR through the environment of a shell.
    const std::string command = "env " + env + quote(KORVANE_CLI) + " capture " + out + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string text;
    char buffer[512];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
        text.append(buffer, n);
    const int status = ::pclose(pipe);
    EXPECT_EQ(WEXITSTATUS(status), 1) << text;
    EXPECT_NE(text.find("no openMSX of this user is running"), std::string::npos) << text;
    EXPECT_FALSE(std::filesystem::exists(folder.path / "out.vedrak"));

    const CliRun socket = runCli("capture " + out + " --openmsx " + quote((folder.path / "socket.1").string()));
    EXPECT_EQ(socket.status, 1);
    EXPECT_NE(socket.err.find("socket.1"), std::string::npos) << socket.err;
}

}  // namespace
