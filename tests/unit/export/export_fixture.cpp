/*
 * Builds a sample project, works out the bytes its export should contain, and offers the file,
 * process and assembler helpers to check them. `fill` sets up the project; the byte functions then
 * read its fields directly, each giving one block of data. `assemble` runs an assembler in a
 * temporary folder and reads back the binary and symbols. Nothing is shared between calls except
 * what the caller passes in.
 */
#include "unit/export/export_fixture.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>

#include <sys/wait.h>

namespace export_fixture {

// Replaces the palettes, patterns, Sprite GFX and animations of a new project. The unsaved mark is
// cleared last, so the project ends up as saved whatever the earlier steps did to it.
void fill(Project& project, const std::string& title, const std::string& firstName, const std::string& gfxName)
{
    project.newProject();
    project.setDocString("title", title);
    project.palettes.clear();
    // Entry 0 is a placeholder that `paletteBytes` skips; the two exported palettes are entries 1
    // and 2.
    project.palettes.push_back(Palette{});
    Palette day{firstName, {}};
    Palette night{"Night", {}};
    // The channels follow different sequences, so swapped ones show up. For i = 5, day gets 5, 7,
    // 2 and night gets 1, 2, 3.
    for (int i = 0; i < 16; ++i) {
        day.entries.push_back(packPaletteEntry(i % 8, (i * 3) % 8, 7 - i % 8));
        night.entries.push_back(packPaletteEntry((i * 5) % 8, i / 2, (i * 7) % 8));
    }
    project.palettes.push_back(day);
    project.palettes.push_back(night);

    // The bank must hold at least 64 patterns, because pattern 63 is written below.
    project.patterns.assign(spriteGeometry.patternsPerBank(), SpritePattern::blank());
    // Pattern 1: one pixel in each corner of each half, so the column and bit order show.
    SpritePattern& corners = project.patterns[1];
    corners.setPixel(0, 0, 1);
    corners.setPixel(7, 1, 1);
    corners.setPixel(8, 2, 1);
    corners.setPixel(15, 15, 1);
    corners.lineColour[0] = 15;
    corners.lineColour[1] = 2;
    corners.lineOr[1] = true;
    corners.lineColour[15] = 9;
    // Pattern 2: a diagonal, every line another colour, odd lines with the OR bit.
    SpritePattern& diagonal = project.patterns[2];
    for (int i = 0; i < 16; ++i) {
        diagonal.setPixel(i, i, 1);
        diagonal.setPixel(15 - i, i, 1);
        diagonal.lineColour[size_t(i)] = i;
        diagonal.lineOr[size_t(i)] = i % 2 == 1;
    }
    // Pattern 63: full, with the OR bit on every line.
    SpritePattern& full = project.patterns[63];
    full.pixels.fill(1);
    full.lineOr.fill(true);
    full.lineColour.fill(4);

    project.spritesGFX.clear();
    project.spritesGFX.push_back(SpriteGfx{gfxName, {{0, 0, 1, true}, {16, 0, 2, true}, {8, 8, 63, false}}});
    project.spritesGFX.push_back(SpriteGfx{"Ship", {{240, 240, 63, true}}});
    // A frame of a Sprite GFX the project lacks (index 5) is left out of the export.
    project.animations = {Animation{"Walk", 50, true, {{0, 3}, {1, 5}, {5, 2}, {0, 255}}},
                          Animation{gfxName, 60, false, {{1, 1}}}};
    project.unsaved = false;
}

std::vector<uint8_t> paletteBytes(const Project& project)
{
    std::vector<uint8_t> bytes;
    for (size_t i = 1; i < project.palettes.size(); ++i)
        for (PaletteEntry word : project.palettes[i].entries) {
            bytes.push_back(uint8_t(word >> 8));    // 0RRR0BBB
            bytes.push_back(uint8_t(word & 0xFF));  // 00000GGG
        }
    return bytes;
}

// All pixel data comes first, 32 bytes a pattern, then all line attributes, 16 bytes a pattern.
std::vector<uint8_t> patternBytes(const Project& project)
{
    std::vector<uint8_t> bytes;
    for (const SpritePattern& pattern : project.patterns)
        for (int half = 0; half < 2; ++half)
            for (int y = 0; y < 16; ++y) {
                // The leftmost pixel is the top bit, and the left half's 16 rows precede the right
                // half's. In the corners pattern, pixel (7, 1) gives 0x01 in row 1 of the left
                // half, and (8, 2) gives 0x80 in row 2 of the right.
                uint8_t value = 0;
                for (int bit = 0; bit < 8; ++bit)
                    if (pattern.pixel(half * 8 + bit, y) == 1)
                        value = uint8_t(value | (0x80 >> bit));
                bytes.push_back(value);
            }
    for (const SpritePattern& pattern : project.patterns)
        for (int y = 0; y < 16; ++y)
            bytes.push_back(uint8_t((pattern.lineOr[size_t(y)] ? 0x40 : 0) | pattern.lineColour[size_t(y)]));
    return bytes;
}

std::vector<uint8_t> gfxBytes(const Project& project)
{
    std::vector<uint8_t> bytes;
    const size_t count = project.spritesGFX.size();
    // Offsets count from the start of this block, and the first record follows the table of
    // two-byte offsets. With the three layers and one layer from `fill`, the offsets are 4 and 14,
    // and the block is 18 bytes long.
    size_t address = 2 * count;
    for (const SpriteGfx& gfx : project.spritesGFX) {
        bytes.push_back(uint8_t(address & 0xFF));  // dw: low byte first
        bytes.push_back(uint8_t(address >> 8));
        address += 1 + 3 * gfx.layers.size();
    }
    for (const SpriteGfx& gfx : project.spritesGFX) {
        bytes.push_back(uint8_t(gfx.layers.size()));
        // Only x, y and pattern are written. A layer whose last value is false is still counted
        // and written.
        for (const SpriteLayer& layer : gfx.layers) {
            bytes.push_back(uint8_t(layer.x));
            bytes.push_back(uint8_t(layer.y));
            bytes.push_back(uint8_t(layer.pattern));
        }
    }
    return bytes;
}

std::vector<uint8_t> animRecord(const Project& project, const Animation& animation)
{
    // Byte 0 is the frame count, raised below only for frames that are kept; byte 1 has bit 0 for
    // looping and bit 1 for 50 Hz. "Walk" loops at 50 and loses one of its four frames, so it
    // starts with 3, 3.
    std::vector<uint8_t> block = {0, uint8_t((animation.loop ? 1 : 0) | (animation.rate == 50 ? 2 : 0))};
    for (const AnimationFrame& frame : animation.frames) {
        if (frame.gfx < 0 || size_t(frame.gfx) >= project.spritesGFX.size())
            continue;
        ++block[0];
        block.push_back(uint8_t(frame.gfx));
        block.push_back(uint8_t(frame.ticks));
    }
    return block;
}

std::vector<uint8_t> animBytes(const Project& project)
{
    // Records are built first because their lengths, after dropping frames, decide the offsets.
    // The sample records take 8 and 4 bytes, so the offsets are 4 and 12.
    std::vector<std::vector<uint8_t>> blocks;
    for (const Animation& animation : project.animations)
        blocks.push_back(animRecord(project, animation));
    std::vector<uint8_t> bytes;
    size_t address = 2 * blocks.size();
    for (const std::vector<uint8_t>& block : blocks) {
        bytes.push_back(uint8_t(address & 0xFF));
        bytes.push_back(uint8_t(address >> 8));
        address += block.size();
    }
    for (const std::vector<uint8_t>& block : blocks)
        bytes.insert(bytes.end(), block.begin(), block.end());
    return bytes;
}

TempDir::TempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "korvane-export-XXXXXX").string();
    // mkdtemp creates the folder and writes its final name over the X's in this same string.
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("mkdtemp failed");
    path = pattern;
}

