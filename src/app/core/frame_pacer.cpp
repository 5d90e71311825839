/*
 * Remembers the last frame's start and activity, which frameDrawn stores; from these nextWait
 * picks how to wait for input and capDelay spaces the frame starts.
 */
#include "app/core/frame_pacer.h"

#include <algorithm>

namespace frame_pacing {

void FramePacer::frameDrawn(double start, const FrameActivity& activity)
{
    lastStart = start;
    drawnBefore = true;
    cursorBlinks = activity.textCursor;
    changeDue = activity.changeDue;
    if (activity.hadInput || activity.animating || activity.inputPending)
        quietFrames = 0;
    else if (quietFrames < settleFrames)
        ++quietFrames;
}

Wait FramePacer::nextWait(double now) const
{
    if (settling())
        return Wait{WaitKind::None, 0.0};
    if (!cursorBlinks && changeDue < 0.0)
        return Wait{WaitKind::Input, 0.0};
    double due = cursorBlinks ? cursorBlinkPeriod : changeDue;
    if (cursorBlinks && changeDue >= 0.0)
        due = std::min(due, changeDue);
    // Due times count from the frame's start: with a start of 10.0 and a blink of 0.1, now 10.03
    // leaves 0.07. An overdue change gives 0.
    return Wait{WaitKind::InputOrTimeout, std::max(lastStart + due - now, 0.0)};
}

double FramePacer::capDelay(double now) const
{
    if (!drawnBefore)
        return 0.0;
    return std::clamp(lastStart + framePeriod - now, 0.0, framePeriod);
}

}  // namespace frame_pacing
