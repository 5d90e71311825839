// Key releases that follow their press within one frame's events wait for the
// next frame, so that the GUI sees every tapped key down for a frame.
#include <gtest/gtest.h>

#include "app/core/key_release_delay.h"

TEST(KeyReleaseDelay, ReleaseOfAKeyPressedInTheSameFrameWaits)
{
    KeyReleaseDelay delay;
    delay.beginFrame();
    delay.pressed(40);
    EXPECT_TRUE(delay.holdRelease(40)) << "Enter tapped within one frame";
    delay.beginFrame();
    EXPECT_FALSE(delay.holdRelease(40)) << "the release let through in the next frame";
}

TEST(KeyReleaseDelay, ReleaseOfAKeyHeldFromAnEarlierFrameGoesThrough)
{
    KeyReleaseDelay delay;
    delay.beginFrame();
    delay.pressed(40);
    delay.beginFrame();
    EXPECT_FALSE(delay.holdRelease(40));
}

TEST(KeyReleaseDelay, OnlyTheTappedKeyWaits)
{
    KeyReleaseDelay delay;
    delay.beginFrame();
    delay.pressed(224);  // Ctrl, held from before
    delay.beginFrame();
    delay.pressed(4);
    EXPECT_TRUE(delay.holdRelease(4));
    EXPECT_FALSE(delay.holdRelease(224));
    EXPECT_FALSE(delay.holdRelease(5)) << "a key never pressed";
}

TEST(KeyReleaseDelay, ScancodesOutsideTheTableAreNeverHeld)
{
    KeyReleaseDelay delay;
    delay.beginFrame();
    for (int code : {-1, KeyReleaseDelay::keyCount, 100000}) {
        delay.pressed(code);
        EXPECT_FALSE(delay.holdRelease(code)) << code;
    }
}
