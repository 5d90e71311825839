#include "tools/properties_export/core/asm_writer.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <unistd.h>

#include "project/text_file.h"
#include "tools/properties_export/core/export_formats.h"
#include "tools/properties_export/core/z80_source.h"

namespace asm_export {
namespace {

std::string asmLabel(const std::string& name) { return name + ":"; }

std::string asmConstant(const std::string& name, size_t value)
{
    char text[24];
    std::snprintf(text, sizeof text, "$%02zX", value);
    return name + ": equ " + text;
}

std::string asmAddress(const std::string& name) { return name; }

std::string joinPath(const std::string& directory, const char* name)
{
    return (std::filesystem::path(directory.empty() ? "." : directory) / name).string();
}

std::string siblingTemporary(const std::string& path, int attempt)
{
    const std::filesystem::path target(path);
    std::string name(1, '.');
    name += target.filename().string();
    name += ".tmp-" + std::to_string(getpid()) + "-" + std::to_string(attempt);
    return (target.parent_path() / name).string();
}

// Writes `text` to a new temporary file beside `path`; returns its name, or
// empty with errno set.
std::string writeTemporary(const std::string& path, const std::string& text)
{
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = siblingTemporary(path, attempt);
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return {};
    }
    if (fd < 0)
        return {};
    const char* data = text.data();
    size_t left = text.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, left);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            if (written == 0)
                errno = EIO;
            const int error = errno;
            ::close(fd);
            ::unlink(temporary.c_str());
            errno = error;
            return {};
        }
        data += written;
        left -= size_t(written);
    }
    if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) {
        const int error = errno;
        ::close(fd);
        ::unlink(temporary.c_str());
        errno = error;
        return {};
    }
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        errno = error;
        return {};
    }
    return temporary;
}

WriteResult failure(const std::string& file, int error) { return WriteResult{1, file, std::strerror(error)}; }

}  // namespace

ExportInput inputFrom(const Project& project)
{
    ExportInput input;
    input.title = project.getDocString("title");
    if (project.palettes.size() > 1)
        input.palettes = std::span<const Palette>(project.palettes).subspan(1);
    input.patterns = project.sprites;
    input.gfx = project.spritesGFX;
    input.animations = project.animations;
    return input;
}

std::string commentText(const std::string& text)
{
    std::string safe;
    safe.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F) {
            safe += ' ';
        } else if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80
                   && static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
            safe += ' ';  // U+0080 to U+009F, the second row of control characters
            ++i;
        } else {
            safe += char(c);
        }
    }
    return safe;
}

std::string palettesSource(const std::string& title, std::span<const Palette> palettes)
{
    return palettesSource(title, palettes, Names{});
}

std::string patternsSource(const std::string& title, std::span<const SpritePattern> patterns)
{
    return patternsSource(title, patterns, Names{});
}

std::string gfxSource(const std::string& title, std::span<const SpriteGfx> gfx)
{
    return gfxSource(title, gfx, Names{});
}

std::string palettesSource(const std::string& title, std::span<const Palette> palettes, const Names& names)
{
    return z80Source(asmSyntax(), walkPalettes(palettes), names, title);
}

std::string patternsSource(const std::string& title, std::span<const SpritePattern> patterns, const Names& names)
{
    return z80Source(asmSyntax(), walkPatterns(patterns), names, title);
}

std::string gfxSource(const std::string& title, std::span<const SpriteGfx> gfx, const Names& names)
{
    return z80Source(asmSyntax(), walkGfx(gfx), names, title);
}

const Z80Syntax& asmSyntax()
{
    static const Z80Syntax syntax{asmLabel, asmConstant, asmAddress, "db", "dw", "$", "", "asm",
                                  "Numbers are hexadecimal. Assembles with pasmo and z80asm.", nullptr};
    return syntax;
}

std::vector<FormatFile> asmFiles(const KindData& data, const std::string& title, const Names& names)
{
    return z80Files(asmSyntax(), data, names, title);
}

std::vector<OutputFile> filesFor(const ExportInput& input, DataSet set, const std::string& directory)
{
    std::vector<OutputFile> files;
    if (set == DataSet::All || set == DataSet::Palettes)
        files.push_back({joinPath(directory, palettesFileName), palettesSource(input.title, input.palettes)});
    if (set == DataSet::All || set == DataSet::Patterns)
        files.push_back({joinPath(directory, patternsFileName), patternsSource(input.title, input.patterns)});
    if (set == DataSet::All || set == DataSet::Gfx)
        files.push_back({joinPath(directory, gfxFileName), gfxSource(input.title, input.gfx)});
    return files;
}

WriteResult writeFiles(const std::vector<OutputFile>& files)
{
    std::vector<std::string> targets, temporaries;
    auto discard = [&temporaries](size_t from) {
        for (size_t i = from; i < temporaries.size(); ++i)
            ::unlink(temporaries[i].c_str());
    };
    for (const OutputFile& file : files) {
        // A final name that is a link (into a game's sources, say) stays one:
        // the file it leads to is replaced.
        targets.push_back(text_file::replacementTarget(file.path));
        std::string temporary = writeTemporary(targets.back(), file.text);
        if (temporary.empty()) {
            const int error = errno;
            discard(0);
            return failure(file.path, error);
        }
        temporaries.push_back(std::move(temporary));
    }
    for (size_t i = 0; i < files.size(); ++i) {
        if (std::rename(temporaries[i].c_str(), targets[i].c_str()) != 0) {
            const int error = errno;
            discard(i);
            return failure(files[i].path, error);
        }
    }
    return {};
}

WriteResult exportData(const ExportInput& input, DataSet set, const std::string& directory)
{
    return exportData(input, set, ExportOptions{}, directory);
}

std::string errorMessage(const WriteResult& result)
{
    return "Can't write file: " + result.file + "\n" + result.reason + "\nErrorNum: " + std::to_string(result.code);
}

}  // namespace asm_export
