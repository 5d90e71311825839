// The stored export directory as the export window checks it: a folder that
// was moved or deleted since it was chosen is said so, and nothing is written
// until another is chosen.
#pragma once

#include <string>

namespace exporter {

// Empty when `directory` (empty: the working directory) is a folder;
// otherwise "missing" or "not a folder".
std::string directoryProblem(const std::string& directory);

// The "Error" popup text for an export refused because of directoryProblem.
std::string directoryRefusal(const std::string& directory, const std::string& problem);

// Where the directory chooser starts: `directory` when it is a folder, else
// the nearest of its parents that is one, else the working directory ".".
std::string chooserStart(const std::string& directory);

}  // namespace exporter
