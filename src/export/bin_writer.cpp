#include "export/bin_writer.h"

namespace exporter {
namespace {

constexpr size_t maxOffset = 0xFFFF;

std::string fileName(const DataGroup& group, const KindData& data, const Names& names)
{
    return names.file(group.label.empty() ? data.file : group.label, "bin");
}

// The offset of each block of `group` from the start of a file that begins
// with the table of those offsets; the last entry is the end of the file.
std::vector<size_t> blockOffsets(const DataGroup& group)
{
    std::vector<size_t> offsets;
    size_t offset = 2 * group.blocks.size();
    for (const DataBlock& block : group.blocks) {
        offsets.push_back(offset);
        offset += block.byteCount();
    }
    offsets.push_back(offset);
    return offsets;
}

}  // namespace

std::vector<FormatFile> binFiles(const KindData& data, const std::string&, const Names& names)
{
    std::vector<FormatFile> files;
    for (size_t g = 0; g < data.groups.size(); ++g) {
        const DataGroup& group = data.groups[g];
        std::string bytes;
        if (g == 0 && !data.tableLabel.empty()) {
            const std::vector<size_t> offsets = blockOffsets(group);
            for (size_t i = 0; i + 1 < offsets.size(); ++i) {
                bytes += char(offsets[i] & 0xFF);
                bytes += char((offsets[i] >> 8) & 0xFF);
            }
        }
        for (const DataBlock& block : group.blocks)
            for (const DataRow& row : block.rows)
                bytes.append(row.bytes.begin(), row.bytes.end());
        files.push_back({fileName(group, data, names), std::move(bytes)});
    }
    return files;
}

std::string applyBinOptions(std::vector<FormatFile>& files, const KindData& data, const Names& names,
                            const BinOptions& options)
{
    for (size_t g = 0; g < files.size() && g < data.groups.size(); ++g) {
        const std::string base = data.groups[g].label.empty() ? data.file : data.groups[g].label;
        const BinOptions::Place* place = nullptr;
        for (const BinOptions::Place& each : options.places)
            if (base == each.file)
                place = &each;
        if (place == nullptr)
            continue;
        FormatFile& file = files[g];
        const std::string shownName = options.dosNames ? place->dosName : names.file(base, "bin");
        if (options.bload) {
            const long start = place->address;
            const long end = start + long(file.text.size()) - 1;
            if (file.text.empty())
                return shownName + " would be empty: BLOAD cannot load an empty file";
            if (end > 0xFFFF)
                return shownName + " would end at " + std::to_string(end) + " from " + std::to_string(start)
                    + "; BLOAD addresses stop at 65535";
            const std::string header{char(0xFE), char(start & 0xFF), char(start >> 8), char(end & 0xFF),
                                     char(end >> 8),  char(start & 0xFF), char(start >> 8)};
            file.text.insert(0, header);
        }
        file.name = shownName;
    }
    return {};
}

std::string binOffsetProblem(const KindData& data, const Names& names)
{
    if (data.tableLabel.empty() || data.groups.empty() || data.groups.front().blocks.empty())
        return {};
    const std::vector<size_t> offsets = blockOffsets(data.groups.front());
    const size_t last = offsets[offsets.size() - 2];
    if (last <= maxOffset)
        return {};
    return "the " + data.countedWhat + " data needs offsets up to " + std::to_string(last) + "; the offsets of "
        + fileName(data.groups.front(), data, names) + " are 16 bits (at most " + std::to_string(maxOffset) + ")";
}

}  // namespace exporter
