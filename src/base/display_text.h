// Texts from a file as the window shows them.
#pragma once

#include <string>
#include <string_view>

// `text` with each control character (U+0000 to U+001F, U+007F and U+0080 to
// U+009F) replaced by one space, so a title or name with a line break or a
// tab from a file keeps to its one line. Written into `out`, whose storage is
// reused from frame to frame.
void controlsAsSpaces(std::string_view text, std::string& out);
std::string controlsAsSpaces(std::string_view text);

// The same into a text field's buffer of `size` bytes (the terminating zero
// included): the longest prefix that fits without splitting a character.
// Returns its length.
size_t controlsAsSpaces(std::string_view text, char* field, size_t size);
