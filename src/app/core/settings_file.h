// The editor's settings file: one "key=value" per line, "#" starts a comment
// line. Lines it does not understand (comments, blank lines, keys of later
// versions) are kept as they are, so a file written by this version keeps
// whatever another version put there. A key may repeat to hold a list.
//
// In a stored value a backslash is written as two, CR, LF and tab as \r, \n
// and \t, and a space at the start or end as \s, so every value fits on its
// line and reads back the same; everything else is stored as it is.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The keys in use, in one place.
namespace settings_keys {
inline constexpr const char* windowWidth = "window.width";
inline constexpr const char* windowHeight = "window.height";
inline constexpr const char* windowX = "window.x";
inline constexpr const char* windowY = "window.y";
inline constexpr const char* windowMaximized = "window.maximized";
}  // namespace settings_keys

class Settings {
public:
    static Settings parse(std::string_view text);
    std::string text() const;

    // The first value of `key`.
    std::optional<std::string> get(std::string_view key) const;
    // Every value of `key`, in file order.
    std::vector<std::string> getAll(std::string_view key) const;
    // The value as a whole decimal integer within [lo, hi]; nothing otherwise.
    std::optional<long long> getInteger(std::string_view key, long long lo, long long hi) const;
    // The value as a finite decimal number within [lo, hi]; nothing otherwise.
    std::optional<double> getNumber(std::string_view key, double lo, double hi) const;
    std::optional<bool> getFlag(std::string_view key) const;  // "1"/"true" or "0"/"false"

    // Replaces the first value of `key` (and drops its repeats), or appends it.
    void set(std::string_view key, std::string_view value);
    void setInteger(std::string_view key, long long value);
    void setNumber(std::string_view key, double value);  // shortest text that reads back the same
    void setFlag(std::string_view key, bool value);
    // Makes `values` the values of `key`, where its first line stood (or at the end).
    void setAll(std::string_view key, const std::vector<std::string>& values);
    void erase(std::string_view key);

private:
    struct Line {
        std::string key;    // empty for a kept line
        std::string value;  // unescaped
        std::string kept;   // the line as read, for a kept line
    };
    std::vector<Line> lines;
};

// A key is made of letters, digits, '.', '_' and '-'.
bool isSettingsKey(std::string_view key);
