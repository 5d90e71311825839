// "Run on MSX2" keeps one emulator: the decision, and the link with stand-in
// emulators (tests/unit/emulator/stand_in_openmsx.h) started through its
// starter.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "emulator/live_link.h"
#include "emulator/msx_launcher.h"
#include "unit/emulator/stand_in_openmsx.h"
#include "unit/emulator/test_scoped_env.h"
#include "unit/emulator/test_stand_in_emulator.h"
#include "unit/export/export_fixture.h"

using namespace openmsx_link;
namespace fs = std::filesystem;

// Reload needs all three to hold: started by a run, still alive, and the same machine. An ended
// emulator gives Start even when its machine differs, since nothing is left to close; Restart is
// for a live one on the wrong machine.
TEST(RunDecision, ReloadsOnlyTheLiveEmulatorARunStartedWithTheSameMachine)
{
    struct Case {
        const char* what;
        std::optional<HeldEmulator> held;
        const char* machine;
        RunStep step;
    };
    const Case cases[] = {
        {"nothing held", std::nullopt, "C-BIOS_MSX2", RunStep::Start},
        {"started by a run, alive", HeldEmulator{true, true, "C-BIOS_MSX2"}, "C-BIOS_MSX2", RunStep::Reload},
        {"started by a run, ended", HeldEmulator{true, false, "C-BIOS_MSX2"}, "C-BIOS_MSX2", RunStep::Start},
        {"the other machine", HeldEmulator{true, true, "C-BIOS_MSX2"}, "C-BIOS_MSX1", RunStep::Restart},
        {"the other machine, ended", HeldEmulator{true, false, "C-BIOS_MSX1"}, "C-BIOS_MSX2", RunStep::Start},
        {"connected to, not started", HeldEmulator{false, true, ""}, "C-BIOS_MSX2", RunStep::Start},
    };
    for (const Case& c : cases)
        EXPECT_EQ(decideRun(c.held, c.machine), c.step) << c.what;
}

namespace {

// Member order matters here: `program` is built from `dir`, and `emulatorVariable` from `program`,
// so each must be declared after what it uses.
class RunOnMsx2 : public ::testing::Test {
protected:
    void SetUp() override
    {
        export_fixture::writeFile(program, "#!/bin/sh\n");
        fs::permissions(program, fs::perms::owner_all);
        patterns.assign(64, SpritePattern::blank());
        patterns[1].pixels.fill(1);
        patterns[1].lineColour.fill(5);
        gfx = SpriteGfx{"g", {{40, 50, 1, true}}};
        // Each channel stays within 0 to 7 for all 16 codes: code 15 gives 7, 7, 3 and code 10
        // gives 2, 5, 3.
        for (int code = 0; code < 16; ++code)
            palette.entries.push_back(packPaletteEntry(code % 8, code / 2, 3));
        link.starter = [this](const std::vector<std::string>& arguments, std::string&) {
            started.push_back(std::make_unique<stand_in::StartedStandIn>());
            started.back()->arguments = arguments;
            if (refuseNextCartridges)
                started.back()->refuseCartridges = true;
            return started.back()->emulator.connect();
        };
    }
    void TearDown() override { link.disconnect(); }

