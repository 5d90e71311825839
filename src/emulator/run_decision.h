// What "Run on MSX2" does with the emulator the link already holds: start a
// new one, load the new ROM into it and reset it, or end it and start one
// with the machine the project needs.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace openmsx_link {

enum class RunStep { Start, Reload, Restart };

// The emulator the link is connected to when Run on MSX2 is pressed.
struct HeldEmulator {
    bool startedByRun = false;  // started by Run on MSX2, not one connected to
    bool alive = false;         // it still answers
    std::string machine;        // the machine it was started with
};

// An emulator connected to from outside is never reloaded: it is somebody
// else's program, and a new one is started beside it.
RunStep decideRun(const std::optional<HeldEmulator>& held, std::string_view machine);

}  // namespace openmsx_link
