#include <gtest/gtest.h>

#include "base/utf8.h"

TEST(Utf8Prefix, NeverSplitsACharacter)
{
    struct Case {
        const char* text;
        size_t maxBytes;
        size_t length;
    };
    const Case cases[] = {
        {"", 5, 0},
        {"ABC", 5, 3},
        {"ABCDEF", 3, 3},
        {"AB\xC3\xA9", 3, 2},          // é would be cut after its first byte
        {"AB\xC3\xA9", 4, 4},
        {"A\xE2\x82\xAC" "B", 2, 1},  // € is three bytes
        {"A\xE2\x82\xAC" "B", 3, 1},
        {"A\xE2\x82\xAC" "B", 4, 4},
        {"\xF0\x9F\x98\x80", 3, 0},    // a four-byte emoji does not fit at all
        {"\xF0\x9F\x98\x80" "X", 4, 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(utf8PrefixLength(c.text, c.maxBytes), c.length) << c.text << " in " << c.maxBytes;
}
