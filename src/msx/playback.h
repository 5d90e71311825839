// Playback of an animation: which frame is due after a given time. The time
// comes from the caller (the seconds between editor frames), so the editor's
// own frame rate never changes the animation's timing.
#pragma once

#include <cstdint>
#include <vector>

#include "project/animation.h"

// The frames of `animation` that playback shows (frames naming a Sprite GFX
// of a list of `gfxCount`), as indices into animation.frames.
std::vector<int> shownFrames(const Animation& animation, size_t gfxCount);

// Index into animation.frames of the frame due `tick` display frames after the
// start, or -1 when no frame can be shown. Looping animations start again
// after their last frame; others stay on it.
int frameAtTick(const Animation& animation, size_t gfxCount, int64_t tick);

class AnimationPlayer {
public:
    void play() { playing_ = true; }
    void pause() { playing_ = false; }
    void togglePlay() { playing_ = !playing_; }
    bool playing() const { return playing_; }

    // Moves the clock on by `seconds` while playing (negative times count as 0).
    void advance(double seconds);
    // Back to the first frame (playing or not).
    void rewind();
    // The next or previous shown frame, wrapping around; pauses playback.
    void stepForward(const Animation& animation, size_t gfxCount);
    void stepBack(const Animation& animation, size_t gfxCount);

    // The frame due now (index into animation.frames), or -1.
    int currentFrame(const Animation& animation, size_t gfxCount) const;
    // The shown frame before the current one (for onion skin), or -1.
    int previousFrame(const Animation& animation, size_t gfxCount) const;
    // Display frames since the start.
    int64_t tick(const Animation& animation) const;
    // Whether the frame shown will change without input: playing, with more
    // than one frame to show, and looping or not yet on the last of them.
    bool changing(const Animation& animation, size_t gfxCount) const;
    // While changing(): the seconds of playback left before the frame shown
    // changes (the next shown frame's first tick), never less than 0; -1 when
    // it will not change.
    double secondsToNextFrame(const Animation& animation, size_t gfxCount) const;

private:
    // Whole microseconds: summing thousands of float frame times would drift.
    int64_t elapsedMicroseconds_ = 0;
    bool playing_ = false;
    void jumpToFrame(const Animation& animation, size_t gfxCount, int shownIndex);
    // Pauses and moves `step` shown frames on, wrapping around.
    void stepBy(const Animation& animation, size_t gfxCount, int step);
};
