// Reading the keys a manual page's KEYS paragraphs name.
#pragma once

#include <set>
#include <sstream>
#include <string>

namespace manual_keys_reading {

// The keys of every ".TP" paragraph of `text` (".B key" or
// ".BR key \" or \" key"), up to the next section.
inline std::set<std::string> keysOf(const std::string& text)
{
    std::set<std::string> keys;
    std::istringstream lines(text);
    std::string line;
    bool tag = false;
    while (std::getline(lines, line)) {
        if (line.rfind(".SH", 0) == 0)
            break;
        if (tag && line.rfind(".B ", 0) == 0) {
            keys.insert(line.substr(3));
        } else if (tag && line.rfind(".BR ", 0) == 0) {
            std::string rest = line.substr(4);
            const std::string between = " \" or \" ";
            for (size_t at; (at = rest.find(between)) != std::string::npos; rest = rest.substr(at + between.size()))
                keys.insert(rest.substr(0, at));
            keys.insert(rest);
        }
        tag = line == ".TP";
    }
    return keys;
}

}  // namespace manual_keys_reading
