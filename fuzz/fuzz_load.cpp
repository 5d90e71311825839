// libFuzzer target: any bytes as a project file and as both partial files.
//
// Every load either refuses the bytes and leaves the project as it was, or
// leaves only values the editors can use, a backup that loads back to the
// same text, a save that loads back to the same model (what loads can be
// saved), and an export whose assembled and raw bytes are the model's.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include <map>
#include <sstream>
#include <vector>

#include "project/json_writer.h"
#include "project/project.h"
#include "project/project_rules.h"
#include "document/document.h"
#include "export/asm_writer.h"
#include "export/export_formats.h"
#include "unit/export/export_fixture.h"
#include "project/project_storage.h"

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
    for (const char* name : {"/input", "/input.bak", "/input.bak.bak", "/saved", "/saved.bak", "/again"})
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

void checkSafe(const Project& project)
{
    const std::string broken = brokenProjectRule(project);
    if (!broken.empty())
        std::fprintf(stderr, "%s\n", broken.c_str());
    check(broken.empty(), "a loaded project keeps the editors' rules");
}

// The backup of a load must load again and back itself up to the same text.
void checkBackupReloads(const std::string& backup, bool part, PartKind kind)
{
    const std::string text = readFile(backup);
    Project again;
    seedNewProject(again);
    check((part ? storage::loadPart(again, backup, kind).code() : storage::load(again, backup).code()) == 0, "backup loads");
    check(readFile(backup + ".bak") == text, "backup of the backup is the same text");
    checkSafe(again);
}

// The bytes of the export's assembler text, as an assembler makes them:
// "db" lists of $XX values and "dw" words naming labels.
std::vector<uint8_t> assembled(const std::string& source)
{
    std::vector<std::string> lines;
    std::istringstream in(source);
    for (std::string text; std::getline(in, text);)
        lines.push_back(text.substr(0, text.find(';')));
    std::map<std::string, size_t> labels;
    size_t address = 0;
    for (const std::string& text : lines) {
        if (text.rfind("    db ", 0) == 0)
            address += size_t(std::count(text.begin(), text.end(), '$'));
        else if (text.rfind("    dw ", 0) == 0)
            address += 2;
        else if (!text.empty() && text[0] != ' ' && text.find(" equ ") == std::string::npos)
            labels[text.substr(0, text.find(':'))] = address;
    }
    std::vector<uint8_t> bytes;
    for (const std::string& text : lines) {
        if (text.rfind("    db ", 0) == 0) {
            for (size_t at = text.find('$'); at != std::string::npos; at = text.find('$', at + 1))
                bytes.push_back(uint8_t(std::stoul(text.substr(at + 1, 2), nullptr, 16)));
        } else if (text.rfind("    dw ", 0) == 0) {
            const std::string name = text.substr(7, text.find_last_not_of(' ') - 6);
            check(labels.count(name) == 1, "dw names a label");
            bytes.push_back(uint8_t(labels[name] & 0xFF));
            bytes.push_back(uint8_t(labels[name] >> 8));
        }
    }
    return bytes;
}

// The palette bytes the V9938 takes, from the model's channels: a loaded word
// may hold bits outside them, which the export leaves out. (The export tests'
// reckoning of the patterns and Sprite GFX is used as it stands.)
std::vector<uint8_t> modelPaletteBytes(const Project& project)
{
    std::vector<uint8_t> bytes;
    for (size_t i = 1; i < project.palettes.size(); ++i)
        for (PaletteEntry word : project.palettes[i].entries) {
            bytes.push_back(uint8_t((paletteRed(word) << 4) | paletteBlue(word)));
            bytes.push_back(uint8_t(paletteGreen(word)));
        }
    return bytes;
}

// The texts of an export in `format` by file name; empty when the export
// refuses the model (saying why).
std::map<std::string, std::string> exportedFiles(const Project& project, exporter::Format format)
{
    const exporter::ExportPlan plan =
        exporter::planExport(exporter::inputFrom(project), exporter::DataSet::All, {format, ""}, "out");
    std::map<std::string, std::string> files;
    if (plan.refusal.code != 0) {
        check(!plan.refusal.reason.empty(), "a refused export says why");
        return files;
    }
    for (const exporter::OutputFile& file : plan.files)
        files[file.path.substr(4)] = file.text;
    return files;
}

std::vector<uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

