#include "project/json_writer.h"

#include <charconv>
#include <cmath>

namespace json_writer {
namespace {

void appendIndent(std::string& out, int level)
{
    if (level > 0)
        out.append(size_t(level) * 2, ' ');
}

void appendString(std::string& out, const std::string& text)
{
    static constexpr char hex[] = "0123456789abcdef";
    out.push_back('"');
    size_t plain = 0;  // start of the bytes not yet copied
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c != '"' && c != '\\')
            continue;
        out.append(text, plain, i - plain);
        plain = i + 1;
        switch (c) {
        case '"': out.append("\\\""); break;
        case '\\': out.append("\\\\"); break;
        case '\b': out.append("\\b"); break;
        case '\f': out.append("\\f"); break;
        case '\n': out.append("\\n"); break;
        case '\r': out.append("\\r"); break;
        case '\t': out.append("\\t"); break;
        default:
            // Other control bytes are not allowed raw inside a JSON string:
            // written raw, the file could not be read back.
            out.append("\\u00");
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
            break;
        }
    }
    out.append(text, plain, text.size() - plain);
    out.push_back('"');
}

template <typename Number>
void appendInteger(std::string& out, Number value)
{
    if (value >= 0 && value < 10) {  // most values of a project: pixels, bits of colour numbers
        out.push_back(char('0' + value));
        return;
    }
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

void appendFloat(std::string& out, double value)
{
    // JSON has no infinity or NaN; the parser never yields them, but a value
    // stored by code could hold one.
    if (!std::isfinite(value)) {
        out.append("null");
        return;
    }
    char buffer[400];  // DBL_MAX in fixed notation is 309 digits + 7
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    out.append(buffer, result.ptr);
}

}  // namespace

void append(std::string& out, const nlohmann::json& value, int level)
{
    using Type = nlohmann::json::value_t;
    switch (value.type()) {
    case Type::object: {
        const auto& members = value.get_ref<const nlohmann::json::object_t&>();
        if (members.empty()) {
            out.append("{}");
            break;
        }
        out.append("{\n");
        bool first = true;
        for (const auto& [key, member] : members) {
            if (!first)
                out.append(",\n");
            first = false;
            appendIndent(out, level);
            appendString(out, key);
            out.append(" : ");
            append(out, member, level + 1);
        }
        out.push_back('\n');
        appendIndent(out, level - 1);
        out.push_back('}');
        break;
    }
    case Type::array: {
        const auto& elements = value.get_ref<const nlohmann::json::array_t&>();
        out.push_back('[');
        bool first = true;
        for (const auto& element : elements) {
            if (!first)
                out.append(", ");
            first = false;
            append(out, element, level + 1);
        }
        out.push_back(']');
        break;
    }
    case Type::string: appendString(out, value.get_ref<const std::string&>()); break;
    case Type::boolean: out.append(value.get<bool>() ? "true" : "false"); break;
    case Type::number_integer: appendInteger(out, value.get<int64_t>()); break;
    case Type::number_unsigned: appendInteger(out, value.get<uint64_t>()); break;
    case Type::number_float: appendFloat(out, value.get<double>()); break;
    case Type::binary:  // never read from a file; written as what JSON can hold
    case Type::null:
    case Type::discarded:
    default: out.append("null"); break;
    }
}

std::string fileText(const nlohmann::json& value)
{
    std::string out;
    out.reserve(1 << 17);  // a large project's text
    append(out, value, 1);
    out.push_back('\n');
    return out;
}

}  // namespace json_writer
