#pragma once

#include <cstddef>
#include <string_view>

// Length of the longest prefix of `text` of at most `maxBytes` bytes that does
// not end inside a UTF-8 sequence, so a text field cut to a byte budget never
// splits a character.
size_t utf8PrefixLength(std::string_view text, size_t maxBytes);
