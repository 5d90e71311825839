/*
 * Parses a common subset of JSON in one forward pass, building nlohmann values directly. Each
 * parsing method looks at the character under a shared cursor, consumes its own piece and returns
 * false at the first thing outside the subset, which ends the whole read. An empty result
 * therefore does not mean the text is invalid: escapes, non-ASCII strings, fractions, exponents,
 * very long integers, repeated keys and deep nesting also end that way and need the full library
 * parser.
 */
#include "project/json_fast_reader.h"

#include <cstdint>
#include <cstring>

namespace json_fast_reader {
namespace {

using nlohmann::json;

// Good for one document: after a false return the cursor and the output are left half-way, and
// there is no backing up.
class Reader {
public:
    Reader(std::string_view text, int maxDepth) : at(text.data()), end(text.data() + text.size()), maxDepth(maxDepth) {}

    bool document(json& out)
    {
        skipSpace();
        if (!value(out, 0))
            return false;
        skipSpace();
        // Anything but white space after the value fails the read, so "1 2" is refused.
        return at == end;
    }

private:
    void skipSpace()
    {
        while (at < end && (*at == ' ' || *at == '\n' || *at == '\r' || *at == '\t'))
            ++at;
    }

    // Expects white space to be skipped already. `depth` counts the containers around the value:
    // with maxDepth 2, "[[1]]" is read and "[[[1]]]" refused.
    bool value(json& out, int depth)
    {
        if (at == end)
            return false;
        switch (*at) {
        case '{': return object(out, depth + 1);
        case '[': return array(out, depth + 1);
        case '"': return string(out);
        case 't': return literal("true", json(true), out);
        case 'f': return literal("false", json(false), out);
        case 'n': return literal("null", json(nullptr), out);
        // Also catches stray characters: integer() finds no digit and refuses them.
        default: return number(out);
        }
    }

    bool literal(const char* word, json&& literalValue, json& out)
    {
        const size_t length = std::strlen(word);
        // The length is checked first so memcmp stays inside the text. What follows the word is
        // left to the caller: "truex" passes here and fails at the "x".
        if (size_t(end - at) < length || std::memcmp(at, word, length) != 0)
            return false;
        at += length;
        out = std::move(literalValue);
        return true;
    }

    // Plain text between quotes: no escapes, no control bytes, ASCII only.
    bool stringText(std::string_view& text)
    {
        // `text` becomes a view into the input, without a copy; callers make their own string from
        // it.
        const char* start = ++at;  // past the opening quote
        while (at < end) {
            // Where char is signed, bytes from 0x80 up would be negative and the range tests below
            // would go wrong without the cast.
            const unsigned char c = static_cast<unsigned char>(*at);
            if (c == '"') {
                text = std::string_view(start, size_t(at - start));
                ++at;
                return true;
            }
            if (c == '\\' || c < 0x20 || c >= 0x80)
                return false;
            ++at;
        }
        return false;
    }

    bool string(json& out)
    {
        std::string_view text;
        if (!stringText(text))
            return false;
        out = json(json::string_t(text));
        return true;
    }

    // -?(0|[1-9][0-9]*) of at most 18 digits, not followed by a fraction or an
    // exponent: the library reads the same as an unsigned integer, or a signed
    // one with the minus.
    bool integer(json::number_unsigned_t& magnitude, bool& negative)
    {
        negative = *at == '-';
        const char* digits = negative ? at + 1 : at;
        const char* p = digits;
        magnitude = 0;
        // Stops after 19 digits, whose largest value still fits in 64 unsigned bits, so the sum
        // cannot overflow before the count is checked.
        while (p < end && *p >= '0' && *p <= '9' && p - digits < 19) {
            magnitude = magnitude * 10 + uint64_t(*p - '0');
            ++p;
        }
        const size_t count = size_t(p - digits);
        // Refuses "-", "007", "-0" and 19 or more digits. "-12" passes with count 2 and magnitude
        // 12.
        if (count == 0 || count > 18 || (count > 1 && *digits == '0') || (negative && magnitude == 0))
            return false;
        if (p < end && (*p == '.' || *p == 'e' || *p == 'E' || (*p >= '0' && *p <= '9')))
            return false;
        // The cursor moves only on success.
        at = p;
        return true;
    }

