// libFuzzer target: any bytes as a project file and as both partial files.
//
// Every load either refuses the bytes and leaves the project as it was, or
// leaves only values the editors can use and a backup that loads back to the
// same text.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "project/json_writer.h"
#include "project/project.h"
#include "tools/palettes/core/preset_palettes.h"

namespace {

void check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "broken: %s\n", what);
        std::abort();
    }
}

const std::string& scratchFolder()
{
    static const std::string* folder = [] {  // never destroyed: removeScratchFolder runs at exit
        const char* base = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        std::string pattern = std::string(base) + "/korvane-fuzz-XXXXXX";
        check(::mkdtemp(pattern.data()) != nullptr, "scratch folder");
        return new std::string(pattern);
    }();
    return *folder;
}

void removeScratchFolder()
{
    for (const char* name : {"/input", "/input.bak", "/input.bak.bak"})
        ::unlink((scratchFolder() + name).c_str());
    ::rmdir(scratchFolder().c_str());
}

std::string readFile(const std::string& path)
{
    std::string text;
    if (FILE* file = std::fopen(path.c_str(), "rb")) {
        char buffer[65536];
        size_t got;
        while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
            text.append(buffer, got);
        std::fclose(file);
    }
    return text;
}

void writeFile(const std::string& path, const uint8_t* data, size_t size)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    check(file != nullptr, "input file");
    if (size > 0)
        check(std::fwrite(data, 1, size, file) == size, "input written");
    std::fclose(file);
}

void newProject(Project& project)
{
    project.newProject();
    project.palettes.assign(1, Palette{});
    for (const Palette& preset : presetPalettes())
        project.palettes.push_back(preset);
    project.sprites.assign(size_t(patternCount), SpritePattern::blank());
    project.spritesGFX.clear();
}

void checkSafe(const Project& project)
{
    check(!project.palettes.empty() && project.palettes[0].entries.empty(), "placeholder palette");
    for (size_t i = 1; i < project.palettes.size(); ++i)
        check(project.palettes[i].entries.size() == 16, "16 colours");
    check(project.sprites.size() == size_t(patternCount), "64 patterns");
    for (const SpritePattern& pattern : project.sprites) {
        for (int32_t pixel : pattern.pixels)
            check(pixel == 0 || pixel == 1, "pixel 0 or 1");
        for (int32_t colour : pattern.lineColour)
            check(colour >= 0 && colour <= 15, "line colour");
    }
    check(project.spritesGFX.size() <= size_t(maxSpriteGfx), "Sprite GFX count");
    for (const SpriteGfx& gfx : project.spritesGFX) {
        check(!gfx.layers.empty() && gfx.layers.size() <= size_t(maxLayers), "layer count");
        for (const SpriteLayer& layer : gfx.layers) {
            check(layer.x >= 0 && layer.x <= maxLayerOffset && layer.y >= 0 && layer.y <= maxLayerOffset,
                  "layer offset");
            check(layer.pattern >= 0 && layer.pattern < patternCount, "layer pattern");
        }
    }
}

// The backup of a load must load again and back itself up to the same text.
void checkBackupReloads(const std::string& backup, bool part, PartKind kind)
{
    const std::string text = readFile(backup);
    Project again;
    newProject(again);
    check((part ? again.loadPart(backup, kind) : again.load(backup)) == 0, "backup loads");
    check(readFile(backup + ".bak") == text, "backup of the backup is the same text");
    checkSafe(again);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool cleanupRegistered = std::atexit(removeScratchFolder) == 0;
    (void)cleanupRegistered;
    const std::string path = scratchFolder() + "/input";
    ::unlink((path + ".bak").c_str());
    writeFile(path, data, size);

    Project project;
    newProject(project);
    const std::string fresh = json_writer::fileText(*project.document);
    if (project.load(path) == 0) {
        checkSafe(project);
        checkBackupReloads(path + ".bak", false, PartKind::Patterns);
    } else {
        check(json_writer::fileText(*project.document) == fresh && project.fileName.empty(), "refused load");
        check(::access((path + ".bak").c_str(), F_OK) != 0, "no backup of a refused file");
    }

    for (PartKind kind : {PartKind::Patterns, PartKind::Gfx}) {
        Project part;
        newProject(part);
        ::unlink((path + ".bak").c_str());
        if (part.loadPart(path, kind) == 0) {
            checkSafe(part);
            check(part.unsaved, "partial load marks unsaved");
            checkBackupReloads(path + ".bak", true, kind);
        } else {
            check(json_writer::fileText(*part.document) == fresh && !part.unsaved, "refused partial load");
        }
    }
    return 0;
}
