/*
 * Compares numberText with snprintf over many values, minimum widths and buffer sizes, including
 * the largest and smallest int. Both write into their own buffer, and the text and its length must
 * agree even where the buffer cuts the number short.
 */
#include <climits>
#include <cstring>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "base/number_text.h"

// printf is the reference: the same text for every value, width and room.
TEST(NumberText, PrintsWhatPrintfPrintsCutTheSameWay)
{
    const int values[] = {0, 5, -5, 9, 10, 15, 99, 100, -128, 255, 256, 1000, -1000, 12345, INT_MAX, INT_MIN};
    for (const int value : values)
        for (const int width : {1, 2, 3})
            for (const size_t size : {size_t(1), size_t(2), size_t(3), size_t(4), size_t(12)}) {
                char format[8];
                // Builds the format itself: width 2 gives "%02d".
                std::snprintf(format, sizeof format, "%%0%dd", width);
                char expected[16], shown[16];
                std::snprintf(expected, size, format, value);
                std::memset(shown, 'x', sizeof shown);
                const size_t length = numberText(value, shown, size, width);
                EXPECT_EQ(std::string(shown), std::string(expected)) << value << " width " << width << " in " << size;
                // The length is that of the text after cutting: 12345 in 4 bytes gives "123" and
                // 3, where snprintf itself would return 5.
                EXPECT_EQ(length, std::string(expected).size()) << value << " width " << width << " in " << size;
            }
}

// With size 0 not even the ending zero may be written.
TEST(NumberText, NoRoomWritesNothing)
{
    char out[2] = {'x', 'y'};
    EXPECT_EQ(numberText(42, out, 0), 0u);
    EXPECT_EQ(out[0], 'x');
}