TempDir::~TempDir()
{
    std::error_code error;
    // The error_code form keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(path, error);
}

std::set<std::string> entries(const std::filesystem::path& folder)
{
    std::set<std::string> names;
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

std::string readFile(const std::filesystem::path& path)
{
    // A file that cannot be opened reads as empty text, without an error.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<uint8_t> readBytes(const std::filesystem::path& path)
{
    const std::string text = readFile(path);
    return std::vector<uint8_t>(text.begin(), text.end());
}

void writeFile(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

int run(const std::string& command, std::string* output)
{
    // The redirection binds to the last command of a chain, so after `cd ... &&` it covers the
    // assembler's error output.
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr)
        return -1;
    char buffer[512];
    std::string text;
    size_t got = 0;
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        text.append(buffer, got);
    const int status = pclose(pipe);
    if (output != nullptr)
        *output = text;
    // -1 stands for a command that could not be started or did not exit normally, such as one
    // ended by a signal.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

namespace {
// Single quotes stop the shell from splitting or expanding the path, which must not contain a
// single quote itself.
std::string quoted(const std::filesystem::path& path)
{
    std::string text(1, '\'');
    text += path.string();
    text += '\'';
    return text;
}

// pasmo: "label<TAB>EQU 0001AH"; z80asm: "label:<TAB>equ $001A".
std::map<std::string, long> parseSymbols(const std::string& text)
{
    std::map<std::string, long> symbols;
    static const std::regex pasmoLine(R"(^(\w+)\s+EQU\s+([0-9A-Fa-f]+)H\s*$)");
    static const std::regex z80asmLine(R"(^(\w+):\s+equ\s+\$([0-9A-Fa-f]+)\s*$)");
    std::istringstream lines(text);
    std::string line;
    std::smatch match;
    // Lines in neither form are skipped, and a repeated label keeps its last value. Both forms
    // above yield 26 for 001A.
    while (std::getline(lines, line))
        if (std::regex_match(line, match, pasmoLine) || std::regex_match(line, match, z80asmLine))
            symbols[match[1]] = std::stol(match[2], nullptr, 16);
    return symbols;
}
}  // namespace

Assembled assemble(const std::string& assembler, const std::filesystem::path& source)
{
    Assembled result;
    TempDir work;
    // Working on a copy keeps the assembler's output out of the source's folder.
    const std::filesystem::path copy = work.path / source.filename();
    std::filesystem::copy_file(source, copy);
    const std::filesystem::path binary = work.path / "out.bin";
    const std::filesystem::path symbols = work.path / "out.sym";
    std::string command;
    // Any name other than "pasmo" selects z80asm.
    if (assembler == "pasmo")
        command = "cd " + quoted(work.path) + " && pasmo " + quoted(copy) + " " + quoted(binary) + " " + quoted(symbols);
    else
        command = "cd " + quoted(work.path) + " && z80asm -o " + quoted(binary) + " -L" + quoted(symbols) + " "
            + quoted(copy);
    const int status = run(command, &result.log);
    // Success needs both exit status 0 and an output file. Otherwise bytes and symbols are not
    // filled in, and the log tells why. Results are read here because `work` is deleted on return.
    result.ok = status == 0 && std::filesystem::exists(binary);
    if (result.ok) {
        result.bytes = readBytes(binary);
        result.symbols = parseSymbols(readFile(symbols));
    }
    return result;
}

}  // namespace export_fixture
