// The stored export directory as the export window checks it: a folder that
// was moved or deleted since it was chosen is said so, and nothing is written
// until another is chosen.
#pragma once

#include <filesystem>
#include <string>

namespace exporter {

// Where an export into the stored `directory` goes: a relative directory
// (also "" and ".") is taken from the folder of `projectFile`, the project's
// file; as it is while the project has no file (the working directory).
std::string resolveExportDirectory(const std::string& directory, const std::string& projectFile);

// Empty when `directory` (empty: the working directory) is a folder;
// otherwise "missing" or "not a folder".
std::string directoryProblem(const std::string& directory);
// The same for a path made once: a check that is repeated allocates nothing.
std::string directoryProblem(const std::filesystem::path& directory);

// The "Error" popup text for an export refused because of directoryProblem.
std::string directoryRefusal(const std::string& directory, const std::string& problem);

// Where the directory chooser starts: `directory` when it is a folder, else
// the nearest of its parents that is one, else the working directory ".".
std::string chooserStart(const std::string& directory);

}  // namespace exporter
