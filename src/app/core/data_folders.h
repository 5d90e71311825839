// Where the program finds its own files (the grid images): beside the
// executable (the build tree), in the install prefix's share/korvane/, then in
// Assets/ of the working directory.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace data_folders {

// The folders to search, in order, without empty or repeated entries.
// `installedData` is the data folder the build was configured for.
std::vector<std::filesystem::path> searchOrder(const std::filesystem::path& executableFolder,
                                               const std::filesystem::path& installedData,
                                               const std::filesystem::path& workingFolder);

// searchOrder for this process: its executable's folder, the configured
// data folder and the current working folder.
std::vector<std::filesystem::path> forThisProgram();

// The folder of the running executable (links resolved); empty when unknown.
std::filesystem::path executableFolder();

// The first `folder/name` that is a regular file (or a link to one).
std::optional<std::filesystem::path> find(const std::vector<std::filesystem::path>& folders, std::string_view name);

}  // namespace data_folders
