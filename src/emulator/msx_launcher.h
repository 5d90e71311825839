// "Run on MSX2": builds the ROM of a Sprite GFX into a temporary file and
// starts openMSX on it with the C-BIOS MSX2 machine (C-BIOS MSX1 for a
// project of sprite mode 1), as a child process
// started from an argument list (never through a shell). Nothing here
// waits for the emulator: poll() reaps children that have ended.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

#include "project/project.h"

namespace msx_run {

inline constexpr const char* emulatorVariable = "KORVANE_OPENMSX";
inline constexpr const char* emulatorName = "openmsx";
inline constexpr const char* machineName = "C-BIOS_MSX2";
inline constexpr const char* msx1MachineName = "C-BIOS_MSX1";

// The machine a ROM of `geometry` runs on.
const char* machineFor(const SpriteGeometry& geometry);

struct Found {
    std::string program;  // the path to start, empty when not found
    std::string error;    // why not, else empty
};

// The emulator to start: `override` (the value of KORVANE_OPENMSX) when it is
// set and not empty, else "openmsx" in one of the folders of `path` (the
// value of PATH). Either may be null.
Found findEmulator(const char* override, const char* path);

// The same with this process's environment.
Found findEmulator();

// The argument list openMSX is started with, program name first.
std::vector<std::string> emulatorArguments(const std::string& program, const std::string& romPath,
                                           const char* machine = machineName);

class Launcher {
public:
    Launcher() = default;
    Launcher(const Launcher&) = delete;
    Launcher& operator=(const Launcher&) = delete;
    // Emulators still running are left running; ROM files of those that
    // ended are removed.
    ~Launcher();

    // Builds the ROM into a new folder under `temporaryBase` (TMPDIR or /tmp
    // when empty), finds the emulator and starts it. Returns "" when started,
    // else the text of the "Error" popup.
    std::string run(const SpriteGfx& gfx, const std::vector<SpritePattern>& patterns, const Palette& palette,
                    const std::string& temporaryBase = {}, const SpriteGeometry& geometry = spriteGeometry);

    // Reaps the emulators that have ended, without waiting, and removes their
    // ROM files. Returns a message for each that ended with a failure.
    std::vector<std::string> poll();

    int running() const { return int(children.size()); }

private:
    struct Child {
        pid_t pid;
        std::string folder;
        std::string rom;
    };
    std::vector<Child> children;
};

}  // namespace msx_run
