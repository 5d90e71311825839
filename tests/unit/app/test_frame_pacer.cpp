#include <gtest/gtest.h>

#include "app/core/frame_pacer.h"

using namespace frame_pacing;

namespace {

constexpr FrameActivity quiet{};
constexpr FrameActivity input{true, false, false, false};
constexpr FrameActivity moving{false, true, false, false};
constexpr FrameActivity pending{false, false, true, false};
constexpr FrameActivity typing{false, false, false, true};

// Frames drawn one period apart from t = 0, each with its activity.
FramePacer afterFrames(std::initializer_list<FrameActivity> frames)
{
    FramePacer pacer;
    double t = 0.0;
    for (const FrameActivity& activity : frames) {
        pacer.frameDrawn(t, activity);
        t += framePeriod;
    }
    return pacer;
}

}  // namespace

TEST(FramePacer, StartUpFramesAreDrawnThenTheLoopRests)
{
    FramePacer pacer;
    for (int i = 0; i < settleFrames; ++i) {
        EXPECT_EQ(pacer.nextWait(i * framePeriod).kind, WaitKind::None) << "frame " << i;
        pacer.frameDrawn(i * framePeriod, quiet);
    }
    EXPECT_EQ(pacer.nextWait(1.0), (Wait{WaitKind::Input, 0.0}));
    pacer.frameDrawn(2.0, quiet);  // a frame drawn anyway changes nothing
    EXPECT_EQ(pacer.nextWait(3.0).kind, WaitKind::Input);
}

// After any kind of activity a few frames follow, then the loop rests.
TEST(FramePacer, EachKindOfActivityIsFollowedBySettleFrames)
{
    struct Case {
        const char* name;
        FrameActivity activity;
    };
    const Case cases[] = {{"input", input}, {"animating", moving}, {"input pending", pending}};
    for (const Case& c : cases) {
        FramePacer pacer = afterFrames({quiet, quiet, quiet, quiet});
        ASSERT_EQ(pacer.nextWait(1.0).kind, WaitKind::Input);
        pacer.frameDrawn(1.0, c.activity);
        for (int i = 0; i < settleFrames; ++i) {
            EXPECT_EQ(pacer.nextWait(1.0 + i).kind, WaitKind::None) << c.name << ", settle frame " << i;
            pacer.frameDrawn(1.0 + i, quiet);
        }
        EXPECT_EQ(pacer.nextWait(10.0).kind, WaitKind::Input) << c.name;
    }
}

TEST(FramePacer, KeepsDrawingWhileSomethingMoves)
{
    FramePacer pacer;
    for (int i = 0; i < 100; ++i) {
        pacer.frameDrawn(i * framePeriod, moving);
        ASSERT_EQ(pacer.nextWait(i * framePeriod).kind, WaitKind::None) << "frame " << i;
    }
}

TEST(FramePacer, ABlinkingCursorWakesTheLoopOnItsPeriodOrOnInput)
{
    FramePacer pacer = afterFrames({typing, typing, typing, typing});
    const double last = 3 * framePeriod;
    const Wait wait = pacer.nextWait(last + 0.03);
    EXPECT_EQ(wait.kind, WaitKind::InputOrTimeout);
    EXPECT_NEAR(wait.seconds, cursorBlinkPeriod - 0.03, 1e-9);
    EXPECT_EQ(pacer.nextWait(last + 5.0).seconds, 0.0);  // overdue: at once
    pacer.frameDrawn(last + 5.0, quiet);                  // the field lost the keyboard
    EXPECT_EQ(pacer.nextWait(last + 5.1).kind, WaitKind::Input);
}

// Frames start one period apart at the most, whatever the swap did.
TEST(FramePacer, CapDelayKeepsTheFramePeriod)
{
    struct Case {
        double since;  // seconds from the last frame start to now
        double delay;
    };
    const Case cases[] = {{0.0, framePeriod}, {0.004, framePeriod - 0.004}, {framePeriod, 0.0}, {0.5, 0.0},
                          {-1.0, framePeriod}};  // a clock that went back waits one period, no more
    for (const Case& c : cases) {
        FramePacer pacer;
        pacer.frameDrawn(10.0, input);
        EXPECT_NEAR(pacer.capDelay(10.0 + c.since), c.delay, 1e-9) << "since " << c.since;
    }
    EXPECT_EQ(FramePacer().capDelay(0.0), 0.0);  // the first frame waits for nothing
}

// While only an animation's next frame is due, the loop rests until it is
// due (or input comes): no frame between two changes.
TEST(FramePacer, APlayingAnimationGetsOneFrameWhenItsNextFrameIsDue)
{
    FrameActivity playing;
    playing.changeDue = 4.0 / 60.0;  // a 4-tick frame at 60 Hz
    FramePacer pacer = afterFrames({quiet, quiet, quiet, quiet});
    double start = 1.0;
    for (int change = 0; change < 10; ++change) {
        pacer.frameDrawn(start, playing);
        for (const double after : {0.001, 0.02, 0.05}) {
            const Wait wait = pacer.nextWait(start + after);
            EXPECT_EQ(wait.kind, WaitKind::InputOrTimeout) << "change " << change << ", " << after << " s after";
            EXPECT_NEAR(wait.seconds, playing.changeDue - after, 1e-9) << "change " << change;
        }
        EXPECT_EQ(pacer.nextWait(start + playing.changeDue + 0.002).seconds, 0.0) << "due: at once";
        EXPECT_EQ(pacer.capDelay(start + playing.changeDue), 0.0) << "the frame period is kept";
        start += playing.changeDue;
    }
    // Input while playing: the settle frames follow at once, then the timed wait again.
    pacer.frameDrawn(start, FrameActivity{true, false, false, false, 0.05});
    for (int i = 0; i < settleFrames; ++i) {
        EXPECT_EQ(pacer.nextWait(start + 0.001).kind, WaitKind::None) << "settle frame " << i;
        start += framePeriod;
        pacer.frameDrawn(start, playing);
    }
    EXPECT_EQ(pacer.nextWait(start).kind, WaitKind::InputOrTimeout);
    // Stopped: the loop rests.
    pacer.frameDrawn(start + 1.0, quiet);
    EXPECT_EQ(pacer.nextWait(start + 2.0).kind, WaitKind::Input);
}

// A blinking cursor and a playing animation: the loop wakes for whichever comes first.
TEST(FramePacer, ACursorAndAnAnimationWakeTheLoopForTheFirstOfThem)
{
    FramePacer pacer = afterFrames({quiet, quiet, quiet, quiet});
    FrameActivity both;
    both.textCursor = true;
    both.changeDue = 0.25;
    pacer.frameDrawn(1.0, both);
    EXPECT_NEAR(pacer.nextWait(1.0).seconds, cursorBlinkPeriod, 1e-9);
    both.changeDue = 0.04;
    pacer.frameDrawn(2.0, both);
    EXPECT_NEAR(pacer.nextWait(2.0).seconds, 0.04, 1e-9);
}
