/*
 * Turns elapsed time into the frame to show. The player keeps its position as microseconds alone;
 * tick() converts them to display frames at the animation's rate, and frameAtTick() walks the
 * shown frames' lengths to find the one due. Frames that fail frameIsShown() take no time and are
 * skipped throughout. Stepping works through the same clock: jumpToFrame() sets it to a time
 * inside the wanted frame, so later queries agree with it.
 */
#include "msx/playback.h"

#include <algorithm>
#include <cmath>

std::vector<int> shownFrames(const Animation& animation, size_t gfxCount)
{
    std::vector<int> shown;
    for (size_t i = 0; i < animation.frames.size(); ++i)
        if (frameIsShown(animation.frames[i], gfxCount))
            shown.push_back(int(i));
    return shown;
}

namespace {

int64_t totalTicks(const Animation& animation, size_t gfxCount)
{
    int64_t total = 0;
    for (const AnimationFrame& frame : animation.frames)
        if (frameIsShown(frame, gfxCount))
            total += safeAnimationTicks(frame.ticks);
    return total;
}

}  // namespace

// Takes each shown frame's length off `tick`; the frame that brings it below 0 is due. With
// lengths 3 and 5, tick 4 leaves 1, then -4, so the second frame is due; looping tick 9 wraps to 9
// % 8 = 1, the first.
int frameAtTick(const Animation& animation, size_t gfxCount, int64_t tick)
{
    const int64_t total = totalTicks(animation, gfxCount);
    if (total == 0)
        return -1;
    if (tick < 0)
        tick = 0;
    tick = animation.loop ? tick % total : std::min(tick, total - 1);
    int last = -1;
    for (size_t i = 0; i < animation.frames.size(); ++i) {
        const AnimationFrame& frame = animation.frames[i];
        if (!frameIsShown(frame, gfxCount))
            continue;
        last = int(i);
        tick -= safeAnimationTicks(frame.ticks);
        if (tick < 0)
            return int(i);
    }
    return last;
}

void AnimationPlayer::advance(double seconds)
{
    // llround has no defined result for NaN or infinity, so such times are dropped here.
    if (playing_ && seconds > 0 && std::isfinite(seconds))
        elapsedMicroseconds_ += int64_t(std::llround(seconds * 1e6));
}

void AnimationPlayer::rewind() { elapsedMicroseconds_ = 0; }

bool AnimationPlayer::changing(const Animation& animation, size_t gfxCount) const
{
    if (!playing_)
        return false;
    int shown = 0, last = -1;
    for (size_t i = 0; i < animation.frames.size(); ++i)
        if (frameIsShown(animation.frames[i], gfxCount)) {
            ++shown;
            last = int(i);
        }
    return shown > 1 && (animation.loop || currentFrame(animation, gfxCount) != last);
}

double AnimationPlayer::secondsToNextFrame(const Animation& animation, size_t gfxCount) const
{
    if (!changing(animation, gfxCount))
        return -1.0;
    // changing() has found at least two shown frames by now, which the division by `total` below
    // relies on.
    const int64_t total = totalTicks(animation, gfxCount);
    const int64_t now = tick(animation);
    // The first tick after `now` on which a shown frame starts, within this
    // pass of the animation (or the start of the next pass when looping).
    const int64_t pass = animation.loop ? now / total * total : 0;
    const int64_t within = now - pass;
    int64_t start = 0, next = -1;
    for (const AnimationFrame& frame : animation.frames) {
        if (!frameIsShown(frame, gfxCount))
            continue;
        if (start > within) {
            next = pass + start;
            break;
        }
        start += safeAnimationTicks(frame.ticks);
    }
    if (next < 0) {
        if (!animation.loop)
            return -1.0;
        next = pass + total;
    }
    // The first whole microsecond on which tick() reaches `next`.
    const int64_t rate = safeAnimationRate(animation.rate);
    // Rounded up, since tick() rounds down: for tick 10 at rate 60, 166667 microseconds give 10
    // but 166666 still give 9.
    const int64_t due = (next * 1000000 + rate - 1) / rate;
    return double(std::max<int64_t>(due - elapsedMicroseconds_, 0)) / 1e6;
}

int64_t AnimationPlayer::tick(const Animation& animation) const
{
    // The rate is applied to the whole elapsed time, so changing it moves the position in the
    // animation.
    return elapsedMicroseconds_ * safeAnimationRate(animation.rate) / 1000000;
}

int AnimationPlayer::currentFrame(const Animation& animation, size_t gfxCount) const
{
    return frameAtTick(animation, gfxCount, tick(animation));
}

// Walks back from the current frame without building the list of shown
// frames: the preview asks every editor frame.
int AnimationPlayer::previousFrame(const Animation& animation, size_t gfxCount) const
{
    const int current = currentFrame(animation, gfxCount);
    if (current < 0)
        return -1;
    for (int i = current - 1; i >= 0; --i)
        if (frameIsShown(animation.frames[size_t(i)], gfxCount))
            return i;
    if (!animation.loop)
        return -1;
    // Wraps to the end but stops short of `current`, so a single shown frame has no predecessor.
    for (int i = int(animation.frames.size()) - 1; i > current; --i)
        if (frameIsShown(animation.frames[size_t(i)], gfxCount))
            return i;
    return -1;
}

void AnimationPlayer::jumpToFrame(const Animation& animation, size_t gfxCount, int shownIndex)
{
    // The start of that frame, plus half a tick so rounding cannot land on the one before.
    int64_t ticks = 0;
    int seen = 0;
    for (const AnimationFrame& frame : animation.frames) {
        if (!frameIsShown(frame, gfxCount))
            continue;
        if (seen++ == shownIndex)
            break;
        ticks += safeAnimationTicks(frame.ticks);
    }
    const int64_t rate = safeAnimationRate(animation.rate);
    // Tick 10 at rate 60 gives 175000 microseconds, which tick() works out as 10.5 and cuts to 10.
    elapsedMicroseconds_ = (ticks * 1000000 + 500000) / rate;
}

void AnimationPlayer::stepBy(const Animation& animation, size_t gfxCount, int step)
{
    playing_ = false;
    const std::vector<int> shown = shownFrames(animation, gfxCount);
    if (shown.empty())
        return;
    const int current = currentFrame(animation, gfxCount);
    const int count = int(shown.size());
    // The added `count` keeps the index from going negative: from 0 back by 1 of 3 frames, -1 % 3
    // is -1, then 2.
    for (int i = 0; i < count; ++i)
        if (shown[size_t(i)] == current)
            return jumpToFrame(animation, gfxCount, ((i + step) % count + count) % count);
    jumpToFrame(animation, gfxCount, 0);
}

void AnimationPlayer::stepForward(const Animation& animation, size_t gfxCount) { stepBy(animation, gfxCount, 1); }

void AnimationPlayer::stepBack(const Animation& animation, size_t gfxCount) { stepBy(animation, gfxCount, -1); }
