/*
 * Times one key's repeats by adding up frame lengths while it is held.
 */
#include "app/core/key_repeat.h"

bool KeyRepeat::step(bool down, bool tapped, float seconds, float delay, float rate)
{
    const bool pressed = (down && !wasDown) || tapped;
    if (!down) {
        wasDown = false;
        return pressed;
    }
    if (pressed) {
        wasDown = true;
        held = 0.0f;
        nextRepeat = delay;
        return true;
    }
    held += seconds;
    if (rate <= 0.0f || held < nextRepeat)
        return false;
    // Skips repeats missed in a long frame, so they do not pile up; rate is the seconds between
    // repeats, and zero would never end this loop.
    while (nextRepeat <= held)
        nextRepeat += rate;
    return true;
}
