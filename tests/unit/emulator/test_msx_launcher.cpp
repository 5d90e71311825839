// "Run on MSX2" with a stand-in emulator: a shell script given through
// KORVANE_OPENMSX that records its arguments and a copy of the ROM.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "emulator/msx_launcher.h"
#include "msx/rom_builder.h"
#include "unit/export/export_fixture.h"
#include "unit/emulator/test_scoped_env.h"
#include "unit/emulator/test_stand_in_emulator.h"

using namespace export_fixture;
namespace fs = std::filesystem;

namespace {

// The owner's execute bit is what sets this apart from a bare writeFile(): the lookup test expects
// a file without it to be refused as a program.
void writeProgram(const fs::path& path, const std::string& text)
{
    writeFile(path, text);
    fs::permissions(path, fs::perms::owner_all);
}

// The fixture shares its name with the class under test, so inside a test body plain Launcher
// means the fixture and the tests have to write msx_run::Launcher.
class Launcher : public ::testing::Test {
protected:
    void SetUp() override
    {
        patterns.assign(64, SpritePattern::blank());
        patterns[1].pixels.fill(1);
        patterns[1].lineColour.fill(5);
        gfx = SpriteGfx{"g", {{40, 50, 1, true}}};
        // The channels stay within 0 to 7: the last code, 15, gives 15 % 8 = 7 and 15 / 2 = 7.
        for (int code = 0; code < 16; ++code)
            palette.entries.push_back(packPaletteEntry(code % 8, code / 2, 3));
        fs::create_directory(dir.path / "emulator");
        program = dir.path / "emulator" / "openmsx-stand-in";
        writeStandInEmulator(program);
        // Folder names a shell would take apart, to show that none is involved.
        base = dir.path / "tmp dir;$(touch pwned)'\"";
        fs::create_directory(base);
    }

    TempDir dir;
    std::vector<SpritePattern> patterns;
    SpriteGfx gfx;
    Palette palette{"p", {}};
    fs::path program, base;
};

}  // namespace

TEST_F(Launcher, FindsTheEmulatorThroughTheVariableOrPath)
{
    const fs::path onPath = dir.path / "bin";
    fs::create_directories(onPath / "sub" / "openmsx");  // a folder of that name is no program
    writeProgram(onPath / "openmsx", "#!/bin/sh\n");
    writeFile(dir.path / "not-runnable", "x");
    // The folder that holds a directory called openmsx comes first, so the search has to step over
    // it and go on to the next PATH entry.
    const std::string pathVar = (onPath / "sub").string() + ":" + onPath.string();
    struct Case {
        std::optional<std::string> override, path;
        std::string program;  // empty: not found
        std::string errorPart;
    };
    // An empty override counts as unset and falls back to PATH. An override that names something
    // unusable is an error, even though pathVar holds a program that would do.
    const Case cases[] = {
        {program.string(), pathVar, program.string(), ""},
        {"", pathVar, (onPath / "openmsx").string(), ""},
        {std::nullopt, pathVar, (onPath / "openmsx").string(), ""},
        {std::nullopt, (onPath / "sub").string(), "", "install the Debian packages openmsx and cbios"},
        {std::nullopt, std::nullopt, "", "install the Debian packages openmsx and cbios"},
        {(dir.path / "not-runnable").string(), pathVar, "", "KORVANE_OPENMSX names"},
        {(dir.path / "missing").string(), pathVar, "", "not a program that can be started"},
    };
    for (const Case& c : cases) {
        // A null pointer stands for an unset variable, which keeps that case apart from a variable
        // that is set but empty.
        const msx_run::Found found = msx_run::findEmulator(c.override ? c.override->c_str() : nullptr,
                                                           c.path ? c.path->c_str() : nullptr);
        EXPECT_EQ(found.program, c.program) << c.override.value_or("(unset)") << " " << c.path.value_or("(unset)");
        if (c.program.empty())
            EXPECT_NE(found.error.find(c.errorPart), std::string::npos) << found.error;
        else
            EXPECT_EQ(found.error, "");
    }
}

