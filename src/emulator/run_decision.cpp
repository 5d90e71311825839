/*
 * Chooses the run step, comparing machines only for a live emulator that a run started.
 */
#include "emulator/run_decision.h"

namespace openmsx_link {

RunStep decideRun(const std::optional<HeldEmulator>& held, std::string_view machine)
{
    if (!held || !held->startedByRun || !held->alive)
        return RunStep::Start;
    return held->machine == machine ? RunStep::Reload : RunStep::Restart;
}

}  // namespace openmsx_link
