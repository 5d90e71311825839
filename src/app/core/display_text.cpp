/*
 * Copies text with each ASCII or C1 control character turned into one space and every other byte
 * unchanged.
 */
#include "app/core/display_text.h"

void controlsAsSpaces(std::string_view text, std::string& out)
{
    // text must not be a view into out, which is emptied before it is read.
    out.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F) {
            out += ' ';
        } else if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80
                   && static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
            out += ' ';  // a C1 control, two bytes in UTF-8
            // Without this step C2 85 would give a space and then a stray 85.
            ++i;
        } else {
            out += char(c);
        }
    }
}

std::string controlsAsSpaces(std::string_view text)
{
    std::string out;
    controlsAsSpaces(text, out);
    return out;
}
