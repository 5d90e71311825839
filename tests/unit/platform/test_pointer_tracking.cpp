/*
 * Feeds hand-built SDL events one after another to a single PointerTracking that follows window 7,
 * and checks the position it reports. The order counts: a step must replace or leave alone the
 * coordinates of the step before it, and a leave event makes the position unknown until the
 * window's next motion.
 */
#include <gtest/gtest.h>

#include "platform/pointer_tracking.h"

namespace {

SDL_Event motion(Uint32 window, int x, int y)
{
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = window;
    event.motion.x = x;
    event.motion.y = y;
    return event;
}

SDL_Event windowEvent(Uint32 window, Uint8 what)
{
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = window;
    event.window.event = what;
    return event;
}

}  // namespace

TEST(PointerTracking, FollowsTheWindowsOwnMotionUntilThePointerLeaves)
{
    PointerTracking pointer;
    EXPECT_FALSE(pointer.known());
    pointer.see(motion(7, 10, 20), 7);
    ASSERT_TRUE(pointer.known());
    EXPECT_EQ(pointer.x(), 10.0f);
    EXPECT_EQ(pointer.y(), 20.0f);

    pointer.see(motion(8, 99, 99), 7);  // another window's motion
    EXPECT_EQ(pointer.x(), 10.0f);

    // No motion comes before this press, so 30 and 40 can come from the press alone.
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.windowID = 7;
    press.button.x = 30;
    press.button.y = 40;
    pointer.see(press, 7);
    EXPECT_EQ(pointer.x(), 30.0f);
    EXPECT_EQ(pointer.y(), 40.0f);

    pointer.see(windowEvent(7, SDL_WINDOWEVENT_LEAVE), 7);
    EXPECT_FALSE(pointer.known());
    pointer.see(motion(7, 1, 2), 7);
    EXPECT_TRUE(pointer.known());
}