    static json integerValue(json::number_unsigned_t magnitude, bool negative)
    {
        // At most 18 digits means the magnitude fits a signed 64-bit integer, so neither the cast
        // nor the negation can overflow.
        if (negative)
            return json(json::number_integer_t(-int64_t(magnitude)));
        return json(magnitude);
    }

    bool number(json& out)
    {
        json::number_unsigned_t magnitude = 0;
        bool negative = false;
        if (!integer(magnitude, negative))
            return false;
        out = integerValue(magnitude, negative);
        return true;
    }

    // The next element of an array; numbers, most of a project, are made in place.
    bool element(json::array_t& elements, int depth)
    {
        if (*at == '-' || (*at >= '0' && *at <= '9')) {
            json::number_unsigned_t magnitude = 0;
            bool negative = false;
            if (!integer(magnitude, negative))
                return false;
            elements.push_back(integerValue(magnitude, negative));
            return true;
        }
        // The value is parsed straight into its slot. The reference stays valid because nested
        // calls grow their own containers, not this one.
        elements.emplace_back();
        return value(elements.back(), depth);
    }

    // The number of elements of the array starting at `at` when it holds no
    // string, array or object (a list of numbers), for reserving room; 0 otherwise.
    size_t flatArrayLength() const
    {
        // "[1, 2, 3]" has two commas and gives 3; "[ ]" gives 0. The items are not checked, as the
        // result only sets capacity and a malformed list still fails in element().
        size_t commas = 0;
        bool any = false;
        for (const char* p = at + 1; p < end; ++p) {
            switch (*p) {
            case ']': return any ? commas + 1 : 0;
            case ',': ++commas; break;
            case '[':
            case '{':
            case '"': return 0;
            case ' ':
            case '\n':
            case '\r':
            case '\t': break;
            default: any = true; break;
            }
        }
        return 0;
    }

    bool array(json& out, int depth)
    {
        if (depth > maxDepth)
            return false;
        // Makes `out` an array first, since get_ref throws when the stored type differs.
        out = json::array();
        auto& elements = out.get_ref<json::array_t&>();
        elements.reserve(flatArrayLength());
        ++at;
        skipSpace();
        if (at < end && *at == ']') {
            ++at;
            return true;
        }
        for (;;) {
            if (!element(elements, depth))
                return false;
            skipSpace();
            if (at == end)
                return false;
            if (*at == ']') {
                ++at;
                return true;
            }
            if (*at != ',')
                return false;
            // After a comma another element is required: in "[1,]" the "]" reaches number() and is
            // refused.
            ++at;
            skipSpace();
        }
    }

    bool object(json& out, int depth)
    {
        if (depth > maxDepth)
            return false;
        out = json::object();
        auto& members = out.get_ref<json::object_t&>();
        ++at;
        skipSpace();
        if (at < end && *at == '}') {
            ++at;
            return true;
        }
        for (;;) {
            std::string_view key;
            // Also refuses a trailing comma, as "}" is not a quote.
            if (at == end || *at != '"' || !stringText(key))
                return false;
            skipSpace();
            if (at == end || *at != ':')
                return false;
            ++at;
            skipSpace();
            // The key is copied and the member inserted as null, then filled in place, so no
            // finished value has to be moved into the map.
            const auto [member, added] = members.emplace(json::string_t(key), json());
            if (!added || !value(member->second, depth))
                return false;  // a key twice is the library's to settle
            skipSpace();
            if (at == end)
                return false;
            if (*at == '}') {
                ++at;
                return true;
            }
            if (*at != ',')
                return false;
            ++at;
            skipSpace();
        }
    }

    // The unread text is [at, end). It belongs to the caller and must outlive the Reader.
    const char* at;
    const char* end;
    int maxDepth;
};

}  // namespace

std::optional<json> read(std::string_view text, int maxDepth)
{
    json value;
    // A value built only in part is dropped here and does not reach the caller.
    if (!Reader(text, maxDepth).document(value))
        return std::nullopt;
    return value;
}

}  // namespace json_fast_reader
