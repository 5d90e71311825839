// What keeps the frame loop drawing without input: App::animating after a frame.
#include "gui/headless.h"

using AnimationQuery = AppTest;

// Runs frames headless and reads App::animating after them, for an untouched window, an export's
// done fade, a modal's background and held input. Each case ends at rest, because an answer stuck
// at true would keep the loop drawing for ever.
TEST_F(AnimationQuery, AnUntouchedWindowDoesNotAnimate)
{
    frames(5);
    EXPECT_FALSE(app->animating());
}

TEST_F(AnimationQuery, TheExportsDoneFadesOutOverFramesThenStops)
{
    program->exportAsm.setOpen(true);
    program->exportAsm.doneFade[1] = 1.0f;  // as a successful export leaves it
    frame();
    int fadingFrames = 0;
    // The cap of 100 turns a fade that never ends into a failed expectation instead of a hung
    // test.
    while (app->animating() && fadingFrames < 100) {
        frame();
        ++fadingFrames;
    }
    EXPECT_GT(fadingFrames, 40) << "the fade takes about 50 frames";
    EXPECT_LT(fadingFrames, 100);
    EXPECT_EQ(program->exportAsm.doneFade[1], 0.0f);
    EXPECT_FALSE(program->exportAsm.animating());
}

TEST_F(AnimationQuery, AModalsDarkenedBackgroundAnimatesWhileItFadesInAndOut)
{
    program->palettes.raiseError("Something went wrong");
    frame();
    frame();
    EXPECT_TRUE(app->animating()) << "the background darkens over a few frames";
    // Thirty frames outlast the darkening, so what is left is a still popup.
    frames(30);
    EXPECT_TRUE(popupOpen("Error"));
    EXPECT_FALSE(app->animating()) << "an open message that waits for an answer does not animate";
    clickItem("Palettes/Understood");
    EXPECT_FALSE(popupOpen("Error"));
    frame();
    EXPECT_TRUE(app->animating()) << "the background lightens again";
    frames(30);
    EXPECT_FALSE(app->animating());
}

TEST_F(AnimationQuery, HeldButtonsAndKeysAnimateButModifiersDoNot)
{
    ImGuiIO& io = ImGui::GetIO();
    struct Case {
        const char* name;
        // Points straight into ImGui's input state, so the test sets and clears the flag itself.
        bool* held;
        bool animates;
    };
    const Case cases[] = {
        {"left button", &io.MouseDown[0], true},
        {"right button", &io.MouseDown[1], true},
        {"an arrow key", &io.KeysDown[keys::Left], true},
        {"left Ctrl", &io.KeysDown[keys::LeftCtrl], false},
    };
    for (const Case& c : cases) {
        *c.held = true;
        frame();
        EXPECT_EQ(app->animating(), c.animates) << c.name;
        *c.held = false;
        // Another frame with the flag cleared brings the app back to rest before the next case.
        frame();
        EXPECT_FALSE(app->animating()) << c.name << " released";
    }
}
