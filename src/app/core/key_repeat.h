// One shortcut key as a sequence of presses: once when it goes down (or is
// tapped down and up between two frames), then again at the repeat rate for
// as long as it stays held.
#pragma once

class KeyRepeat {
public:
    // One frame: `down` is the key's state now, `tapped` whether it went down
    // since the last frame, `seconds` the frame's length. True when the
    // shortcut acts in this frame (at most once).
    bool step(bool down, bool tapped, float seconds, float delay, float rate);

private:
    bool wasDown = false;
    float held = 0.0f;
    float nextRepeat = 0.0f;
};
