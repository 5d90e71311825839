// The main window's saved size and place.
#include <gtest/gtest.h>

#include "app/core/window_geometry.h"

namespace {
// Handed in as the values to use where nothing valid is stored. It has no place, so any x or y in
// a result must have come from the settings.
const WindowGeometry fallback{1920, 1080, std::nullopt, std::nullopt, false};
}

TEST(WindowGeometry, StoredGeometryReadsBack)
{
    Settings settings = Settings::parse("ui.scale=2\n");
    // The settings already hold another key, to show further down that storing the geometry leaves
    // it alone. The negative y is a valid place, as on a display above the main one.
    storeWindowGeometry(settings, {1280, 720, 100, -20, false});
    const WindowGeometry read = savedWindowGeometry(settings, fallback);
    EXPECT_EQ(read.width, 1280);
    EXPECT_EQ(read.height, 720);
    EXPECT_EQ(read.x, 100);
    EXPECT_EQ(read.y, -20);
    EXPECT_FALSE(read.maximized);
    EXPECT_EQ(settings.get("ui.scale"), "2");

    storeWindowGeometry(settings, {800, 600, std::nullopt, std::nullopt, true});
    // Storing a geometry without a place must remove the old keys. Left behind, the 100 and -20
    // stored above would return on the next start.
    EXPECT_EQ(settings.get(settings_keys::windowX), std::nullopt);
    EXPECT_TRUE(savedWindowGeometry(settings, fallback).maximized);
}

TEST(WindowGeometry, MissingOrWrongValuesFallBackOneByOne)
{
    struct Case {
        const char* text;
        int width, height;
        std::optional<int> x, y;
    };
    // Width and height are judged separately, so a good 800 is kept beside a missing height, and
    // 10 or 99999 is dropped as out of range. The place stands or falls as a pair: 9999999999 does
    // not fit an int, and so x is lost too.
    const Case cases[] = {
        {"", 1920, 1080, std::nullopt, std::nullopt},
        {"window.width=800\n", 800, 1080, std::nullopt, std::nullopt},
        {"window.width=10\nwindow.height=99999\n", 1920, 1080, std::nullopt, std::nullopt},
        {"window.width=wide\nwindow.height=-5\n", 1920, 1080, std::nullopt, std::nullopt},
        {"window.x=5\n", 1920, 1080, std::nullopt, std::nullopt},  // a place needs both
        {"window.x=5\nwindow.y=6\n", 1920, 1080, 5, 6},
        {"window.x=5\nwindow.y=9999999999\n", 1920, 1080, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        const WindowGeometry g = savedWindowGeometry(Settings::parse(c.text), fallback);
        EXPECT_EQ(g.width, c.width) << c.text;
        EXPECT_EQ(g.height, c.height) << c.text;
        EXPECT_EQ(g.x, c.x) << c.text;
        EXPECT_EQ(g.y, c.y) << c.text;
    }
}

TEST(WindowGeometry, APlaceOffEveryDisplayIsCentred)
{
    // The displays stand side by side and meet at x 1920, and the second ends at x 3200 and y
    // 1024. Left and top edges count as inside, right and bottom edges do not: a window at x -50
    // is tested at 0 and kept, one at 3150 is tested at 3200 and loses its place.
    const std::vector<ScreenRect> two = {{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
    struct Case {
        int x, y;
        bool kept;
    };
    // The test point is 50 pixels right of and 10 below the top-left corner.
    const Case cases[] = {
        {0, 0, true},      {100, 50, true},   {2000, 900, true},  // on the second display
        {1850, 10, true},  // across both: the test point is on the first
        {-50, 10, true},   {-60, 10, false},  {3150, 10, false},  {100, 1070, false},
        {100, -10, true},  {100, -11, false}, {5000, 5000, false},
    };
    for (const Case& c : cases) {
        // A lost place clears x and y together and leaves the size alone.
        const WindowGeometry placed = placeOnDisplays({800, 600, c.x, c.y, false}, two);
        EXPECT_EQ(placed.x.has_value(), c.kept) << c.x << "," << c.y;
        EXPECT_EQ(placed.y.has_value(), c.kept) << c.x << "," << c.y;
        EXPECT_EQ(placed.width, 800);
    }
    // Without a display list nothing can be judged, so even a negative place stays.
    EXPECT_EQ(placeOnDisplays({800, 600, -50, 10, false}, {}).x, -50) << "no display known: kept";
}

// What the last run kept, as the window's first placement takes it.
TEST(WindowGeometry, TheKeptWindowBecomesTheRememberedPlacement)
{
    const std::vector<ScreenRect> screen = {{0, 0, 1366, 768}};
    // The usable area starts 24 below the top of the display. Displays decide whether a place is
    // kept, while this area decides where a window without one is centred.
    const window_fit::Rect usable{0, 24, 1366, 744};
    struct Case {
        const char* text;
        bool remembered;
        window_fit::Placement placement;
    };
    // Centring 1000x600 gives x (1366 - 1000) / 2 = 183 and y 24 + (744 - 600) / 2 = 96. With only
    // the maximised flag stored, the size is 1920x1080, larger than the area, so the same sum
    // turns negative: -277 and -144. Nothing here shrinks the window.
    const Case cases[] = {
        {"", false, {}},
        {"later.version.key=1\n", false, {}},
        {"window.width=1200\nwindow.height=700\nwindow.x=40\nwindow.y=30\n", true, {{40, 30, 1200, 700}, false}},
        // Its place off the display: the middle of the usable area.
        {"window.width=1000\nwindow.height=600\nwindow.x=5000\nwindow.y=30\n", true, {{183, 96, 1000, 600}, false}},
        {"window.width=1000\nwindow.height=600\n", true, {{183, 96, 1000, 600}, false}},
        {"window.maximized=true\n", true, {{-277, -144, 1920, 1080}, true}},
    };
    for (const Case& c : cases) {
        const std::optional<window_fit::Placement> kept = rememberedPlacement(Settings::parse(c.text), screen, usable);
        // Rows without a remembered window carry an empty placement that is never compared. Only
        // keys of the window count, so an unrelated key gives no placement.
        ASSERT_EQ(kept.has_value(), c.remembered) << c.text;
        if (kept) {
            EXPECT_EQ(*kept, c.placement) << c.text;
        }
    }
}
