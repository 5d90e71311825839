/*
 * Turns a command's raw arguments into checked values and words its messages. The splitters throw
 * UsageError, while the functions returning an optional exit code print the message themselves: a
 * value means stop and return it, nothing means go on. refuseShowing needs both the parsed numbers
 * and a loaded project, so it comes after the readers and projectRead.
 */
#include "cli/cli_common.h"

#include <charconv>
#include <cstdio>


namespace cli {

int usageError(const std::string& message)
{
    std::fprintf(stderr, "korvane-cli: %s (see korvane-cli --help)\n", message.c_str());
    return exitUsage;
}

int failure(const std::string& message)
{
    std::fprintf(stderr, "korvane-cli: %s\n", message.c_str());
    return exitFailure;
}

std::optional<int> parseNumber(const std::string& text, int lo, int hi)
{
    int value = 0;
    const char* end = text.data() + text.size();
    // from_chars takes no leading space or plus sign and stops at the first other character, so
    // "12x" is caught by ptr != end, and a number too big for int by error.
    const auto [ptr, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || ptr != end || value < lo || value > hi)
        return std::nullopt;
    return value;
}

Arguments splitArguments(const std::vector<std::string>& args, const std::vector<std::string>& valued,
                         const std::vector<std::string>& flags, const std::vector<std::string>& repeatable)
{
    auto contains = [](const std::vector<std::string>& list, const std::string& name) {
        for (const std::string& item : list)
            if (item == name)
                return true;
        return false;
    };
    Arguments result;
    bool onlyPositional = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // An empty argument and a lone "-" count as positional; "-5" does not, unless "--" came
        // before it.
        if (onlyPositional || arg.size() < 2 || arg[0] != '-') {
            result.positional.push_back(arg);
            continue;
        }
        if (arg == "--") {
            onlyPositional = true;
            continue;
        }
        // Without "=" the position is npos and substr keeps the whole argument; only the first "="
        // splits, so "--name=a=b" has the value "a=b".
        const size_t equals = arg.find('=');
        const std::string name = arg.substr(0, equals);
        for (const auto& option : result.options)
            if (option.first == name && !contains(repeatable, name))
                throw UsageError{name + " is given twice"};
        if (contains(flags, name)) {
            if (equals != std::string::npos)
                throw UsageError{name + " takes no value"};
            result.options.emplace_back(name, "");
        } else if (contains(valued, name)) {
            if (equals != std::string::npos) {
                result.options.emplace_back(name, arg.substr(equals + 1));
            } else {
                if (i + 1 >= args.size())
                    throw UsageError{name + " needs a value"};
                // The next argument is taken as it is, even one that starts with a dash, and the
                // index moves past it.
                result.options.emplace_back(name, args[++i]);
            }
        } else {
            throw UsageError{"unknown option " + arg};
        }
    }
    return result;
}

std::optional<int> refuseEmpty(const Arguments& parsed, const std::vector<std::string>& names)
{
    // Positional arguments that are absent pass; their number is not checked here.
    for (size_t i = 0; i < parsed.positional.size() && i < names.size(); ++i)
        if (parsed.positional[i].empty())
            return usageError(names[i] + " is empty"
                              + (names[i] == "DIR" ? std::string(" (\".\" names the working folder)") : std::string()));
    return std::nullopt;
}

Arguments splitProjectArguments(const std::vector<std::string>& args, const std::vector<std::string>& valued,
                                const std::vector<std::string>& flags, const std::vector<std::string>& repeatable)
{
    // As an ordinary flag, --repair gets the same refusals: given twice or with a value it throws.
    std::vector<std::string> withRepair = flags;
    withRepair.push_back("--repair");
    Arguments parsed = splitArguments(args, valued, withRepair, repeatable);
    for (auto it = parsed.options.begin(); it != parsed.options.end();) {
        if (it->first == "--repair") {
            parsed.repair = true;
            // erase returns the entry after the removed one, so the iterator steps on only in the
            // other branch.
            it = parsed.options.erase(it);
        } else {
            ++it;
        }
    }
    return parsed;
}

storage::Repair repairOf(const Arguments& parsed)
{
    return parsed.repair ? storage::Repair::Apply : storage::Repair::Refuse;
}

bool projectRead(const storage::Result& result, const std::string& path)
{
    if (!result.ok()) {
        failure(storage::oneLine(result)
                + (result.fault == storage::Fault::NeedsRepair
                       ? "; --repair loads it changed, lists every change and keeps the file as it was"
                       : ""));
        return false;
    }
    for (const std::string& change : result.repairs)
        std::fprintf(stderr, "korvane-cli: note: repaired %s: %s\n", path.c_str(), change.c_str());
    if (!result.repairBackup.empty())
        std::fprintf(stderr, "korvane-cli: note: the file as it was is kept in %s\n", result.repairBackup.c_str());
    return true;
}

void reportLinks(const exporter::WriteResult& result)
{
    for (const std::string& link : result.throughLinks)
        std::printf("korvane-cli: %s is a link: the file it leads to was written\n", link.c_str());
    if (!result.discardedStage.empty())
        std::printf("korvane-cli: %s\n", result.discardedStage.c_str());
}

std::optional<int> refuseNumberPastEnd(int number, int count, const std::string& items)
{
    // Only the upper end is checked; the readers below already refuse numbers under 1.
    if (number <= count)
        return std::nullopt;
    // For 1 and "palettes" the text says "1 palette"; "Sprite GFX" has no final s and stays.
    const bool one = count == 1 && !items.empty() && items.back() == 's';
    return usageError("the project has " + std::to_string(count) + " " + (one ? items.substr(0, items.size() - 1) : items)
                      + "; there is no number " + std::to_string(number));
}

int numberedPaletteCount(const Project& project)
{
    // Three entries give 2; an empty list gives 0 rather than -1.
    return project.palettes.empty() ? 0 : int(project.palettes.size()) - 1;
}

std::optional<int> readGfxArgument(const std::string& text, int& gfxNumber)
{
    // The upper limit here only bounds the parsing; refuseShowing compares with the project.
    // gfxNumber is written only on success.
    const std::optional<int> number = parseNumber(text, 1, 1 << 30);
    if (!number)
        return usageError("GFX must be a Sprite GFX number counted from 1, not \"" + text + "\"");
    gfxNumber = *number;
    return std::nullopt;
}

std::optional<int> readPaletteOption(const std::string& value, int& paletteNumber)
{
    const std::optional<int> number = parseNumber(value, 1, 1 << 30);
    if (!number)
        return usageError("--palette takes a palette number counted from 1, not \"" + value + "\"");
    paletteNumber = *number;
    return std::nullopt;
}

std::optional<int> refuseShowing(const Project& project, int gfxNumber, int paletteNumber)
{
    // The GFX number goes first, so with both out of range just one message is printed.
    if (const auto refused = refuseNumberPastEnd(gfxNumber, int(project.spritesGFX.size()), "Sprite GFX"))
        return refused;
    return refuseNumberPastEnd(paletteNumber, numberedPaletteCount(project), "palettes");
}

}  // namespace cli
