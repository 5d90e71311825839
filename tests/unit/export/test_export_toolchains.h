// The toolchains the export formats are for, run on exported files: SDCC
// (sdasz80, the Z80 C compiler and its linker) with the linked program read
// back from the linker's symbol list and its .ihx, and the host's C compiler running a program
// that includes the C export.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace export_fixture {

struct Linked {
    bool ok = false;
    std::string log;                      // every tool's messages
    std::map<std::string, long> symbols;  // from the linker: "_palettes" -> address
    std::array<int, 0x10000> memory{};    // from the .ihx; -1 where nothing was loaded

    // `count` loaded bytes from the address of `symbol`; empty when the
    // symbol is missing or a byte was not loaded.
    std::vector<uint8_t> bytesAt(const std::string& symbol, size_t count) const;
    long word(long address) const;  // little-endian; -1 when not loaded
};

// Assembles every .s with sdasz80, compiles every .c with `sdcc -mz80 --std-c99`
// (headers found beside them), adds `mainSource` as main.c and links the
// lot with SDCC's linker into one program.
Linked linkWithSdcc(const std::vector<std::filesystem::path>& sources, const std::string& mainSource);

struct HostRun {
    bool ok = false;
    std::string log;
    std::vector<uint8_t> output;  // what the program wrote to its standard output
};

// Compiles `mainSource` with the .c files (C99, pedantic, warnings as errors)
// on the host and runs it.
HostRun runOnHost(const std::vector<std::filesystem::path>& sources, const std::string& mainSource);

}  // namespace export_fixture
