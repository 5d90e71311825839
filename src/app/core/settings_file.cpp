/*
 * Turns settings text into an ordered list of lines and back, with lookups and edits working on
 * that list in between. Parsing unescapes values and writing escapes them again, so callers deal
 * in plain values. The typed getters build on get and give nothing for text that fails their
 * checks, while the setters and erase all end in setAll, which rebuilds the list.
 */
#include "app/core/settings_file.h"

#include <charconv>
#include <cmath>

namespace {

std::string_view trimmed(std::string_view text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// Spaces need escaping only at the two ends, because parse trims the raw value before unescaping
// it: " a b" is written as "\sa b" and keeps its first space.
std::string escaped(std::string_view value)
{
    std::string out;
    for (size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\t')
            out += "\\t";
        else if (c == ' ' && (i == 0 || i + 1 == value.size()))
            out += "\\s";
        else
            out += c;
    }
    return out;
}

std::string unescaped(std::string_view text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // A backslash at the very end has nothing to pair with and stays as it is.
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char next = text[++i];
        if (next == 'n')
            out += '\n';
        else if (next == 'r')
            out += '\r';
        else if (next == 't')
            out += '\t';
        else if (next == 's')
            out += ' ';
        else if (next == '\\')
            out += '\\';
        else {
            // An unknown pair keeps both characters, so \x is read as \x, and text() then writes
            // it as \\x.
            out += '\\';
            out += next;
        }
    }
    return out;
}

}  // namespace

bool isSettingsKey(std::string_view key)
{
    if (key.empty())
        return false;
    for (const char c : key) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.'
            || c == '_' || c == '-';
        if (!ok)
            return false;
    }
    return true;
}

Settings Settings::parse(std::string_view text)
{
    Settings settings;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        // With no line break left, end is npos and this takes the whole rest, so a last line
        // without one is still read.
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        // Drops the CR of a CRLF ending; text() ends each line with LF alone.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        const size_t equals = line.find('=');
        const std::string_view key = trimmed(line.substr(0, equals));
        // The order matters: a valid key is never empty, so by the time front() is called the
        // trimmed line has a character.
        if (equals == std::string_view::npos || !isSettingsKey(key) || trimmed(line).front() == '#') {
            settings.lines.push_back({"", "", std::string(line)});
            continue;
        }
        settings.lines.push_back({std::string(key), unescaped(trimmed(line.substr(equals + 1))), ""});
    }
    return settings;
}

std::string Settings::text() const
{
    std::string out;
    for (const Line& line : lines) {
        // An empty key marks a kept line, which goes out without escaping because parse did not
        // unescape it.
        if (line.key.empty())
            out += line.kept;
        else
            out += line.key + "=" + escaped(line.value);
        out += '\n';
    }
    return out;
}

std::optional<std::string> Settings::get(std::string_view key) const
{
    for (const Line& line : lines)
        if (line.key == key)
            return line.value;
    return std::nullopt;
}

std::vector<std::string> Settings::getAll(std::string_view key) const
{
    std::vector<std::string> values;
    for (const Line& line : lines)
        if (line.key == key)
            values.push_back(line.value);
    return values;
}

std::optional<long long> Settings::getInteger(std::string_view key, long long lo, long long hi) const
{
    const std::optional<std::string> text = get(key);
    if (!text || text->empty())
        return std::nullopt;
    long long value = 0;
    const char* end = text->data() + text->size();
    // The number must use up the whole text, so "12px", "+5" and " 7" give nothing, as does one
    // too large for long long.
    const auto [stop, error] = std::from_chars(text->data(), end, value);
    if (error != std::errc() || stop != end || value < lo || value > hi)
        return std::nullopt;
    return value;
}

std::optional<double> Settings::getNumber(std::string_view key, double lo, double hi) const
{
    const std::optional<std::string> text = get(key);
    if (!text || text->empty())
        return std::nullopt;
    double value = 0;
    const char* end = text->data() + text->size();
    const auto [stop, error] = std::from_chars(text->data(), end, value);
    // from_chars also accepts "inf" and "nan", and a NaN would pass both range comparisons, hence
    // the finite test.
    if (error != std::errc() || stop != end || !std::isfinite(value) || value < lo || value > hi)
        return std::nullopt;
    return value;
}

std::optional<bool> Settings::getFlag(std::string_view key) const
{
    const std::optional<std::string> text = get(key);
    // A missing key compares unequal to each of these texts and so ends as nothing, not as false.
    if (text == "1" || text == "true")
        return true;
    if (text == "0" || text == "false")
        return false;
    return std::nullopt;
}

void Settings::set(std::string_view key, std::string_view value) { setAll(key, {std::string(value)}); }

void Settings::setInteger(std::string_view key, long long value) { set(key, std::to_string(value)); }

void Settings::setNumber(std::string_view key, double value)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    set(key, std::string_view(buffer, size_t(result.ptr - buffer)));
}

void Settings::setFlag(std::string_view key, bool value) { set(key, value ? "1" : "0"); }

// With lines a=1, b=2, a=3, giving a the values 7 and 8 leaves a=7, a=8, b=2: the first match
// places the whole list and later matches are dropped. An empty list only drops lines, which is
// how erase works.
void Settings::setAll(std::string_view key, const std::vector<std::string>& values)
{
    std::vector<Line> out;
    bool placed = false;
    auto place = [&] {
        for (const std::string& value : values)
            out.push_back({std::string(key), value, ""});
        placed = true;
    };
    for (Line& line : lines) {
        if (line.key != key) {
            out.push_back(std::move(line));
            continue;
        }
        if (!placed)
            place();
    }
    if (!placed)
        place();
    lines = std::move(out);
}

void Settings::erase(std::string_view key) { setAll(key, {}); }
