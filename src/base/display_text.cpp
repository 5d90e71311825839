#include "base/display_text.h"

#include <utility>

namespace {

bool isC1Control(std::string_view text, size_t i)
{
    return static_cast<unsigned char>(text[i]) == 0xC2 && i + 1 < text.size()
        && static_cast<unsigned char>(text[i + 1]) >= 0x80 && static_cast<unsigned char>(text[i + 1]) <= 0x9F;
}

// The byte shown for text[i] and how many bytes of the text it stands for.
std::pair<char, size_t> shownByte(std::string_view text, size_t i)
{
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == 0x7F)
        return {' ', 1};
    if (isC1Control(text, i))
        return {' ', 2};  // a C1 control, two bytes in UTF-8
    return {char(c), 1};
}

bool isContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

void controlsAsSpaces(std::string_view text, std::string& out)
{
    out.clear();
    for (size_t i = 0; i < text.size();) {
        const auto [shown, used] = shownByte(text, i);
        out += shown;
        i += used;
    }
}

size_t controlsAsSpaces(std::string_view text, char* field, size_t size)
{
    if (size == 0)
        return 0;
    size_t length = 0, i = 0;
    while (i < text.size() && length + 1 < size) {
        const auto [shown, used] = shownByte(text, i);
        field[length++] = shown;
        i += used;
    }
    // Cut inside a character: step back to before its first byte.
    char next = i < text.size() ? shownByte(text, i).first : ' ';
    while (length > 0 && isContinuation(next))
        next = field[--length];
    field[length] = '\0';
    return length;
}

std::string controlsAsSpaces(std::string_view text)
{
    std::string out;
    controlsAsSpaces(text, out);
    return out;
}
