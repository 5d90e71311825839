#pragma once

#include <cstdint>

// Requests a tool hands to the frame loop, stored in the sprite editor's
// pendingAction member and carried out once in the next frame.
enum class PendingAction : int32_t {
    None = 0,
    SaveProject = 1,
    LoadProject = 2,
    SavePatterns = 3,
    LoadPatterns = 4,
    SaveGfx = 5,
    LoadGfx = 6,
    OpenExportAsm = 7,
    OpenPalettes = 8,
    ImportImage = 9,
};

// A request is stored only while none is pending: the first one of a frame wins.
inline void requestPendingAction(PendingAction& slot, PendingAction action)
{
    if (slot == PendingAction::None)
        slot = action;
}
