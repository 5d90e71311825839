// korvane-cli: the project's assembler export and the Sprite GFX preview from
// the command line, for build pipelines.
//
// Exit codes: 0 done, 1 a file could not be read or written or the project
// was refused, 2 wrong arguments.

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stb_image_write.h>

#include "project/project.h"
#include "tools/properties_export/core/asm_writer.h"
#include "tools/sprite_editor/core/composition.h"

namespace {

constexpr int exitOk = 0;
constexpr int exitFailure = 1;
constexpr int exitUsage = 2;

constexpr uint8_t background[3] = {255, 0, 255};  // the preview's default background

const char* const usageText =
    "Usage:\n"
    "  korvane-cli export PROJECT DIR [--only palettes|patterns|gfx]\n"
    "  korvane-cli render PROJECT GFX OUT.png [--palette N] [--zoom Z] [--no-or]\n"
    "  korvane-cli --help\n"
    "\n"
    "export  writes palettes.asm, sprite_patterns.asm and sprite_gfx.asm (or only\n"
    "        the one --only names) into DIR, as the editor's \"Export to ASM\" does.\n"
    "render  writes the preview of Sprite GFX number GFX (counted from 1) as a PNG\n"
    "        of the 256x256 sprite space, magnified Z times (1 to 16, default 1),\n"
    "        in palette N (counted from 1, default 1), with OR mixing unless\n"
    "        --no-or; where no layer pixel is, the background is (255, 0, 255).\n"
    "\n"
    "Exit status: 0 done, 1 a file could not be read or written or the project\n"
    "was refused, 2 wrong arguments.\n";

struct UsageError {
    std::string message;
};

int usageError(const std::string& message)
{
    std::fprintf(stderr, "korvane-cli: %s\n\n%s", message.c_str(), usageText);
    return exitUsage;
}

int failure(const std::string& message)
{
    std::fprintf(stderr, "korvane-cli: %s\n", message.c_str());
    return exitFailure;
}

// A whole decimal number within [lo, hi], or nothing.
std::optional<int> parseNumber(const std::string& text, int lo, int hi)
{
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || ptr != end || value < lo || value > hi)
        return std::nullopt;
    return value;
}

struct Arguments {
    std::vector<std::string> positional;
    std::vector<std::pair<std::string, std::string>> options;  // name, value ("" for a flag)
};

// Splits options from positional arguments. `valued` names the options that
// take a value ("--zoom 4" or "--zoom=4"), `flags` those that take none.
Arguments splitArguments(const std::vector<std::string>& args, const std::vector<std::string>& valued,
                         const std::vector<std::string>& flags)
{
    auto contains = [](const std::vector<std::string>& list, const std::string& name) {
        for (const std::string& item : list)
            if (item == name)
                return true;
        return false;
    };
    Arguments result;
    bool onlyPositional = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (onlyPositional || arg.size() < 2 || arg[0] != '-') {
            result.positional.push_back(arg);
            continue;
        }
        if (arg == "--") {
            onlyPositional = true;
            continue;
        }
        const size_t equals = arg.find('=');
        const std::string name = arg.substr(0, equals);
        if (contains(flags, name)) {
            if (equals != std::string::npos)
                throw UsageError{name + " takes no value"};
            result.options.emplace_back(name, "");
        } else if (contains(valued, name)) {
            if (equals != std::string::npos) {
                result.options.emplace_back(name, arg.substr(equals + 1));
            } else {
                if (i + 1 >= args.size())
                    throw UsageError{name + " needs a value"};
                result.options.emplace_back(name, args[++i]);
            }
        } else {
            throw UsageError{"unknown option " + arg};
        }
    }
    return result;
}

bool readable(const std::string& path, std::string& reason)
{
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) {
        reason = std::strerror(EISDIR);
        return false;
    }
    // O_NONBLOCK: a named pipe is refused below instead of waiting for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        reason = std::strerror(errno);
        return false;
    }
    struct stat info;
    const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    ::close(fd);
    if (!regular)
        reason = "not a regular file";
    return regular;
}

// Reads the project with the editor's own reader and its checks. The command
// line never writes the project back, so it leaves no backup beside it (a
// build may run it on a read-only checkout).
bool loadProject(Project& project, const std::string& path)
{
    std::string reason;
    if (!readable(path, reason)) {
        failure("can't read project file " + path + ": " + reason);
        return false;
    }
    if (project.read(path) != 0) {
        failure("can't load project file " + path + ": not a Korvane project (not a JSON object)");
        return false;
    }
    return true;
}

