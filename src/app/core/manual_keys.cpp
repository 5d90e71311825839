/*
 * Turns the command table into roff paragraphs and places such text in a manual page. manualKeys
 * walks the table, with chordLine writing a row's keys and roffText escaping the words;
 * withSection swaps a marker line for the finished section. One row with keys but no description
 * empties the whole text and sets the problem.
 */
#include "app/core/manual_keys.h"

#include "app/core/commands.h"

namespace {

// Needs Tool1 to Tool11 to be consecutive and in order; manualKeys also uses the distance from
// Tool1 as the index into the titles.
bool isToolRow(CommandId id) { return int(id) >= int(CommandId::Tool1) && int(id) <= int(CommandId::Tool11); }

// ".B Ctrl+O", or ".BR Ctrl+Y \" or \" Ctrl+Shift+Z" for a second chord.
std::string chordLine(const CommandRow& row)
{
    std::string line;
    for (const Chord& chord : row.keys) {
        if (!chord.exists())
            continue;
        line += line.empty() ? "" : " \" or \" ";
        line += roffText(chordText(chord));
    }
    // .BR sets its arguments in bold and roman by turns, so the quoted "or" between two chords
    // comes out roman.
    const bool several = line.find(' ') != std::string::npos;
    return (several ? ".BR " : ".B ") + line + "\n";
}

}  // namespace

std::string roffText(std::string_view text)
{
    std::string escaped;
    for (char c : text) {
        if (c == '\\')
            escaped += "\\e";
        else
            escaped += c;
        // The zero-width \& after a line break keeps a following dot or quote from being read as a
        // request; the text's first line is handled after the loop.
        if (c == '\n')
            escaped += "\\&";
    }
    if (!escaped.empty() && (escaped.front() == '.' || escaped.front() == '\''))
        escaped.insert(0, "\\&");
    return escaped;
}

ManualKeys manualKeys(std::span<const std::string> toolTitles)
{
    ManualKeys made;
    for (const CommandRow& row : commandTable()) {
        if (!row.keys[0].exists())
            continue;
        std::string about;
        if (isToolRow(row.id)) {
            const size_t tool = size_t(int(row.id) - int(CommandId::Tool1));
            if (tool >= toolTitles.size())
                continue;
            about = "Show the " + toolTitles[tool] + " window (or bring it to the front).";
        } else {
            about = row.manual;
        }
        if (about.empty()) {
            made.problem = chordText(row.keys[0]) + " has no text for the manual in the command table";
            made.text.clear();
            return made;
        }
        made.text += ".TP\n" + chordLine(row) + roffText(about) + "\n";
    }
    return made;
}

std::string withSection(std::string_view page, std::string_view marker, std::string_view section)
{
    size_t start = 0;
    while (start < page.size()) {
        size_t end = page.find('\n', start);
        if (end == std::string_view::npos)
            end = page.size();
        if (page.substr(start, end - start) == marker) {
            std::string result(page.substr(0, start));
            result += section;
            // The marker's own line break is dropped with it, so the section has to end with one,
            // as the text from manualKeys does.
            if (end < page.size())
                result += page.substr(end + 1);
            return result;
        }
        start = end + 1;
    }
    return {};
}
