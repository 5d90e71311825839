// The keys of the table of commands (app/core/commands.h) against the GUI's
// key state.
#pragma once

#include "app/core/commands.h"

struct ImGuiIO;

// The modifiers held now.
KeyMods heldMods(const ImGuiIO& io);
// Whether `chord` is held down now.
bool chordHeld(const Chord& chord, const ImGuiIO& io);
// Whether a chord of `id` went down in this frame (not a repeat).
bool commandKeyPressed(CommandId id);
