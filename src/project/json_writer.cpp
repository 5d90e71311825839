#include "project/json_writer.h"

#include "project/json_raw_number.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

namespace json_writer {
namespace {

// The text grows in a buffer written through a pointer: a large project is
// some 30,000 small numbers, and the checks of a string append for each of
// their few bytes cost more than the writing.
class Output {
public:
    explicit Output(std::string& out) : text(out), used(out.size())
    {
        text.resize(std::max(text.capacity(), used + 256));  // the room reserved, then doubled as needed
    }
    ~Output() { text.resize(used); }

    // Room for `count` more bytes; the returned pointer is valid until the next call.
    char* room(size_t count)
    {
        if (text.size() - used < count)
            text.resize(std::max(text.size() * 2, used + count + 4096));
        return text.data() + used;
    }
    void advance(size_t count) { used += count; }

    void put(char c)
    {
        *room(1) = c;
        ++used;
    }
    void put(const char* bytes, size_t count)
    {
        std::memcpy(room(count), bytes, count);
        used += count;
    }
    void put(std::string_view bytes) { put(bytes.data(), bytes.size()); }

private:
    std::string& text;
    size_t used;
};

void appendIndent(Output& out, int level)
{
    if (level <= 0)
        return;
    const size_t count = size_t(level) * 2;
    std::memset(out.room(count), ' ', count);
    out.advance(count);
}

void appendString(Output& out, const std::string& text)
{
    static constexpr char hex[] = "0123456789abcdef";
    out.put('"');
    size_t plain = 0;  // start of the bytes not yet copied
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c != '"' && c != '\\')
            continue;
        out.put(text.data() + plain, i - plain);
        plain = i + 1;
        switch (c) {
        case '"': out.put("\\\"", 2); break;
        case '\\': out.put("\\\\", 2); break;
        case '\b': out.put("\\b", 2); break;
        case '\f': out.put("\\f", 2); break;
        case '\n': out.put("\\n", 2); break;
        case '\r': out.put("\\r", 2); break;
        case '\t': out.put("\\t", 2); break;
        default: {
            // Other control bytes are not allowed raw inside a JSON string:
            // written raw, the file could not be read back.
            const char escaped[6] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 15]};
            out.put(escaped, sizeof escaped);
            break;
        }
        }
    }
    out.put(text.data() + plain, text.size() - plain);
    out.put('"');
}

template <typename Number>
void appendInteger(Output& out, Number value)
{
    if (value >= 0 && value < 10) {  // most values of a project: pixels, bits of colour numbers
        out.put(char('0' + value));
        return;
    }
    char* at = out.room(24);
    const auto result = std::to_chars(at, at + 24, value);
    out.advance(size_t(result.ptr - at));
}

void appendFloat(Output& out, double value)
{
    // JSON has no infinity or NaN; the parser never yields them, but a value
    // stored by code could hold one.
    if (!std::isfinite(value)) {
        out.put("null", 4);
        return;
    }
    char* at = out.room(400);  // DBL_MAX in fixed notation is 309 digits + 7
    const auto result = std::to_chars(at, at + 400, value, std::chars_format::fixed, 6);
    out.advance(size_t(result.ptr - at));
}

void appendValue(Output& out, const nlohmann::json& value, int level);

}  // namespace

bool writesFloatAs(double value, std::string_view text)
{
    std::string out;
    {
        Output output(out);
        appendFloat(output, value);
    }
    return out == text;
}

namespace {

void appendObject(Output& out, const nlohmann::json::object_t& members, int level)
{
    if (members.empty()) {
        out.put("{}", 2);
        return;
    }
    out.put("{\n", 2);
    bool first = true;
    for (const auto& [key, member] : members) {
        if (!first)
            out.put(",\n", 2);
        first = false;
        appendIndent(out, level);
        appendString(out, key);
        out.put(" : ", 3);
        appendValue(out, member, level + 1);
    }
    out.put('\n');
    appendIndent(out, level - 1);
    out.put('}');
}

void appendArray(Output& out, const nlohmann::json::array_t& elements, int level)
{
    out.put('[');
    bool first = true;
    for (const auto& element : elements) {
        // The common element, a one-digit number, in one step.
        const auto* number = element.get_ptr<const nlohmann::json::number_unsigned_t*>();
        if (number != nullptr && *number < 10) {
            const char digit = char('0' + *number);
            char* at = out.room(3);
            if (!first) {
                at[0] = ',';
                at[1] = ' ';
                at[2] = digit;
                out.advance(3);
            } else {
                at[0] = digit;
                out.advance(1);
            }
            first = false;
            continue;
        }
        if (!first)
            out.put(", ", 2);
        first = false;
        appendValue(out, element, level + 1);
    }
    out.put(']');
}

void appendValue(Output& out, const nlohmann::json& value, int level)
{
    using Type = nlohmann::json::value_t;
    switch (value.type()) {
    case Type::object: appendObject(out, value.get_ref<const nlohmann::json::object_t&>(), level); break;
    case Type::array: appendArray(out, value.get_ref<const nlohmann::json::array_t&>(), level); break;
    case Type::string: appendString(out, value.get_ref<const std::string&>()); break;
    case Type::boolean: value.get<bool>() ? out.put("true", 4) : out.put("false", 5); break;
    case Type::number_integer: appendInteger(out, value.get<int64_t>()); break;
    case Type::number_unsigned: appendInteger(out, value.get<uint64_t>()); break;
    case Type::number_float: appendFloat(out, value.get<double>()); break;
    case Type::binary:
        // A number kept as read; other binary data (only code makes it) as
        // what JSON can hold.
        if (const auto text = json_raw_number::text(value))
            out.put(*text);
        else
            out.put("null", 4);
        break;
    case Type::null:
    case Type::discarded:
    default: out.put("null", 4); break;
    }
}

}  // namespace

void append(std::string& out, const nlohmann::json& value, int level)
{
    Output output(out);
    appendValue(output, value, level);
}

std::string fileText(const nlohmann::json& value)
{
    std::string out;
    out.reserve(1 << 17);  // a large project's text
    {
        Output output(out);
        appendValue(output, value, 1);
        output.put('\n');
    }
    return out;
}

}  // namespace json_writer
