/*
 * Plans an export in memory and then hands it to writeFiles. The project's stored settings become
 * ExportOptions; planExport checks them, walks each kind in the data set, lets the format lay it
 * out and applies the binary options and compression. A problem at any step becomes a refusal in
 * the same WriteResult a failed write uses, so callers handle both alike. Nothing reaches the disk
 * until the whole plan has passed, apart from createDirectories, which is a separate call.
 */
#include "export/export_formats.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace exporter {
namespace {

// Code 1 is what marks a plan as refused. The storage fault stays unset, so the messages are built
// from `file` and `reason`.
WriteResult refusal(std::string file, std::string reason)
{
    WriteResult result;
    result.code = 1;
    result.file = std::move(file);
    result.reason = std::move(reason);
    return result;
}

// The counts stand in 16 bits in the sources (a word for the assemblers,
// SDCC's int and size_t); the bin files hold no counts.
constexpr size_t maxCount = 0xFFFF;

// A format with its own limit function decides alone, and the 16-bit check is skipped. Otherwise
// 65535 items pass and 65536 are refused.
std::string countProblem(const FormatInfo& format, const KindData& data, const Names& names)
{
    if (format.limit != nullptr)
        return format.limit(data, names);
    if (data.count <= maxCount)
        return {};
    return std::to_string(data.count) + " " + data.countedWhat + " are more than the 16-bit count "
        + names.constant(data.countName) + " of the " + format.name + " format holds (at most "
        + std::to_string(maxCount) + ")";
}

// An empty directory gives "./name", the same working directory that directoryProblem checks.
std::string joinPath(const std::string& directory, const std::string& name)
{
    return (std::filesystem::path(directory.empty() ? "." : directory) / name).string();
}

}  // namespace

const FormatInfo& formatInfo(Format format)
{
    for (const FormatInfo& info : formats)
        if (info.format == format)
            return info;
    // A value not in the table falls back to the first format, so the reference is valid for any
    // input.
    return formats[0];
}

const char* formatName(Format format) { return formatInfo(format).name; }

std::optional<Format> formatNamed(std::string_view name)
{
    for (const FormatInfo& info : formats)
        if (name == info.name)
            return info.format;
    return std::nullopt;
}

std::optional<int> patternBaseNamed(std::string_view text, const SpriteGeometry& geometry)
{
    // Four characters at most keep the value at 9999 or below, so the sum below cannot overflow.
    // Leading zeros count towards the four; signs and spaces are refused as non-digits.
    if (text.empty() || text.size() > 4)
        return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    // The base must itself be a pattern number of the bank: with 64 patterns, "63" is taken and
    // "64" is not.
    if (value >= geometry.patternsPerBank())
        return std::nullopt;
    return value;
}

const char* layerLayoutName(LayerLayout layout) { return layout == LayerLayout::Sat ? "sat" : "offsets"; }

std::optional<LayerLayout> layerLayoutNamed(std::string_view name)
{
    // Compares with layerLayoutName, so the spelling read back is the one given out.
    for (LayerLayout layout : {LayerLayout::Offsets, LayerLayout::Sat})
        if (name == layerLayoutName(layout))
            return layout;
    return std::nullopt;
}

// A stored value that names nothing known falls back to its default instead of failing. The prefix
// is taken unchecked here; planExport refuses a bad one.
ExportOptions optionsFrom(const Project& project)
{
    ExportOptions options;
    options.format = formatNamed(project.docStringView(formatKey)).value_or(Format::Asm);
    options.prefix = project.getDocString(prefixKey);
    options.data.usedOnly = project.docStringView(usedOnlyKey) == "1";
    options.data.patternBase =
        patternBaseNamed(project.docStringView(patternBaseKey), geometryOf(project)).value_or(0);
    options.data.layers = layerLayoutNamed(project.docStringView(layersKey)).value_or(LayerLayout::Offsets);
    options.bin.bload = project.docStringView(bloadKey) == "1";
    options.bin.dosNames = project.docStringView(dosNamesKey) == "1";
    options.compression = compressionNamed(project.docStringView(compressKey)).value_or(Compression::None);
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
    const FormatInfo& format = formatInfo(options.format);
    const bool bin = options.format == Format::Bin;
    const bool zx0 = options.compression == Compression::Zx0;
    if (bin && zx0 && options.bin.bload) {
        plan.refusal = refusal("", "BLOAD headers are for files that load into VRAM as they are; ZX0 files "
                                   "must be unpacked first (compression and BLOAD do not go together)");
        return plan;
    }
    auto binName = [&](const std::string& name) { return zx0 ? compressedBinName(name) : name; };
    // Walks every kind with empty input just to collect file names, whatever `set` asks for. A
    // stage left by an export of another kind can then still be completed by this one.
    for (DataKind kind : kindsOf(DataSet::All))
        for (const FormatFile& file : format.write(walkData(kind, ExportInput{}), "", names))
            plan.ownNames.push_back(bin ? binName(file.name) : file.name);
    if (bin && options.bin.dosNames)
        for (const BinOptions::Place& place : options.bin.places)
            plan.ownNames.push_back(binName(place.dosName));
    for (DataKind kind : kindsOf(set)) {
        KindData data = walkData(kind, input, options.data);
        // A problem found by the walk is reported ahead of one with the count.
        std::string problem = data.problem.empty() ? countProblem(format, data, names) : data.problem;
        if (!problem.empty()) {
            // Drops the files of kinds planned before this one, so an export is planned whole or
            // not at all.
            plan.files.clear();
            plan.refusal = refusal(joinPath(directory, names.file(data.file, format.extension)), std::move(problem));
            return plan;
        }
        // Source formats get the data compressed before it is laid out as text; binary files are
        // compressed after they are made, further down.
        if (zx0 && !bin) {
            data = compressedData(data);
            if (!data.problem.empty()) {
                plan.files.clear();
                plan.refusal = refusal(joinPath(directory, names.file(data.file, format.extension)), data.problem);
                return plan;
            }
        }
        std::vector<FormatFile> files = format.write(data, input.title, names);
        std::string binProblem;
        if (bin && options.bin.any())
            binProblem = applyBinOptions(files, data, names, options.bin);
        // Compression comes last, so it packs the files as the binary options left them, and is
        // skipped when those failed.
        if (bin && zx0 && binProblem.empty())
            binProblem = compressBinFiles(files);
        if (!binProblem.empty()) {
            plan.files.clear();
            plan.refusal = refusal(joinPath(directory, names.file(data.file, format.extension)), std::move(binProblem));
            return plan;
        }
        for (FormatFile& file : files)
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
    // Uses the default rewrite mode, so files that already hold their new contents stay untouched.
    return writeFiles(plan.files, plan.ownNames);
}

WriteResult exportData(const ExportInput& input, DataSet set, const std::string& directory)
{
    return exportData(input, set, ExportOptions{}, directory);
}

std::string exportErrorMessage(const WriteResult& result)
{
    // No file name means the options themselves were refused, such as a bad prefix, so there is no
    // file to blame.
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
    // Creates missing parents too, and resets `error`, so the "not found" left by the check above
    // is not taken for a failure.
    std::filesystem::create_directories(path, error);
    if (error) {
        // A regular file in the way shows as "File exists" for the last part.
        const std::string reason =
            error == std::errc::file_exists ? std::strerror(ENOTDIR) : error.message();
        return refusal(directory, reason);
    }
    return {};
}

}  // namespace exporter