int exportCommand(const std::vector<std::string>& args)
{
    const Arguments parsed = splitArguments(args, {"--only"}, {});
    if (parsed.positional.size() != 2)
        return usageError("export needs PROJECT and DIR");
    asm_export::DataSet set = asm_export::DataSet::All;
    for (const auto& [name, value] : parsed.options) {
        if (value == "palettes")
            set = asm_export::DataSet::Palettes;
        else if (value == "patterns")
            set = asm_export::DataSet::Patterns;
        else if (value == "gfx")
            set = asm_export::DataSet::Gfx;
        else
            return usageError("--only takes palettes, patterns or gfx, not \"" + value + "\"");
    }
    Project project;
    if (!loadProject(project, parsed.positional[0]))
        return exitFailure;
    const asm_export::WriteResult result =
        asm_export::exportData(asm_export::inputFrom(project), set, parsed.positional[1]);
    if (result.code != 0)
        return failure("can't write file " + result.file + ": " + result.reason);
    return exitOk;
}

void appendBytes(void* context, void* data, int size)
{
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), size_t(size));
}

int renderCommand(const std::vector<std::string>& args)
{
    const Arguments parsed = splitArguments(args, {"--palette", "--zoom"}, {"--no-or"});
    if (parsed.positional.size() != 3)
        return usageError("render needs PROJECT, GFX and OUT.png");
    const std::optional<int> gfxNumber = parseNumber(parsed.positional[1], 1, 1 << 30);
    if (!gfxNumber)
        return usageError("GFX must be a Sprite GFX number counted from 1, not \"" + parsed.positional[1] + "\"");
    int paletteNumber = 1;
    int zoom = 1;
    bool orDraw = true;
    for (const auto& [name, value] : parsed.options) {
        if (name == "--no-or") {
            orDraw = false;
        } else if (name == "--zoom") {
            const std::optional<int> number = parseNumber(value, 1, 16);
            if (!number)
                return usageError("--zoom takes a whole number from 1 to 16, not \"" + value + "\"");
            zoom = *number;
        } else {
            const std::optional<int> number = parseNumber(value, 1, 1 << 30);
            if (!number)
                return usageError("--palette takes a palette number counted from 1, not \"" + value + "\"");
            paletteNumber = *number;
        }
    }

    Project project;
    if (!loadProject(project, parsed.positional[0]))
        return exitFailure;
    const int gfxCount = int(project.spritesGFX.size());
    if (*gfxNumber > gfxCount)
        return usageError("the project has " + std::to_string(gfxCount) + " Sprite GFX; there is no number "
                          + std::to_string(*gfxNumber));
    const int paletteCount = project.palettes.empty() ? 0 : int(project.palettes.size()) - 1;
    if (paletteNumber > paletteCount)
        return usageError("the project has " + std::to_string(paletteCount) + " palettes; there is no number "
                          + std::to_string(paletteNumber));

    std::vector<PixelStack> stacks;
    composeStacks(project.spritesGFX[size_t(*gfxNumber - 1)], project.sprites, stacks);
    const Palette& palette = project.palettes[size_t(paletteNumber)];
    const int side = spriteSpaceSize * zoom;
    std::vector<uint8_t> image(size_t(side) * size_t(side) * 3);
    for (int x = 0; x < spriteSpaceSize; ++x) {
        for (int y = 0; y < spriteSpaceSize; ++y) {
            const PixelStack& stack = stacks[size_t(stackIndex(x, y))];
            uint8_t rgb[3] = {background[0], background[1], background[2]};
            if (!stack.empty()) {
                const uint32_t colour = composePixel(stack, orDraw, palette);
                rgb[0] = uint8_t(colour & 0xFF);
                rgb[1] = uint8_t((colour >> 8) & 0xFF);
                rgb[2] = uint8_t((colour >> 16) & 0xFF);
            }
            for (int dy = 0; dy < zoom; ++dy) {
                uint8_t* row = &image[(size_t(y * zoom + dy) * size_t(side) + size_t(x * zoom)) * 3];
                for (int dx = 0; dx < zoom; ++dx)
                    std::memcpy(row + dx * 3, rgb, 3);
            }
        }
    }

    std::string png;
    if (stbi_write_png_to_func(appendBytes, &png, side, side, 3, image.data(), side * 3) == 0)
        return failure("can't encode the PNG image");
    const asm_export::WriteResult result = asm_export::writeFiles({{parsed.positional[2], png}});
    if (result.code != 0)
        return failure("can't write file " + result.file + ": " + result.reason);
    return exitOk;
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    for (const std::string& arg : args) {
        if (arg == "--")
            break;
        if (arg == "--help" || arg == "-h") {
            std::fputs(usageText, stdout);
            return exitOk;
        }
    }
    if (args.empty())
        return usageError("no command given");
    const std::string command = args[0];
    args.erase(args.begin());
    try {
        if (command == "export")
            return exportCommand(args);
        if (command == "render")
            return renderCommand(args);
        return usageError("unknown command \"" + command + "\"");
    } catch (const UsageError& error) {
        return usageError(error.message);
    } catch (const std::exception& error) {
        return failure(error.what());
    }
}
