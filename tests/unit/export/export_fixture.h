// The small project the export tests share, the bytes its export must
// assemble to (computed here from the model), and helpers to run the two
// assemblers and read what they produce.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "project/project.h"

namespace export_fixture {

// Two palettes (after the placeholder), a few drawn patterns with OR bits
// and two Sprite GFX; `title` and the names as given.
void fill(Project& project, const std::string& title = "Export Fixture", const std::string& firstName = "Daylight",
          const std::string& gfxName = "Hero");

// The bytes each file must assemble to, from the model.
std::vector<uint8_t> paletteBytes(const Project& project);
std::vector<uint8_t> patternBytes(const Project& project);
std::vector<uint8_t> gfxBytes(const Project& project);
// The animation table as the machine sees it: offsets, then per animation its
// shown frame count, flags and gfx, ticks pairs.
// One animation's bytes: frames, flags (bit 0 loops, bit 1 50 Hz), then gfx, ticks per frame that names a Sprite GFX.
std::vector<uint8_t> animRecord(const Project& project, const Animation& animation);
std::vector<uint8_t> animBytes(const Project& project);

// A fresh directory under the system's temporary directory, removed by the destructor.
struct TempDir {
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::filesystem::path path;
    std::string str() const { return path.string(); }
};

std::string readFile(const std::filesystem::path& path);
// The names of what `folder` holds.
std::set<std::string> entries(const std::filesystem::path& folder);
std::vector<uint8_t> readBytes(const std::filesystem::path& path);
void writeFile(const std::filesystem::path& path, const std::string& text);

struct Assembled {
    bool ok = false;
    std::string log;                        // the assembler's messages
    std::vector<uint8_t> bytes;             // the output file
    std::map<std::string, long> symbols;    // label -> value
};

// Assembles `source` with "pasmo" or "z80asm" in a directory of its own.
Assembled assemble(const std::string& assembler, const std::filesystem::path& source);

inline const char* assemblers[] = {"pasmo", "z80asm"};

// Runs a shell command; returns its exit status (-1 when it did not exit).
int run(const std::string& command, std::string* output = nullptr);

}  // namespace export_fixture
