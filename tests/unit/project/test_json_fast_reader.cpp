/*
 * Compares a quick JSON reader with the nlohmann library on two lists of text. What the reader
 * accepts must match json::parse in value and number type, and what it leaves must come back as an
 * empty optional. Both tests pass 256 as the limit, and nested() builds text on either side of it:
 * 256 arrays deep is read, 257 is not.
 */
#include <string>

#include <gtest/gtest.h>

#include "project/json_fast_reader.h"

using nlohmann::json;

namespace {

// Equal values of equal types all the way down (1 read as unsigned is not 1 read as signed).
bool sameValue(const json& a, const json& b)
{
    // The library's own == treats a signed 1 and an unsigned 1 as equal, so the types are compared
    // first.
    if (a.type() != b.type())
        return false;
    if (a.is_array()) {
        if (a.size() != b.size())
            return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (!sameValue(a[i], b[i]))
                return false;
        return true;
    }
    if (a.is_object()) {
        if (a.size() != b.size())
            return false;
        // With equal sizes, finding each key of a in b proves the key sets match.
        for (auto it = a.begin(); it != a.end(); ++it)
            if (!b.contains(it.key()) || !sameValue(it.value(), b.at(it.key())))
                return false;
        return true;
    }
    return a == b;
}

std::string nested(int depth) { return std::string(size_t(depth), '[') + std::string(size_t(depth), ']'); }

}  // namespace

// What the quick reader reads is what the library reads.
TEST(JsonFastReader, ReadsTheProjectsKindOfTextAsTheLibraryDoes)
{
    const std::string texts[] = {
        "{}",
        "[]",
        "0",
        "\"\"",
        "[1, -2, 0, 9, 10, 123456789012345678, -123456789012345678]",
        " \n\t{ \"a\" : [true, false, null], \"b\" : {\"c\" : []} } \r\n",
        "{\"title\" : \"Level 1 ~!@#$%^&*()_+{}[]:;'<>,.?/\x7f\", \"version\" : \"0.9\"}",
        "[[\"MSX1\", [0, 0, 1041]], [\"x\", []]]",
        "{\"z\" : 1, \"a\" : 2, \"m\" : {\"unknown\" : [[[]]]}}",
        nested(256),
    };
    for (const std::string& text : texts) {
        const std::optional<json> quick = json_fast_reader::read(text, 256);
        ASSERT_TRUE(quick.has_value()) << text;
        EXPECT_TRUE(sameValue(*quick, json::parse(text))) << text;
    }
}

// Text outside that kind goes to the library, which reads it or refuses it.
TEST(JsonFastReader, LeavesEverythingElseToTheLibrary)
{
    // The 19-digit numbers would still fit 64 bits, but the quick reader leaves them; the list
    // above has it read 18 digits.
    const std::string texts[] = {
        "1.5",   "1e3",   "[2E1]",  "01",  "-0",   "1234567890123456789",  "-1234567890123456789",
        "\"a\\nb\"", "\"\xc3\xa9\"", "{\"a\" : 1, \"a\" : 2}", "[1,]", "[1 2]", "[,1]", "", " ", "tru", "nul",
        "[1]x",  "{\"a\" 1}", "{a : 1}", "{\"a\" : 1,}", "\"open", "\"tab\there\"", "+1", "-", "[-]", "[1", "{",
        nested(257),
    };
    for (const std::string& text : texts)
        EXPECT_FALSE(json_fast_reader::read(text, 256).has_value()) << text;
}
