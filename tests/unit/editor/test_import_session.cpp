#include <gtest/gtest.h>

#include "editor/import_session.h"

TEST(GuessedSheetFrame, StripsOfSquareFramesLargerThanSpriteSpace)
{
    struct Case {
        int width, height;
        std::optional<int> side;
    };
    const Case cases[] = {
        {256, 256, std::nullopt},  // fits sprite space: one picture
        {48, 16, std::nullopt},    {768, 256, 256}, {256, 768, 256}, {1024, 64, 64},
        {600, 256, std::nullopt},  // not a whole number of frames
        {512, 512, std::nullopt},  // frames larger than sprite space
        {0, 300, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(guessedSheetFrame(c.width, c.height), c.side) << c.width << "x" << c.height;
}
