// The KEYS section of the korvane(1) manual page, made from the command
// table, so that the page lists every key the program takes and no other.
#pragma once

#include <span>
#include <string>
#include <string_view>

// One roff paragraph (.TP) per command with keys, in the table's order: its
// chords as the menu shows them, then what they do. A tool window's row
// names the tool: `toolTitles` holds the titles of the windows F1, F2, ...
// open; a tool key without a title is left out. `problem` says why no text
// came (a command with keys and no manual sentence).
struct ManualKeys {
    std::string text;
    std::string problem;
};
ManualKeys manualKeys(std::span<const std::string> toolTitles);

// `text` safe in a roff text line: backslashes printed as they are, and no
// line starting with a control character.
std::string roffText(std::string_view text);

// `page` with the line `marker` replaced by `section`; empty when `page`
// has no such line.
std::string withSection(std::string_view page, std::string_view marker, std::string_view section);

// The line the page source holds where the generated keys go.
inline constexpr std::string_view manualKeysMarker = ".\\\" The keys of the command table.";