TEST_F(Launcher, StartsTheEmulatorOnTheRomWithoutWaitingForIt)
{
    ScopedEnv emulator("KORVANE_OPENMSX", program.string());
    msx_run::Launcher launcher;
    ASSERT_EQ(launcher.run(gfx, patterns, palette, base.string()), "");
    // run() came back while the stand-in waits for "go": nothing blocked.
    EXPECT_EQ(launcher.running(), 1);
    const fs::path standInDir = program.parent_path();
    // The child runs beside the test, so its files are waited for rather than expected at once.
    ASSERT_TRUE(eventually([&] { return fs::exists(standInDir / "args"); }));
    EXPECT_TRUE(launcher.poll().empty());
    EXPECT_EQ(launcher.running(), 1);

    const std::vector<std::string> args = textLines(readFile(standInDir / "args"));
    ASSERT_EQ(args.size(), 4u);
    EXPECT_EQ(args[0], "-machine");
    EXPECT_EQ(args[1], "C-BIOS_MSX2");
    EXPECT_EQ(args[2], "-cart");
    // The ROM lies in a folder of its own below base, so going up two levels from the file must
    // give base exactly, odd characters included.
    const fs::path rom = args[3];
    EXPECT_EQ(rom.parent_path().parent_path(), base);
    EXPECT_EQ(readFile(standInDir / "rom"), msx_rom::buildRom(gfx, patterns, palette).rom);
    EXPECT_TRUE(fs::exists(rom));

    writeFile(standInDir / "go", "");
    ASSERT_TRUE(eventually([&] {
        EXPECT_TRUE(launcher.poll().empty());
        return launcher.running() == 0;
    }));
    EXPECT_FALSE(fs::exists(rom.parent_path())) << "the ROM folder goes once the emulator has ended";
    // Had a shell expanded the folder name, touch would have left its file in the folder it ran
    // in: the test's current one or base.
    EXPECT_FALSE(fs::exists("pwned"));
    EXPECT_FALSE(fs::exists(base / "pwned"));
}

TEST_F(Launcher, AnEmulatorThatFailsIsReported)
{
    ScopedEnv emulator("KORVANE_OPENMSX", program.string());
    ScopedEnv status("STANDIN_STATUS", "3");
    writeFile(program.parent_path() / "go", "");
    msx_run::Launcher launcher;
    ASSERT_EQ(launcher.run(gfx, patterns, palette, base.string()), "");
    // Failures are gathered over several polls, so the size check below also catches one that is
    // reported twice.
    std::vector<std::string> failures;
    ASSERT_TRUE(eventually([&] {
        for (const std::string& failure : launcher.poll())
            failures.push_back(failure);
        return launcher.running() == 0;
    }));
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find("openMSX ended with status 3"), std::string::npos) << failures[0];
    EXPECT_NE(failures[0].find("cbios"), std::string::npos);
}

TEST_F(Launcher, MissingEmulatorOrUnbuildableRomStartsNothing)
{
    ScopedEnv noOverride("KORVANE_OPENMSX", std::nullopt);
    // PATH names a folder that does not exist, so an openMSX installed on the test machine can't
    // be found.
    ScopedEnv emptyPath("PATH", (dir.path / "emulator" / "nothing-here").string());
    msx_run::Launcher launcher;
    const std::string error = launcher.run(gfx, patterns, palette, base.string());
    EXPECT_NE(error.find("openMSX was not found"), std::string::npos) << error;
    EXPECT_NE(error.find("install the Debian packages openmsx and cbios"), std::string::npos) << error;
    EXPECT_EQ(launcher.running(), 0);
    EXPECT_TRUE(fs::is_empty(base)) << "no ROM is left behind";

    // From here on an emulator can be found, so the errors that follow come from the ROM and the
    // temporary folder, not from the lookup.
    ScopedEnv emulator("KORVANE_OPENMSX", program.string());
    const SpriteGfx outside{"g", {{300, 0, 1, true}}};
    EXPECT_EQ(launcher.run(outside, patterns, palette, base.string()),
              "Can't build the MSX2 ROM: layer 0 is at (300, 0), outside the sprite space");
    EXPECT_EQ(launcher.running(), 0);
    const std::string unwritable = launcher.run(gfx, patterns, palette, (dir.path / "no such folder").string());
    EXPECT_NE(unwritable.find("Can't create a temporary folder"), std::string::npos) << unwritable;
    EXPECT_EQ(launcher.running(), 0);
    EXPECT_TRUE(fs::is_empty(base));
}
