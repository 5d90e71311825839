// Every korvane-cli command refuses an empty positional argument as a usage
// error (exit 2) before it reads or writes anything: an empty DIR would be
// the working folder (a Makefile's empty variable), an empty file no file.
#include <gtest/gtest.h>

#include "unit/cli/test_cli_runner.h"
#include "unit/project/test_project_file_support.h"

namespace {

struct EmptyCase {
    const char* command;     // with %s where the empty argument goes
    const char* name;        // the argument's name in the message
};

std::string replaced(const std::string& text, const std::string& what, const std::string& with)
{
    std::string out = text;
    for (size_t at = out.find(what); at != std::string::npos; at = out.find(what, at + with.size()))
        out.replace(at, what.size(), with);
    return out;
}

}  // namespace

TEST(CliEmptyArguments, EveryCommandRefusesAnEmptyArgumentWithExit2)
{
    const std::string project = quote(storage_test::dataPath("edited_project.vedrak"));
    const std::string picture = quote(std::string(KORVANE_SOURCE_DIR) + "/tests/data/empty.sprgfx");
    const EmptyCase cases[] = {
        {"export PROJ ''", "DIR"},
        {"export '' out", "PROJECT"},
        {"export --format c PROJ ''", "DIR"},
        {"render PROJ 1 ''", "OUT.png"},
        {"render '' 1 out.png", "PROJECT"},
        {"render PROJ '' out.png", "GFX"},
        {"render --animation 1 PROJ ''", "OUT.gif"},
        {"render --animation 1 '' out.gif", "PROJECT"},
        {"rom PROJ 1 ''", "OUT.rom"},
        {"rom '' 1 out.rom", "PROJECT"},
        {"import PROJ ''", "IMAGE.png"},
        {"import '' PIC", "PROJECT"},
    };
    for (const EmptyCase& c : cases) {
        const std::string args = replaced(replaced(c.command, "PROJ", project), "PIC", picture);
        SCOPED_TRACE(args);
        storage_test::TempDir work;
        const std::string command = "cd " + quote(work.path().string()) + " && " + quote(KORVANE_CLI) + " " + args
            + " >out.txt 2>err.txt";
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 2);
        const std::string err = storage_test::readBytes(work / "err.txt");
        const std::string expected = std::string("korvane-cli: ") + c.name + " is empty"
            + (std::string(c.name) == "DIR" ? " (\".\" names the working folder)" : "") + " (see korvane-cli --help)\n";
        EXPECT_EQ(err, expected);
        EXPECT_EQ(work.listing(), "err.txt\nout.txt\n") << "nothing is written in the working folder";
    }
}