// The export's assembler sources assemble to the model's bytes, and its raw
// files are those bytes.
void checkExport(const Project& project)
{
    std::map<std::string, std::string> source = exportedFiles(project, exporter::Format::Asm);
    check(!source.empty(), "every loaded model exports as assembler source");
    check(assembled(source["palettes.asm"]) == modelPaletteBytes(project), "exported palettes are the model's bytes");
    check(assembled(source["sprite_patterns.asm"]) == export_fixture::patternBytes(project),
          "exported patterns are the model's bytes");
    check(assembled(source["sprite_gfx.asm"]) == export_fixture::gfxBytes(project),
          "exported Sprite GFX are the model's bytes");

    std::map<std::string, std::string> raw = exportedFiles(project, exporter::Format::Bin);
    if (raw.empty())
        return;  // offsets beyond 16 bits
    check(bytesOf(raw["palettes.bin"]) == modelPaletteBytes(project), "raw palettes are the model's bytes");
    check(bytesOf(raw["sprite_patterns.bin"] + raw["sprite_colors.bin"]) == export_fixture::patternBytes(project),
          "raw patterns and colours are the model's bytes");
    check(bytesOf(raw["sprite_gfx.bin"]) == export_fixture::gfxBytes(project), "raw Sprite GFX are the model's bytes");
}

bool sameLists(const Project& a, const Project& b)
{
    if (a.palettes.size() != b.palettes.size())
        return false;
    for (size_t i = 0; i < a.palettes.size(); ++i)
        if (a.palettes[i].name != b.palettes[i].name || a.palettes[i].entries != b.palettes[i].entries)
            return false;
    return a.patterns == b.patterns && a.spritesGFX == b.spritesGFX && a.animations == b.animations;
}

// What loaded can be saved, and the save loads back to the same model and
// saves again to the same text.
void checkSaveReloads(Project& project, bool part, PartKind kind)
{
    const std::string saved = scratchFolder() + "/saved", again = scratchFolder() + "/again";
    check((part ? storage::savePart(project, saved, kind, false).code() : storage::save(project, saved, false).code()) == 0, "what loads can be saved");
    Project reloaded;
    seedNewProject(reloaded);
    if (part) {
        // The other list and the palettes come from the project itself.
        reloaded.palettes = project.palettes;
        if (kind == PartKind::Patterns)
            reloaded.spritesGFX = project.spritesGFX;
        else
            reloaded.patterns = project.patterns;
    }
    check((part ? storage::loadPart(reloaded, saved, kind).code() : storage::load(reloaded, saved).code()) == 0, "the save loads");
    check(sameLists(project, reloaded), "the save loads to the same model");
    check((part ? storage::savePart(reloaded, again, kind, false).code() : storage::save(reloaded, again, false).code()) == 0, "saved again");
    check(readFile(again) == readFile(saved), "saved again to the same text");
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
    seedNewProject(project);
    const std::string fresh = json_writer::fileText(*project.jsonMirror);
    if (storage::load(project, path).code() == 0) {
        checkSafe(project);
        checkBackupReloads(path + ".bak", false, PartKind::Patterns);
        checkExport(project);
        checkSaveReloads(project, false, PartKind::Patterns);
    } else {
        check(json_writer::fileText(*project.jsonMirror) == fresh && project.fileName.empty(), "refused load");
        check(::access((path + ".bak").c_str(), F_OK) != 0, "no backup of a refused file");
    }

    for (PartKind kind : {PartKind::Patterns, PartKind::Gfx}) {
        Project part;
        seedNewProject(part);
        ::unlink((path + ".bak").c_str());
        const storage::Result loaded = storage::loadPart(part, path, kind);
        if (loaded.ok()) {
            checkSafe(part);
            check(part.unsaved, "partial load marks unsaved");
            checkBackupReloads(path + ".bak", true, kind);
            checkExport(part);
            checkSaveReloads(part, true, kind);
        } else {
            check(json_writer::fileText(*part.jsonMirror) == fresh && !part.unsaved, "refused partial load");
        }
        if (loaded.fault == storage::Fault::NeedsRepair) {
            const storage::Result repaired = storage::loadPart(part, path, kind, storage::Repair::Apply);
            check(repaired.ok() && !repaired.repairs.empty(), "a refused partial file loads with a repair");
            checkSafe(part);
            checkExport(part);
            checkSaveReloads(part, true, kind);
        }
    }
    return 0;
}
