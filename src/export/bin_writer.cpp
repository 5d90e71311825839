/*
 * Flattens each group of data into one raw file, its rows joined in block order with nothing
 * between them. When the data has a table label, the file of the first group begins with the
 * offsets of its blocks. binFiles stores the low 16 bits of each offset without a check of its
 * own; binOffsetProblem is what tells whether they fit.
 */
#include "export/bin_writer.h"

namespace exporter {
namespace {

constexpr size_t maxOffset = 0xFFFF;

std::string fileName(const DataGroup& group, const KindData& data, const Names& names)
{
    // A group without a label takes the file name of its kind.
    return names.file(group.label.empty() ? data.file : group.label, "bin");
}

// The offset of each block of `group` from the start of a file that begins
// with the table of those offsets; the last entry is the end of the file.
std::vector<size_t> blockOffsets(const DataGroup& group)
{
    std::vector<size_t> offsets;
    // The table takes two bytes per block, so the first block starts right after it. Three blocks
    // of 7, 4 and 10 bytes give 6, 13, 17 and the end, 27.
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
            // Stops one short of the list, as its last entry is the end of the file and not a
            // block.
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

std::string binOffsetProblem(const KindData& data, const Names& names)
{
    // Data without a table or without blocks has no offsets to check. Past this test the list has
    // at least two entries, which the index below relies on.
    if (data.tableLabel.empty() || data.groups.empty() || data.groups.front().blocks.empty())
        return {};
    const std::vector<size_t> offsets = blockOffsets(data.groups.front());
    // The start of the last block is the largest offset stored. The file itself may run past 65535
    // bytes, since its end is not in the table.
    const size_t last = offsets[offsets.size() - 2];
    if (last <= maxOffset)
        return {};
    return "the " + data.countedWhat + " data needs offsets up to " + std::to_string(last) + "; the offsets of "
        + fileName(data.groups.front(), data, names) + " are 16 bits (at most " + std::to_string(maxOffset) + ")";
}

}  // namespace exporter
