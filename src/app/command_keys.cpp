/*
 * Tests chords of the command table against ImGui's key state: the key must be down, or newly
 * pressed, while the modifiers held at that moment fit the chord.
 */
#include "app/command_keys.h"

#include <imgui.h>

KeyMods heldMods(const ImGuiIO& io) { return {io.KeyCtrl, io.KeyShift, io.KeyAlt}; }

bool chordHeld(const Chord& chord, const ImGuiIO& io)
{
    return chord.exists() && io.KeysDown[chord.key] && chord.matches(chord.key, heldMods(io));
}

bool commandKeyPressed(CommandId id)
{
    const KeyMods mods = heldMods(ImGui::GetIO());
    for (const Chord& chord : commandRow(id).keys)
        if (chord.exists() && ImGui::IsKeyPressed(chord.key, false) && chord.matches(chord.key, mods))
            return true;
    return false;
}
