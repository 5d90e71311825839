/*
 * Checks how a display's density or a stored number becomes one of the offered scale percentages,
 * and how sizes follow it. setPercent changes state shared by percent, factor and px, so an
 * expected size holds only for the latest call, and the tests that change it end at 100. The last
 * test passes the percentage through the settings text and back.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "app/core/settings_file.h"
#include "app/core/ui_scale.h"

TEST(UiScale, DefaultFollowsTheDisplayDensity)
{
    // 96 dots per inch count as 100 percent, so 144 gives 150. At 110 the ratio is about 115
    // percent, nearer to 125, yet 100 is expected: the default is not simply the nearest choice.
    // Zero, negative and NaN densities give 100.
    const std::pair<float, int> cases[] = {
        {96, 100},  {72, 100},  {110, 100}, {120, 125}, {140, 150}, {144, 150}, {160, 150},
        {192, 200}, {220, 200}, {288, 300}, {400, 300}, {0, 100},   {-1, 100},  {NAN, 100},
    };
    for (const auto& [dpi, percent] : cases)
        EXPECT_EQ(ui_scale::defaultPercent(dpi), percent) << dpi;
}

TEST(UiScale, StoredValuesBecomeTheNearestChoice)
{
    // 175 lies midway between 150 and 200 and takes the lower one. Values above the range end at
    // 300, and zero or less gives 100.
    const std::pair<int, int> cases[] = {{100, 100}, {125, 125}, {130, 125}, {140, 150}, {175, 150},
                                         {190, 200}, {1000, 300}, {0, 100},  {-50, 100}};
    for (const auto& [stored, percent] : cases)
        EXPECT_EQ(ui_scale::nearestChoice(stored), percent) << stored;
}

TEST(UiScale, SizesFollowTheScaleInUse)
{
    ui_scale::setPercent(200);
    EXPECT_EQ(ui_scale::percent(), 200);
    EXPECT_FLOAT_EQ(ui_scale::px(20), 40);
    ui_scale::setPercent(125);
    EXPECT_FLOAT_EQ(ui_scale::px(20), 25);
    // fontSize works from its argument and not from the scale in use: 13 times 1.25 is 16.25,
    // rounded to 16, and 300 percent gives 39 while 125 is set.
    EXPECT_FLOAT_EQ(ui_scale::fontSize(125), 16);
    EXPECT_FLOAT_EQ(ui_scale::fontSize(300), 39);
    ui_scale::setPercent(117);
    EXPECT_EQ(ui_scale::percent(), 125) << "only a choice is ever in use";
    ui_scale::setPercent(100);
    EXPECT_FLOAT_EQ(ui_scale::px(20), 20);
    EXPECT_FLOAT_EQ(ui_scale::fontSize(100), 13);
}

TEST(UiScale, SizesRoundAsStdRound)
{
    // Halves, the floats just either side of them, negatives, whole values
    // past what a 32-bit integer holds, infinities and NaN.
    std::vector<float> values = {0.0f, -0.0f, 8388607.5f, 8388608.0f, 3e9f, -3e9f, INFINITY, -INFINITY};
    // The neighbours of a half catch rounding done by adding 0.5 and cutting off: the float just
    // below 0.5 plus 0.5 already comes out as 1.
    for (float half = -300.5f; half <= 300.5f; half += 1.0f)
        for (float value : {half, std::nextafter(half, -1000.0f), std::nextafter(half, 1000.0f)})
            values.push_back(value);
    for (int percent : ui_scale::choices) {
        ui_scale::setPercent(percent);
        for (float pixels : {0.1f, 0.5f, 1.0f, 2.5f, 7.0f, 15.0f, 20.0f, 33.3f, -12.5f})
            values.push_back(pixels * ui_scale::factor());
    }
    // At 100 percent px multiplies by one, so what is left to compare is its rounding alone.
    ui_scale::setPercent(100);
    for (float value : values) {
        const float quick = ui_scale::px(value);
        EXPECT_EQ(quick, std::round(value)) << value;
        // Zero and minus zero compare equal, so the sign needs its own check.
        EXPECT_EQ(std::signbit(quick), std::signbit(std::round(value))) << value;
    }
    EXPECT_TRUE(std::isnan(ui_scale::px(NAN)));
}

TEST(UiScale, TheSettingsFileKeepsTheScaleBetweenRuns)
{
    Settings settings;
    EXPECT_EQ(ui_scale::startPercent(settings, 192), 200) << "nothing kept: the display's default";
    ui_scale::storePercent(settings, 150);
    EXPECT_EQ(settings.get(settings_keys::uiScale), "150");
    EXPECT_EQ(ui_scale::startPercent(Settings::parse(settings.text()), 96), 150) << "kept over the default";
    // 130 moves to the nearest choice, but 5000 is not pulled down to 300: it counts as unusable,
    // like text, and the default for 96 dots per inch applies.
    const std::pair<const char*, int> stored[] = {
        {"ui.scale=130", 125}, {"ui.scale=5000", 100}, {"ui.scale=big", 100}, {"ui.scale=", 100}, {"ui.scale=-3", 100},
    };
    for (const auto& [line, percent] : stored)
        EXPECT_EQ(ui_scale::startPercent(Settings::parse(line), 96), percent) << line;
}
