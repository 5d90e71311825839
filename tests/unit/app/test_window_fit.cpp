#include <gtest/gtest.h>

#include "app/core/window_fit.h"

using window_fit::Placement;
using window_fit::Point;
using window_fit::Rect;

TEST(WindowFit, OpensAtThePreferredSizeOnlyWhereItFits)
{
    struct Case {
        Rect usable;
        Placement placement;
    };
    const Case cases[] = {
        {{0, 0, 1920, 1080}, {{0, 0, 1920, 1080}, false}},
        {{0, 0, 3840, 2160}, {{960, 540, 1920, 1080}, false}},     // centred on a 4K screen
        {{1920, 28, 2560, 1412}, {{2240, 194, 1920, 1080}, false}}, // a second screen, under a top panel
        {{0, 0, 1280, 720}, {{0, 0, 1280, 720}, true}},             // a laptop: all of it, maximised
        {{0, 0, 1366, 768}, {{0, 0, 1366, 768}, true}},
        {{0, 32, 1920, 1048}, {{0, 32, 1920, 1048}, true}},         // a full-HD screen less its panel
        {{0, 0, 2560, 1000}, {{0, 0, 2560, 1000}, true}},           // wide but low
        {{0, 0, 0, 0}, {{0, 0, 1920, 1080}, false}},                // nothing known of the display
    };
    for (const Case& c : cases)
        EXPECT_EQ(window_fit::initialPlacement(c.usable), c.placement)
            << c.usable.x << "," << c.usable.y << " " << c.usable.w << "x" << c.usable.h;
}

TEST(WindowFit, APreferredSizeGrowsWithTheScale)
{
    const Rect fourK{0, 0, 3840, 2160};
    EXPECT_EQ(window_fit::initialPlacement(fourK, nullptr, 1.5f), (Placement{{480, 270, 2880, 1620}, false}));
    EXPECT_EQ(window_fit::initialPlacement(fourK, nullptr, 2.0f), (Placement{fourK, false}));
    const Rect lessPanel{0, 40, 3840, 2120};
    EXPECT_EQ(window_fit::initialPlacement(lessPanel, nullptr, 2.0f), (Placement{lessPanel, true}));
    EXPECT_EQ(window_fit::initialPlacement(lessPanel, nullptr, 0.5f), (Placement{{960, 560, 1920, 1080}, false}))
        << "never below the preferred size";
}

TEST(WindowFit, ARememberedWindowIsRestoredInsideTheUsableArea)
{
    const Rect usable{0, 0, 1366, 768};
    struct Case {
        Placement remembered;
        Placement placement;
    };
    const Case cases[] = {
        {{{100, 50, 1000, 600}, false}, {{100, 50, 1000, 600}, false}},
        {{{900, 500, 1000, 600}, false}, {{366, 168, 1000, 600}, false}},  // moved back on the screen
        {{{-300, -40, 1000, 600}, false}, {{0, 0, 1000, 600}, false}},
        {{{0, 0, 1920, 1080}, false}, {{0, 0, 1366, 768}, false}},         // from a larger screen
        {{{10, 10, 800, 600}, true}, {{0, 0, 1366, 768}, true}},
        {{{10, 10, 200, 100}, false}, {{0, 0, 1366, 768}, true}},          // too small to be useful: as new
    };
    for (const Case& c : cases)
        EXPECT_EQ(window_fit::initialPlacement(usable, &c.remembered), c.placement)
            << c.remembered.rect.x << "," << c.remembered.rect.y << " " << c.remembered.rect.w << "x"
            << c.remembered.rect.h;
}

TEST(WindowFit, ToolWindowsKeepTheirTitleBarInTheArea)
{
    const Point areaMin{0, 19}, areaMax{1280, 720};
    const float title = 19;
    struct Case {
        Point pos, size, result;
    };
    const Case cases[] = {
        {{60, 60}, {815, 730}, {60, 60}},         // as it is: only its title bar must be inside
        {{890, 60}, {515, 460}, {765, 60}},       // past the right edge: moved left
        {{890, 710}, {515, 460}, {765, 701}},     // title bar below the bottom: moved up
        {{-50, 0}, {300, 100}, {0, 19}},          // over the menu bar: moved down
        {{200, 300}, {1500, 200}, {0, 300}},      // wider than the area: its left edge shows
    };
    for (const Case& c : cases)
        EXPECT_EQ(window_fit::reachablePosition(c.pos, c.size, areaMin, areaMax, title), c.result)
            << c.pos.x << "," << c.pos.y;
}
