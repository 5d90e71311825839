// Shared pieces of korvane-cli's commands: exit codes, argument splitting,
// number parsing, messages and reading a project.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "project/project.h"
#include "export/export_files.h"
#include "project/project_storage.h"

namespace cli {

constexpr int exitOk = 0;
constexpr int exitFailure = 1;
constexpr int exitUsage = 2;

// Thrown by argument parsing; main turns it into a usage error.
struct UsageError {
    std::string message;
};

// The whole usage text (--help).
const std::string& usageText();

// Prints "korvane-cli: MESSAGE" and where the usage text is, as one line to
// stderr; returns exitUsage.
int usageError(const std::string& message);
// Prints "korvane-cli: MESSAGE" to stderr; returns exitFailure.
int failure(const std::string& message);

// A whole decimal number within [lo, hi], or nothing.
std::optional<int> parseNumber(const std::string& text, int lo, int hi);

struct Arguments {
    std::vector<std::string> positional;
    std::vector<std::pair<std::string, std::string>> options;  // name, value ("" for a flag)
    bool repair = false;  // --repair, of a command that reads a project (splitProjectArguments)
};

// Splits options from positional arguments. `valued` names the options that
// take a value ("--zoom 4" or "--zoom=4"), `flags` those that take none; an
// option given twice is a usage error, unless `repeatable` names it (it must
// be in `valued` too).
Arguments splitArguments(const std::vector<std::string>& args, const std::vector<std::string>& valued,
                         const std::vector<std::string>& flags, const std::vector<std::string>& repeatable = {});

// splitArguments for a command that reads a project: it also takes
// --repair, which is set in `repair` instead of the options.
Arguments splitProjectArguments(const std::vector<std::string>& args, const std::vector<std::string>& valued,
                                const std::vector<std::string>& flags,
                                const std::vector<std::string>& repeatable = {});

// The usage error's exit code when one of the positional arguments, named
// in order by `names` ("PROJECT", "DIR", ...), is empty: an empty folder
// would be the working folder, an empty file no file at all.
std::optional<int> refuseEmpty(const Arguments& parsed, const std::vector<std::string>& names);

// How storage::read is to take a project the editors would have to change:
// repaired with --repair, else refused.
storage::Repair repairOf(const Arguments& parsed);

// The result of storage::read of `path` (the editor's own reader and its
// checks, no backup): prints why it failed, or each change a repair made and
// where the file's own bytes were kept; true when the project was read.
bool projectRead(const storage::Result& result, const std::string& path);

// Names on stdout the written files that were links ("... written through its link").
void reportLinks(const exporter::WriteResult& result);

// The exit code of the usage error "the project has COUNT ITEMS; there is no
// number NUMBER" (ITEMS a plural, its "s" dropped for a count of 1) when `number` (counted from 1) is past the end; nothing when
// the project has it.
std::optional<int> refuseNumberPastEnd(int number, int count, const std::string& items);
// How many palettes a number can name (the list's first entry is not one).
int numberedPaletteCount(const Project& project);

// The GFX argument of a command that shows one Sprite GFX, and the value of
// --palette: numbers counted from 1. The usage error's exit code when the
// text is not such a number.
std::optional<int> readGfxArgument(const std::string& text, int& gfxNumber);
std::optional<int> readPaletteOption(const std::string& value, int& paletteNumber);
// Checks that the project has Sprite GFX `gfxNumber` and palette
// `paletteNumber`; the exit code when it has not.
std::optional<int> refuseShowing(const Project& project, int gfxNumber, int paletteNumber);

}  // namespace cli
