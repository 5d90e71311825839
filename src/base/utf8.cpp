#include "base/utf8.h"

#include <algorithm>

size_t utf8PrefixLength(std::string_view text, size_t maxBytes)
{
    size_t length = std::min(text.size(), maxBytes);
    if (length < text.size())
        // Step back over continuation bytes so the cut falls before a sequence.
        while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
            --length;
    return length;
}
