/*
 * Builds the ordered list of folders that may hold the program's data files and looks a file up in
 * it. forThisProgram gathers the process's own paths and passes them to searchOrder, which works
 * on paths alone and does not touch the disk. A path that cannot be determined is passed as empty
 * and drops out of the list.
 */
#include "app/core/data_folders.h"

#include <algorithm>
#include <system_error>

#ifndef KORVANE_DATA_DIR
#error "KORVANE_DATA_DIR comes from the build (CMakeLists.txt)"
#endif

namespace fs = std::filesystem;

namespace data_folders {

std::vector<fs::path> searchOrder(const fs::path& executableFolder, const fs::path& installedData,
                                  const fs::path& workingFolder)
{
    std::vector<fs::path> order;
    auto add = [&order](const fs::path& folder) {
        if (folder.empty())
            return;
        // Normalised first so that equal places compare equal: /usr/bin/../share/korvane becomes
        // /usr/share/korvane and is dropped if already listed. Links are not resolved here.
        const fs::path normal = folder.lexically_normal();
        if (std::find(order.begin(), order.end(), normal) == order.end())
            order.push_back(normal);
    };
    add(executableFolder);
    if (!executableFolder.empty())
        add(executableFolder / ".." / "share" / "korvane");
    add(installedData);
    if (!workingFolder.empty())
        add(workingFolder / "Assets");
    return order;
}

fs::path executableFolder()
{
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    if (error || !self.is_absolute())
        return {};
    return self.parent_path();
}

std::vector<fs::path> forThisProgram()
{
    std::error_code error;
    fs::path working = fs::current_path(error);
    if (error)
        working.clear();
    return searchOrder(executableFolder(), KORVANE_DATA_DIR, working);
}

std::optional<fs::path> find(const std::vector<fs::path>& folders, std::string_view name)
{
    for (const fs::path& folder : folders) {
        const fs::path candidate = folder / name;
        // The error code overload keeps an unreadable folder from throwing; the search just moves
        // on to the next one.
        std::error_code error;
        if (fs::is_regular_file(candidate, error))
            return candidate;
    }
    return std::nullopt;
}

}  // namespace data_folders
