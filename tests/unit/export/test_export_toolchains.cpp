/*
 * Runs exported sources through real compilers and hands back what was built as bytes that a test
 * can compare. Both entry points copy the sources into a temporary folder and run each tool
 * through step, which gathers the messages in the log; the first failure returns with ok still
 * false. linkWithSdcc makes an object of each source, links them and reads the linker's two output
 * files into symbols and memory, which bytesAt and word look into afterwards. runOnHost builds a
 * native program, runs it and keeps its output. Callers check ok first, as the other fields are
 * filled only on the way to success.
 */
#include "unit/export/test_export_toolchains.h"

#include <cstdlib>
#include <regex>
#include <sstream>

#include "unit/export/export_fixture.h"

namespace export_fixture {
namespace {

namespace fs = std::filesystem;

std::string quoted(const fs::path& path)
{
    std::string text(1, '\'');
    text += path.string();
    text += '\'';
    return text;
}

// The start of a shell command that runs in `folder`.
std::string inFolder(const fs::path& folder) { return std::string("cd ").append(quoted(folder)).append(" && "); }

// Copies `sources` into `work`; returns the copies.
std::vector<fs::path> copyInto(const fs::path& work, const std::vector<fs::path>& sources)
{
    std::vector<fs::path> copies;
    for (const fs::path& source : sources) {
        // The copy keeps just the file name, so two sources of the same name from different
        // folders would end up as one.
        copies.push_back(work / source.filename());
        fs::copy_file(source, copies.back(), fs::copy_options::overwrite_existing);
    }
    return copies;
}

// Headers beside the sources go along with them.
void copyHeaders(const fs::path& work, const std::vector<fs::path>& sources)
{
    for (const fs::path& source : sources) {
        fs::path header = source;
        header.replace_extension(".h");
        if (source.extension() == ".c" && fs::exists(header))
            fs::copy_file(header, work / header.filename(), fs::copy_options::overwrite_existing);
    }
}

bool step(const std::string& command, std::string& log)
{
    std::string output;
    const int status = run(command, &output);
    // The command and its output are logged before the status is judged, so a failing tool's
    // messages reach the test.
    log += "$ " + command + "\n" + output;
    return status == 0;
}

// The linker's NoICE file: "DEF _palettes 0x211". (Its .map file cuts names
// after 32 characters.)
std::map<std::string, long> parseNoi(const std::string& text)
{
    std::map<std::string, long> symbols;
    // The digits are captured without their 0x and read in base 16: 0x211 gives 529. Lines of any
    // other form are skipped.
    static const std::regex symbolLine(R"(^DEF\s+(\S+)\s+0x([0-9A-Fa-f]+)\s*$)");
    std::istringstream lines(text);
    std::string line;
    std::smatch match;
    while (std::getline(lines, line))
        if (std::regex_match(line, match, symbolLine))
            symbols[match[1]] = std::stol(match[2], nullptr, 16);
    return symbols;
}

// Intel HEX data records into a 64 KB image.
bool parseIhx(const std::string& text, std::array<int, 0x10000>& memory)
{
    // Bytes are 0 to 255, so -1 can mark the places no record loads.
    memory.fill(-1);
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // The shortest record is the colon and five bytes in hex: length, two of address, type and
        // checksum, 11 characters.
        if (line.size() < 11 || line[0] != ':')
            return false;
        // Byte i starts at character 1 + 2 * i, after the colon.
        auto byteAt = [&](size_t i) { return int(std::stoul(line.substr(1 + 2 * i, 2), nullptr, 16)); };
        const int length = byteAt(0);
        const int address = byteAt(1) << 8 | byteAt(2);
        const int type = byteAt(3);
        // Checked before the data is read, because substr throws when it starts past the end of
        // the line.
        if (line.size() < size_t(11 + 2 * length))
            return false;
        // Type 1 ends the file and type 0 is data; other types are passed over.
        if (type == 1)
            break;
        if (type != 0)
            continue;
        // The data starts at byte 4, after length, address and type. The mask keeps an address
        // past 0xFFFF inside the image.
        for (int i = 0; i < length; ++i)
            memory[size_t((address + i) & 0xFFFF)] = byteAt(size_t(4 + i));
    }
    return true;
}

}  // namespace

std::vector<uint8_t> Linked::bytesAt(const std::string& symbol, size_t count) const
{
    const auto found = symbols.find(symbol);
    if (found == symbols.end())
        return {};
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i < count; ++i) {
        const size_t address = size_t(found->second) + i;
        if (address >= memory.size() || memory[address] < 0)
            return {};
        bytes.push_back(uint8_t(memory[address]));
    }
    return bytes;
}

long Linked::word(long address) const
{
    if (address < 0 || address + 1 >= long(memory.size()) || memory[size_t(address)] < 0
        || memory[size_t(address + 1)] < 0)
        return -1;
    return memory[size_t(address)] | memory[size_t(address + 1)] << 8;
}

Linked linkWithSdcc(const std::vector<fs::path>& sources, const std::string& mainSource)
{
    Linked result;
    TempDir work;
    copyHeaders(work.path, sources);
    writeFile(work.path / "main.c", mainSource);
    // main.rel first: the linker takes the program's start from it.
    std::vector<fs::path> copies{work.path / "main.c"};
    for (const fs::path& copy : copyInto(work.path, sources))
        copies.push_back(copy);
    const std::string cd = inFolder(work.path);
    std::string objects;
    for (const fs::path& source : copies) {
        fs::path object = source;
        object.replace_extension(".rel");
        // Everything but .s goes to the C compiler, main.c included.
        const std::string command = source.extension() == ".s"
            ? std::string("sdasz80 -o ").append(quoted(object)).append(" ").append(quoted(source))
            : std::string("sdcc -mz80 --std-c99 -c ").append(quoted(source)).append(" -o ").append(quoted(object));
        if (!step(cd + command, result.log))
            return result;
        objects += ' ' + quoted(object);
    }
    // Code goes to 0x0200 and variables to 0xC000, so the symbols are absolute addresses, and
    // these are also the indexes into memory.
    if (!step(cd + "sdcc -mz80 --code-loc 0x0200 --data-loc 0xC000 -o program.ihx " + objects, result.log))
        return result;
    result.symbols = parseNoi(readFile(work.path / "program.noi"));
    result.ok = parseIhx(readFile(work.path / "program.ihx"), result.memory) && !result.symbols.empty();
    if (!result.ok)
        result.log += "no symbols in program.noi or no readable program.ihx\n";
    return result;
}

HostRun runOnHost(const std::vector<fs::path>& sources, const std::string& mainSource)
{
    HostRun result;
    TempDir work;
    copyHeaders(work.path, sources);
    std::string files;
    for (const fs::path& copy : copyInto(work.path, sources))
        files += ' ' + quoted(copy);
    writeFile(work.path / "main.c", mainSource);
    const std::string cd = inFolder(work.path);
    // With -Werror a mere warning in an exported source or header counts as a failure.
    if (!step(cd + "cc -std=c99 -pedantic -Wall -Wextra -Werror -o program main.c" + files, result.log))
        return result;
    // The exit status of the program is checked too, so mainSource has to return 0 for ok to be
    // set. A test can use that to check values without any output.
    if (!step(cd + "./program > output.bin", result.log))
        return result;
    result.output = readBytes(work.path / "output.bin");
    result.ok = true;
    return result;
}

}  // namespace export_fixture
