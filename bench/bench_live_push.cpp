// The live push: the time from a finished edit to its VRAM write being
// answered, for one pattern and for the whole bank, with the connection's own
// round trip (one empty command) as the floor. Against a real openMSX
// (C-BIOS MSX2, no renderer, -control stdio) when one is installed, else
// against the unit tests' stand-in.
#include <benchmark/benchmark.h>

#include <memory>

#include "document/document.h"
#include "emulator/live_link.h"
#include "emulator/msx_launcher.h"
#include "unit/emulator/stand_in_openmsx.h"

namespace {

struct Target {
    stand_in::FakeMachine machine;
    std::unique_ptr<stand_in::StandInOpenmsx> standIn;
    openmsx_link::Link link;
    bool real = false;

    Target()
    {
        const msx_run::Found emulator = msx_run::findEmulator();
        std::string error;
        if (!emulator.program.empty()) {
            std::unique_ptr<openmsx_link::Connection> connection = openmsx_link::Connection::start(
                {emulator.program, "-machine", msx_run::machineName}, error, "/dev/null");
            // SCREEN 5's registers, set as a game would.
            if (connection && connection->command("set renderer none; set throttle off; set power on").ok
                && connection->command("vdpreg 0 6; vdpreg 1 0x62; vdpreg 5 0xEF; vdpreg 6 0x0F; vdpreg 11 0").ok)
                real = link.adopt(std::move(connection)).empty();
        }
        if (!real) {
            machine.registers[0] = 0x06;
            machine.registers[1] = 0x62;
            machine.registers[5] = 0xEF;
            machine.registers[6] = 0x0F;
            standIn = std::make_unique<stand_in::StandInOpenmsx>(
                [this](const std::string& command) { return machine.handle(command); });
            link.adopt(standIn->connect());
        }
        link.live = true;
    }
};

Target& target()
{
    static Target* shared = new Target();  // one emulator for every benchmark
    return *shared;
}

void label(benchmark::State& state) { state.SetLabel(target().real ? "openMSX" : "stand-in"); }

void BM_LiveRoundTrip(benchmark::State& state)
{
    openmsx_link::Link& link = target().link;
    for (auto _ : state)
        if (!link.ping())
            state.SkipWithError("the emulator did not answer");
    label(state);
}
BENCHMARK(BM_LiveRoundTrip)->Unit(benchmark::kMicrosecond);

void pushEdits(benchmark::State& state, int patterns)
{
    openmsx_link::Link& link = target().link;
    Project project;
    Document document(project);
    document.newProject();
    link.live = false;
    link.editFinished(project, -1);
    link.live = true;
    link.editFinished(project, -1);  // the baseline
    int value = 1;
    for (auto _ : state) {
        for (int i = 0; i < patterns; ++i)
            document.editPattern("Paint", i, [value](SpritePattern& p) {
                for (int x = 0; x < 16; ++x)
                    for (int y = 0; y < 16; ++y)
                        p.setPixel(x, y, (x + y + value) % 2);
            });
        value = 1 - value;
        link.editFinished(project, -1);
        link.flush();
    }
    label(state);
}

void BM_LivePushOnePattern(benchmark::State& state) { pushEdits(state, 1); }
BENCHMARK(BM_LivePushOnePattern)->Unit(benchmark::kMicrosecond);

void BM_LivePushFullBank(benchmark::State& state) { pushEdits(state, 64); }
BENCHMARK(BM_LivePushFullBank)->Unit(benchmark::kMicrosecond);

}  // namespace
