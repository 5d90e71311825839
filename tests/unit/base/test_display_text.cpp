/*
 * Checks the three forms of controlsAsSpaces: one returns a new string, one fills a string given
 * by the caller, and one fills a character field of fixed size. Each control character becomes one
 * space, and other bytes pass unchanged. The field form also cuts the text to fit.
 */
#include <cstring>

#include <gtest/gtest.h>

#include "base/display_text.h"

TEST(DisplayText, ControlCharactersBecomeSpaces)
{
    using namespace std::string_literals;
    // The row with the zero byte needs a std::string literal, since a plain one would end there.
    // Only the escape byte itself is replaced, so the rest of its sequence stays readable.
    const std::pair<std::string, std::string> cases[] = {
        {"Knight", "Knight"},
        {"two\nlines", "two lines"},
        {"a\r\nb", "a  b"},
        {"tab\there", "tab here"},
        {"nul"s + '\0' + "byte", "nul byte"},
        {"del\x7f", "del "},
        {"bell\a\x1b[31m", "bell  [31m"},
        {"c1 \xc2\x85 next line", "c1   next line"},       // U+0085, two bytes, one space
        {"\xc2\xa0nbsp \xc3\xa9t\xc3\xa9", "\xc2\xa0nbsp \xc3\xa9t\xc3\xa9"},  // printable UTF-8 kept
        {"cut \xc2", "cut \xc2"},                            // a lone lead byte is left to the font
        {"", ""},
    };
    for (const auto& [text, shown] : cases)
        EXPECT_EQ(controlsAsSpaces(text), shown) << text;
}

TEST(DisplayText, ReusesTheGivenString)
{
    std::string out = "left over from an earlier, longer text";
    const size_t capacity = out.capacity();
    controlsAsSpaces("a\nb", out);
    EXPECT_EQ(out, "a b");
    // The same capacity shows that the string's storage was kept, which matters to a caller that
    // converts text again and again.
    EXPECT_EQ(out.capacity(), capacity);
}

TEST(DisplayText, FieldsTakeWholeCharactersThatFit)
{
    struct Case {
        std::string text;
        size_t size;
        std::string shown;
    };
    // The size includes the ending zero, so 12 leaves 11 bytes. Ten letters and a two-byte
    // character need 12, and the character is left out whole.
    const Case cases[] = {
        {"HERO", 12, "HERO"},
        {"two\nlines", 12, "two lines"},
        {"VERYLONGPALETTENAME", 12, "VERYLONGPAL"},
        {"ten chars\n\n", 12, "ten chars  "},
        {"abcdefghij\xc3\xa9", 12, "abcdefghij"},        // e acute would end past the last byte
        {"abcdefghi\xc3\xa9x", 12, "abcdefghi\xc3\xa9"},
        {"abcdefghij\xc2\x85x", 12, "abcdefghij "},      // a C1 control is one space, so it fits
        {"\xe2\x82\xac\xe2\x82\xac", 6, "\xe2\x82\xac"},
        {"x", 1, ""},
    };
    for (const Case& c : cases) {
        char field[16];
        // The filler makes a missing ending zero show up as '#' in the compared text.
        std::memset(field, '#', sizeof field);
        const size_t length = controlsAsSpaces(c.text, field, c.size);
        EXPECT_EQ(std::string(field), c.shown) << c.text;
        EXPECT_EQ(length, c.shown.size()) << c.text;
    }
}