    // An empty result means success, which is what the tests assert.
    std::string run(const SpriteGeometry& geometry = spriteGeometry)
    {
        return link.runRom(gfx, patterns, palette, base.string(), geometry);
    }
    // Gives the argument after "-machine", or an empty string when the flag is absent or comes
    // last.
    std::string machineOf(const stand_in::StartedStandIn& standIn) const
    {
        const auto at = std::find(standIn.arguments.begin(), standIn.arguments.end(), "-machine");
        return at != standIn.arguments.end() && at + 1 != standIn.arguments.end() ? *(at + 1) : "";
    }
    // Counts direct entries of any kind, files as well as folders, so the program file alone gives
    // 1.
    size_t foldersIn(const fs::path& folder) const
    {
        return size_t(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
    }

    export_fixture::TempDir dir;
    fs::path program = dir.path / "openmsx", base = dir.path;
    ScopedEnv emulatorVariable{msx_run::emulatorVariable, program.string()};
    std::vector<SpritePattern> patterns;
    SpriteGfx gfx;
    Palette palette{"p", {}};
    bool refuseNextCartridges = false;
    // Declared before the link: a stand-in outlives the connection to it.
    std::vector<std::unique_ptr<stand_in::StartedStandIn>> started;
    Link link;
};

}  // namespace

TEST_F(RunOnMsx2, TheSecondRunShowsItsRomOnTheEmulatorTheFirstStarted)
{
    ASSERT_EQ(run(), "");
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(machineOf(*started[0]), "C-BIOS_MSX2");
    EXPECT_EQ(link.runMachine(), "C-BIOS_MSX2");
    // The ROM path is the last argument of a start; later ROMs arrive as cartridge commands
    // instead.
    const std::string firstRom = started[0]->arguments.back();
    EXPECT_EQ(export_fixture::readFile(firstRom), runRomFor(gfx, patterns, palette).rom);

    // Both edits change what the second ROM is built from, so the comparison below is against the
    // new data and not the first run's.
    patterns[1].lineColour.fill(9);
    gfx.layers[0].x = 70;
    ASSERT_EQ(run(), "");
    ASSERT_EQ(started.size(), 1u) << "no second emulator";
    const std::vector<std::string> cartridges = started[0]->cartridges();
    ASSERT_EQ(cartridges.size(), 1u);
    EXPECT_NE(cartridges[0], firstRom);
    EXPECT_EQ(export_fixture::readFile(cartridges[0]), runRomFor(gfx, patterns, palette).rom);
    EXPECT_NE(started[0]->emulator.commands().back().find("; reset"), std::string::npos)
        << started[0]->emulator.commands().back();
    EXPECT_FALSE(fs::exists(firstRom)) << "the ROM it no longer shows is removed";
    EXPECT_TRUE(link.connected());

    // Disconnecting must also remove the ROM still being shown, leaving the base folder as it was
    // before the first run.
    link.disconnect();
    EXPECT_FALSE(fs::exists(cartridges[0]));
    EXPECT_EQ(foldersIn(base), 1u) << "only the stand-in program is left";
}

TEST_F(RunOnMsx2, ANewEmulatorWhenTheFirstEndedOrRefusedTheRom)
{
    struct Case {
        const char* what;
        bool hangUp;
        bool refuse;
    };
    for (const Case c : {Case{"it ended", true, false}, Case{"it refused the cartridge", false, true}}) {
        SCOPED_TRACE(c.what);
        started.clear();
        refuseNextCartridges = c.refuse;
        ASSERT_EQ(run(), "");
        ASSERT_EQ(started.size(), 1u);
        if (c.hangUp)
            started[0]->emulator.hangUp();
        // Hanging up may take a moment to show, so wait for it before the second run; in the
        // refusal case the condition holds at once.
        ASSERT_TRUE(eventually([&] { return !c.hangUp || started[0]->emulator.ended(); }));
        refuseNextCartridges = false;
        ASSERT_EQ(run(), "");
        ASSERT_EQ(started.size(), 2u);
        EXPECT_TRUE(started[0]->emulator.ended()) << "the first one is let go";
        // The replacement gets its ROM as a start argument, so no cartridge command may have
        // reached it.
        EXPECT_TRUE(started[1]->cartridges().empty());
        EXPECT_EQ(export_fixture::readFile(started[1]->arguments.back()), runRomFor(gfx, patterns, palette).rom);
        link.disconnect();
    }
}

TEST_F(RunOnMsx2, AnotherMachineRestartsTheEmulator)
{
    // This geometry makes the run choose C-BIOS_MSX1, while the default one gives C-BIOS_MSX2. The
    // third run below repeats it and must reload: still two starts, and one cartridge on the
    // second.
    const SpriteGeometry msx1 = geometryFor({1, 16, false});
    ASSERT_EQ(run(), "");
    ASSERT_EQ(run(msx1), "");
    ASSERT_EQ(started.size(), 2u);
    EXPECT_EQ(machineOf(*started[1]), "C-BIOS_MSX1");
    EXPECT_EQ(link.runMachine(), "C-BIOS_MSX1");
    EXPECT_TRUE(started[0]->emulator.ended()) << "the MSX2 emulator is closed";
    EXPECT_TRUE(started[0]->cartridges().empty());
    EXPECT_EQ(export_fixture::readFile(started[1]->arguments.back()), runRomFor(gfx, patterns, palette, msx1).rom);

    ASSERT_EQ(run(msx1), "");
    EXPECT_EQ(started.size(), 2u);
    EXPECT_EQ(started[1]->cartridges().size(), 1u);
}

// An adopted connection was not started by a run, so the run must start its own emulator, send the
// adopted one no cartridge and move the link to the new one.
TEST_F(RunOnMsx2, AnEmulatorConnectedToIsNotReloaded)
{
    stand_in::StartedStandIn theirs;
    ASSERT_EQ(link.adopt(theirs.emulator.connect()), "");
    ASSERT_EQ(run(), "");
    ASSERT_EQ(started.size(), 1u);
    EXPECT_TRUE(theirs.cartridges().empty());
    EXPECT_TRUE(link.connected());
    EXPECT_EQ(link.runMachine(), "C-BIOS_MSX2");
}

TEST_F(RunOnMsx2, LiveIsRefusedWithTheReasonForRomsItCannotReach)
{
    struct Case {
        const char* what;
        SpriteGeometry geometry;
        int pattern;
        const char* reason;  // empty: Live pushes
    };
    // Each refused row differs from the first in one respect: pattern 40 instead of 1, or the
    // geometry instead of `spriteGeometry`.
    const Case cases[] = {
        {"bank patterns 0 to 31", spriteGeometry, 1, ""},
        {"a pattern past 31", spriteGeometry, 40, "past number 31"},
        {"sprite mode 1", geometryFor({1, 16, false}), 1, "sprites of another kind"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Gives the layer's pattern the same visible content in each case; for pattern 1 this
        // copies it onto itself.
        patterns[size_t(c.pattern)] = patterns[1];
        gfx.layers[0].pattern = c.pattern;
        ASSERT_EQ(run(c.geometry), "");
        link.live = true;
        Project project;
        project.patterns = patterns;
        project.spritesGFX = {gfx};
        link.editFinished(project, 0);
        const std::vector<std::string> said = link.poll();
        // An accepted edit says nothing; a refused one gives exactly one message that contains the
        // reason.
        if (*c.reason == '\0') {
            EXPECT_TRUE(said.empty());
        } else {
            ASSERT_EQ(said.size(), 1u);
            EXPECT_NE(said[0].find(c.reason), std::string::npos) << said[0];
        }
        // Switched off again so that the next case's run starts without Live.
        link.live = false;
    }
}
