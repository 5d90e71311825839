#include "export/export_formats.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "export/bin_writer.h"
#include "export/c_writer.h"
#include "export/sdasz80_writer.h"

namespace asm_export {
namespace {

WriteResult refusal(std::string file, std::string reason)
{
    WriteResult result;
    result.code = 1;
    result.file = std::move(file);
    result.reason = std::move(reason);
    return result;
}

using Writer = std::vector<FormatFile> (*)(const KindData&, const std::string&, const Names&);

Writer writerOf(Format format)
{
    switch (format) {
    case Format::Sdasz80:
        return sdasz80Files;
    case Format::C:
        return cFiles;
    case Format::Bin:
        return binFiles;
    case Format::Asm:
        break;
    }
    return asmFiles;
}

// The extension of the first file a kind gives, for messages.
const char* fileExtension(Format format)
{
    switch (format) {
    case Format::Sdasz80:
        return "s";
    case Format::C:
        return "h";
    case Format::Bin:
        return "bin";
    case Format::Asm:
        break;
    }
    return "asm";
}

// The counts stand in 16 bits in the sources (a word for the assemblers,
// SDCC's int and size_t); the bin files hold no counts.
constexpr size_t maxCount = 0xFFFF;

std::string countProblem(Format format, const KindData& data, const Names& names)
{
    if (format == Format::Bin)
        return binOffsetProblem(data, names);
    if (data.count <= maxCount)
        return {};
    return std::to_string(data.count) + " " + data.countedWhat + " are more than the 16-bit count "
        + names.constant(data.countName) + " of the " + formatName(format) + " format holds (at most "
        + std::to_string(maxCount) + ")";
}

std::string joinPath(const std::string& directory, const std::string& name)
{
    return (std::filesystem::path(directory.empty() ? "." : directory) / name).string();
}

}  // namespace

const char* formatName(Format format)
{
    for (const FormatInfo& info : formats)
        if (info.format == format)
            return info.name;
    return formats[0].name;
}

std::optional<Format> formatNamed(std::string_view name)
{
    for (const FormatInfo& info : formats)
        if (name == info.name)
            return info.format;
    return std::nullopt;
}

ExportOptions optionsFrom(const Project& project)
{
    ExportOptions options;
    options.format = formatNamed(project.docStringView(formatKey)).value_or(Format::Asm);
    options.prefix = project.getDocString(prefixKey);
    return options;
}

ExportPlan planExport(const ExportInput& input, DataSet set, const ExportOptions& options,
                      const std::string& directory)
{
    ExportPlan plan;
    const std::string badPrefix = prefixProblem(options.prefix);
    if (!badPrefix.empty()) {
        plan.refusal = refusal("", badPrefix);
        return plan;
    }
    const Names names{options.prefix};
    for (DataKind kind : kindsOf(DataSet::All))
        for (const FormatFile& file : writerOf(options.format)(walkData(kind, ExportInput{}), "", names))
            plan.ownNames.push_back(file.name);
    for (DataKind kind : kindsOf(set)) {
        const KindData data = walkData(kind, input);
        std::string problem = data.problem.empty() ? countProblem(options.format, data, names) : data.problem;
        if (!problem.empty()) {
            plan.files.clear();
            plan.refusal =
                refusal(joinPath(directory, names.file(data.file, fileExtension(options.format))), std::move(problem));
            return plan;
        }
        for (FormatFile& file : writerOf(options.format)(data, input.title, names))
            plan.files.push_back({joinPath(directory, file.name), std::move(file.text)});
    }
    return plan;
}

WriteResult exportData(const ExportInput& input, DataSet set, const ExportOptions& options,
                       const std::string& directory)
{
    const ExportPlan plan = planExport(input, set, options, directory);
    if (plan.refusal.code != 0)
        return plan.refusal;
    return writeFiles(plan.files, plan.ownNames);
}

std::string exportErrorMessage(const WriteResult& result)
{
    if (result.file.empty())
        return "Can't export: " + result.reason + "\nErrorNum: " + std::to_string(result.code);
    return errorMessage(result);
}

WriteResult createDirectories(const std::string& directory)
{
    std::error_code error;
    const std::filesystem::path path(directory.empty() ? "." : directory);
    if (std::filesystem::is_directory(path, error))
        return {};
    std::filesystem::create_directories(path, error);
    if (error) {
        // A regular file in the way shows as "File exists" for the last part.
        const std::string reason =
            error == std::errc::file_exists ? std::strerror(ENOTDIR) : error.message();
        return refusal(directory, reason);
    }
    return {};
}

}  // namespace asm_export
