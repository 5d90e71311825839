/*
 * Replaces the raw bytes of exported data with ZX0 streams, at one of two points. Source formats
 * pass their KindData through compressedData, which flattens blocks to bytes, packs them and cuts
 * the stream back into rows, so a writer handles the result like plain data. Binary output goes
 * through compressBinFiles instead, which rewrites the finished files in place. Both report
 * trouble as text: the first in the problem field of its result, the second as its return value.
 */
#include "export/export_compression.h"

#include <algorithm>

#include "msx/zx0.h"

namespace exporter {
namespace {

constexpr size_t bytesPerRow = 16;

// Rows are joined without gaps in block order, so offsets into the unpacked data match the
// uncompressed layout.
std::vector<uint8_t> bytesOf(const std::vector<DataBlock>& blocks)
{
    std::vector<uint8_t> bytes;
    for (const DataBlock& block : blocks)
        for (const DataRow& row : block.rows)
            bytes.insert(bytes.end(), row.bytes.begin(), row.bytes.end());
    return bytes;
}

std::vector<DataRow> compressedRows(const std::vector<uint8_t>& bytes)
{
    std::vector<uint8_t> packed = zx0::compress(bytes);
    if (packed.empty())
        packed.push_back(0);
    std::vector<DataRow> rows;
    // The last row takes what is left: a stream of 20 bytes gives rows of 16 and 4.
    for (size_t at = 0; at < packed.size(); at += bytesPerRow) {
        const size_t end = std::min(packed.size(), at + bytesPerRow);
        rows.push_back({std::vector<uint8_t>(packed.begin() + long(at), packed.begin() + long(end)), {}});
    }
    return rows;
}

std::string sizeNote(size_t size)
{
    return "ZX0, " + std::to_string(size) + (size == 1 ? " byte" : " bytes") + " unpacked";
}

DataBlock compressedBlock(const std::string& label, const std::vector<DataBlock>& blocks)
{
    const std::vector<uint8_t> bytes = bytesOf(blocks);
    DataBlock block;
    block.label = label;
    block.note = bytes.empty() ? "nothing to unpack" : sizeNote(bytes.size());
    block.rows = compressedRows(bytes);
    return block;
}

std::string sizeConstant(const std::string& label) { return upperCased(label) + "_SIZE"; }

}  // namespace

const char* compressionName(Compression compression) { return compression == Compression::Zx0 ? "zx0" : "none"; }

std::optional<Compression> compressionNamed(std::string_view name)
{
    for (Compression compression : {Compression::None, Compression::Zx0})
        if (name == compressionName(compression))
            return compression;
    return std::nullopt;
}

KindData compressedData(const KindData& data)
{
    // The copy keeps the table label, the constants and a problem found earlier; only the groups
    // are rebuilt.
    KindData packed = data;
    packed.groups.clear();
    std::vector<IndexConstant> sizes;
    for (const DataGroup& group : data.groups) {
        // The very first group needs no blank line before it, unless an address table precedes it.
        const bool first = packed.groups.empty() && data.tableLabel.empty();
        DataGroup& out = packed.groups.emplace_back();
        out.spacing = first ? DataGroup::Spacing::None : DataGroup::Spacing::BlankBeforeBlock;
        if (!group.label.empty()) {
            out.blocks.push_back(compressedBlock(group.label, group.blocks));
            sizes.push_back({sizeConstant(group.label), bytesOf(group.blocks).size()});
            continue;
        }
        for (const DataBlock& block : group.blocks) {
            // Blocks reached through a table are packed one by one, since each must unpack without
            // its neighbours.
            DataBlock compressed = compressedBlock(block.label, {block});
            compressed.alias = block.alias;
            if (!block.note.empty())
                compressed.note = block.note + " (" + compressed.note + ")";
            out.blocks.push_back(std::move(compressed));
            sizes.push_back({sizeConstant(block.label), block.byteCount()});
        }
    }
    // Size constants are upper case, so index names are compared in upper case too. The first
    // clash is reported, and an earlier problem is kept.
    for (const IndexConstant& size : sizes)
        for (const IndexConstant& index : data.constants)
            if (upperCased(index.name) == size.name && packed.problem.empty())
                packed.problem = "the index constant " + index.name + " from a project name is also the name of a "
                    + "compressed block's size; rename that Sprite GFX or animation";
    packed.constants.insert(packed.constants.end(), sizes.begin(), sizes.end());
    packed.notes.insert(packed.notes.end(),
                        {"Compressed with ZX0: every data label below holds a ZX0 stream; unpack it",
                         "into RAM (or VRAM) with a ZX0 decompressor, then read it as described",
                         "above. <LABEL>_SIZE is the size of <LABEL> unpacked (0: nothing to unpack)."});
    return packed;
}

std::string compressedBinName(const std::string& name)
{
    if (name.size() >= 4 && name.compare(name.size() - 4, 4, ".bin") == 0)
        return name.substr(0, name.size() - 4) + ".zx0";
    if (name.size() >= 4 && name.compare(name.size() - 4, 4, ".BIN") == 0)
        return name.substr(0, name.size() - 4) + ".ZX0";
    return name + ".zx0";
}

std::string compressBinFiles(std::vector<FormatFile>& files)
{
    // Files are replaced one at a time, so when a later one is too large, those before it are
    // already compressed and renamed.
    for (FormatFile& file : files) {
        if (file.text.size() > 0xFFFF)
            return file.name + " holds " + std::to_string(file.text.size())
                + " bytes; its unpacked size is a 16-bit word (at most 65535)";
        const std::vector<uint8_t> bytes(file.text.begin(), file.text.end());
        const std::vector<uint8_t> packed = zx0::compress(bytes);
        // Low byte first: 300 bytes (0x012C) start the file with 2C 01.
        std::string text{char(bytes.size() & 0xFF), char(bytes.size() >> 8)};
        text.append(packed.begin(), packed.end());
        file.text = std::move(text);
        file.name = compressedBinName(file.name);
    }
    return {};
}

}  // namespace exporter
