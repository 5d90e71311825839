// When the frame loop draws. A frame is drawn at once after input, a few more
// follow it (the GUI settles over frames: windows size themselves, popups take
// their place), and frames go on while something moves without input. What
// changes only at known times (an animation's next frame) gets one frame when
// it is due and none in between. Then the loop rests until the next input. Frames never start closer together than the
// frame period, so a loop whose buffer swap returns at once does not spin.
// Times are seconds on any steady clock.
#pragma once

namespace frame_pacing {

// What happened in a frame, as the loop saw it.
struct FrameActivity {
    bool hadInput = false;      // events reached the GUI in this frame
    bool animating = false;     // something moves without input (a fade, a held button)
    bool inputPending = false;  // events wait for the next frame
    bool textCursor = false;    // a text field has the keyboard: its cursor blinks
    // When nothing else moves: the seconds after the frame's start at which
    // the picture changes next (an animation's next frame is due); negative
    // when no change is due.
    double changeDue = -1.0;
};

// How to wait for input before the next frame; the frame period is kept afterwards
// (capDelay) whatever the wait was.
enum class WaitKind {
    None,            // draw the next frame
    InputOrTimeout,  // draw when input comes or `seconds` have passed
    Input,           // rest: draw only when input comes
};

struct Wait {
    WaitKind kind = WaitKind::None;
    double seconds = 0.0;
    bool operator==(const Wait&) const = default;
};

inline constexpr int settleFrames = 3;             // frames drawn after the last activity
inline constexpr double framePeriod = 1.0 / 60.0;  // the shortest time between two frame starts
inline constexpr double cursorBlinkPeriod = 0.1;   // frame spacing while only a text cursor blinks

class FramePacer {
public:
    // Records the frame that began at `start` and what happened in it.
    void frameDrawn(double start, const FrameActivity& activity);

    // How to wait for input at time `now` before the next frame.
    Wait nextWait(double now) const;

    // How long to wait at time `now` so that the next frame starts no sooner
    // than one frame period after the last one.
    double capDelay(double now) const;

    // True while the frames that follow activity are still due.
    bool settling() const { return quietFrames < settleFrames; }

private:
    int quietFrames = 0;  // frames in a row without activity; the first frames count as active
    bool cursorBlinks = false;
    double changeDue = -1.0;  // after lastStart
    double lastStart = 0.0;
    bool drawnBefore = false;
};

}  // namespace frame_pacing
