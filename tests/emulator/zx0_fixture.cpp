// The blocks the Z80 ZX0 decompressor unpacks on the emulated MSX2, and the
// check of what it left in VRAM.
//
// Usage: zx0_fixture write DIR
//            writes block_N.zx0 (the streams) and blocks.inc (the table the
//            test ROM reads: stream, size, VRAM address per block, 0 last)
//        zx0_fixture check DIR VRAM.bin
//            compares each block's place in the VRAM dump with the block;
//            exit status 0 when all match.

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "msx/zx0.h"
#include "export/export_data.h"
#include "fixture_project.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr unsigned vramStep = 0x2000;  // each block unpacks to at most 8 KB of RAM

Bytes randomBytes(size_t count, uint32_t seed, int alphabet = 256)
{
    Bytes bytes;
    for (size_t i = 0; i < count; ++i) {
        seed = seed * 1664525u + 1013904223u;
        bytes.push_back(uint8_t((seed >> 24) % uint32_t(alphabet)));
    }
    return bytes;
}

void append(Bytes& to, const Bytes& bytes) { to.insert(to.end(), bytes.begin(), bytes.end()); }

// A pattern table with colours, as an export writes it.
Bytes patternTable()
{
    Project project;
    fixture_project::start(project, "ZX0 on the V9938");
    for (int k = 0; k < 12; ++k)
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                project.patterns[size_t(k)].setPixel(x, y, ((x * (k + 1) + y * 3) % 7) < 3 ? 1 : 0);
    Bytes bytes;
    const exporter::KindData data = exporter::walkPatterns(project.patterns);
    for (const exporter::DataGroup& group : data.groups)
        for (const exporter::DataBlock& block : group.blocks)
            for (const exporter::DataRow& row : block.rows)
                append(bytes, row.bytes);
    return bytes;
}

std::vector<Bytes> blocks()
{
    Bytes mixed = randomBytes(600, 11);
    append(mixed, randomBytes(400, 12));
    append(mixed, Bytes(mixed.begin(), mixed.begin() + 600));  // offset 1000
    append(mixed, Bytes(3000, 0));                            // a copy far past 256 bytes
    for (int i = 0; i < 300; ++i)
        append(mixed, Bytes{'K', 'O', 'R', 'V', 'A', 'N', 'E', ' '});
    Bytes edited = randomBytes(96, 7);
    for (int copy = 0; copy < 6; ++copy) {
        Bytes changed(edited.begin(), edited.begin() + 96);
        for (size_t at = size_t(copy) * 5 + 3; at < changed.size(); at += 31)
            changed[at] = uint8_t(changed[at] ^ 0x5A);
        append(edited, changed);  // copies from the last offset between changed bytes
    }
    return {patternTable(), mixed, edited, randomBytes(4000, 5, 2), randomBytes(2048, 1), Bytes{0x42}};
}

bool writeFile(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
    return bool(out.flush());
}

int write(const std::string& dir)
{
    std::string table = "blocks:\n", streams;
    const std::vector<Bytes> all = blocks();
    for (size_t i = 0; i < all.size(); ++i) {
        const Bytes stream = zx0::compress(all[i]);
        const std::string name = "block_" + std::to_string(i) + ".zx0";
        if (!writeFile(dir + "/" + name, std::string(stream.begin(), stream.end())))
            return 1;
        table += "    dw stream_" + std::to_string(i) + ", " + std::to_string(all[i].size()) + ", "
            + std::to_string(vramStep * i) + "\n";
        streams += "stream_" + std::to_string(i) + ":\n    incbin \"" + name + "\"\n";
        std::printf("block %zu: %zu bytes, ZX0 %zu\n", i, all[i].size(), stream.size());
    }
    table += "    dw 0\n";
    return writeFile(dir + "/blocks.inc", table + streams) ? 0 : 1;
}

int check(const std::string& dumpPath)
{
    std::ifstream in(dumpPath, std::ios::binary);
    const Bytes vram{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::vector<Bytes> all = blocks();
    int failures = 0;
    for (size_t i = 0; i < all.size(); ++i) {
        const size_t at = vramStep * i;
        if (vram.size() < at + all[i].size()) {
            std::printf("block %zu: the VRAM dump (%zu bytes) is too short\n", i, vram.size());
            return 1;
        }
        for (size_t k = 0; k < all[i].size(); ++k)
            if (vram[at + k] != all[i][k]) {
                std::printf("block %zu: byte %zu is %02X in VRAM, %02X in the block\n", i, k, vram[at + k], all[i][k]);
                ++failures;
                break;
            }
    }
    if (failures == 0)
        std::printf("all %zu blocks unpacked exactly\n", all.size());
    return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "write" && argc == 3)
        return write(argv[2]);
    if (mode == "check" && argc == 4)
        return check(argv[3]);
    std::fprintf(stderr, "usage: zx0_fixture write DIR | check DIR VRAM.bin\n");
    return 2;
}
