// The GUI reads keys as held or not once per frame: a key pressed and released
// within one frame's events would never be seen down, and a quick tap of Enter
// in a number field would be lost. The platform layer asks this record whether
// a release has to wait for the next frame.
#pragma once

#include <bitset>

class KeyReleaseDelay {
public:
    static constexpr int keyCount = 512;  // the scancode range of the GUI's key table

    // A new frame's events begin.
    void beginFrame() { pressedThisFrame.reset(); }
    void pressed(int scancode)
    {
        if (scancode >= 0 && scancode < keyCount)
            pressedThisFrame.set(size_t(scancode));
    }
    // True when the release must be handed to the GUI in the next frame instead.
    bool holdRelease(int scancode) const
    {
        return scancode >= 0 && scancode < keyCount && pressedThisFrame.test(size_t(scancode));
    }

private:
    std::bitset<keyCount> pressedThisFrame;
};
