#include "export/export_files.h"

#include <cstring>

#include "project/file_set.h"

namespace exporter {
namespace {

WriteResult resultOf(const file_set::Outcome& outcome)
{
    WriteResult result;
    result.throughLinks = outcome.throughLinks;
    result.finishedEarlierSet = outcome.finishedEarlierSet;
    result.discardedStage = outcome.discardedStage;
    if (outcome.result.ok())
        return result;
    result.code = 1;
    result.file = outcome.result.path;
    result.reason = outcome.result.error != 0 ? std::string(std::strerror(outcome.result.error))
                                              : storage::reason(outcome.result);
    result.fault = outcome.result;
    return result;
}

}  // namespace

WriteResult writeFiles(const std::vector<OutputFile>& files, const std::vector<std::string>& ownNames)
{
    std::vector<file_set::File> set;
    set.reserve(files.size());
    for (const OutputFile& file : files)
        set.push_back({file.path, file.text});
    return resultOf(file_set::write(set, ownNames));
}

std::string errorMessage(const WriteResult& result)
{
    const std::string errorNumber = "\nErrorNum: " + std::to_string(result.code);
    if (!result.fault.ok())
        return storage::message(result.fault) + errorNumber;
    return "Can't write file: " + result.file + "\n" + result.reason + errorNumber;
}

std::string errorLine(const WriteResult& result)
{
    if (!result.fault.ok())
        return storage::oneLine(result.fault);
    return "can't write file " + result.file + ": " + result.reason;
}

}  // namespace exporter
