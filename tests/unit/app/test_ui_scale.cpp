#include <cmath>

#include <gtest/gtest.h>

#include "app/core/settings_file.h"
#include "app/core/ui_scale.h"

TEST(UiScale, DefaultFollowsTheDisplayDensity)
{
    const std::pair<float, int> cases[] = {
        {96, 100},  {72, 100},  {110, 100}, {120, 125}, {140, 150}, {144, 150}, {160, 150},
        {192, 200}, {220, 200}, {288, 300}, {400, 300}, {0, 100},   {-1, 100},  {NAN, 100},
    };
    for (const auto& [dpi, percent] : cases)
        EXPECT_EQ(ui_scale::defaultPercent(dpi), percent) << dpi;
}

TEST(UiScale, StoredValuesBecomeTheNearestChoice)
{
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
    EXPECT_FLOAT_EQ(ui_scale::fontSize(125), 16);
    EXPECT_FLOAT_EQ(ui_scale::fontSize(300), 39);
    ui_scale::setPercent(117);
    EXPECT_EQ(ui_scale::percent(), 125) << "only a choice is ever in use";
    ui_scale::setPercent(100);
    EXPECT_FLOAT_EQ(ui_scale::px(20), 20);
    EXPECT_FLOAT_EQ(ui_scale::fontSize(100), 13);
}

TEST(UiScale, TheSettingsFileKeepsTheScaleBetweenRuns)
{
    Settings settings;
    EXPECT_EQ(ui_scale::startPercent(settings, 192), 200) << "nothing kept: the display's default";
    ui_scale::storePercent(settings, 150);
    EXPECT_EQ(settings.get(settings_keys::uiScale), "150");
    EXPECT_EQ(ui_scale::startPercent(Settings::parse(settings.text()), 96), 150) << "kept over the default";
    const std::pair<const char*, int> stored[] = {
        {"ui.scale=130", 125}, {"ui.scale=5000", 100}, {"ui.scale=big", 100}, {"ui.scale=", 100}, {"ui.scale=-3", 100},
    };
    for (const auto& [line, percent] : stored)
        EXPECT_EQ(ui_scale::startPercent(Settings::parse(line), 96), percent) << line;
}
