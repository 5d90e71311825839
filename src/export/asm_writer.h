// Assembler export of the project's data for MSX programs: palettes, the
// sprite pattern bank with its colour table, and the composite sprites, as Z80
// source that pasmo and z80asm assemble into the bytes the V9938 takes.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "project/project.h"
#include "project/storage_result.h"

namespace asm_export {

inline constexpr const char* palettesFileName = "palettes.asm";
inline constexpr const char* patternsFileName = "sprite_patterns.asm";
inline constexpr const char* gfxFileName = "sprite_gfx.asm";
inline constexpr const char* animsFileName = "sprite_anims.asm";

enum class DataSet { All, Palettes, Patterns, Gfx, Anims };

// What an export writes. The spans point into the project's lists.
struct ExportInput {
    std::string title;
    std::span<const Palette> palettes;        // without the placeholder palette
    std::span<const SpritePattern> patterns;  // the first 64 are written; missing ones as blank
    std::span<const SpriteGfx> gfx;
    std::span<const Animation> animations;
};

// The project's data: palettes 1 to n-1, the bank and the Sprite GFX list.
ExportInput inputFrom(const Project& project);

// Project text as it may stand in a comment: every control character
// (line breaks included) becomes a space.
std::string commentText(const std::string& text);

struct Names;
struct KindData;
struct FormatFile;
struct Z80Syntax;

// The sources without a prefix, as the first exports wrote them.
std::string palettesSource(const std::string& title, std::span<const Palette> palettes);
std::string patternsSource(const std::string& title, std::span<const SpritePattern> patterns);
std::string gfxSource(const std::string& title, std::span<const SpriteGfx> gfx);
std::string palettesSource(const std::string& title, std::span<const Palette> palettes, const Names& names);
std::string patternsSource(const std::string& title, std::span<const SpritePattern> patterns, const Names& names);
std::string gfxSource(const std::string& title, std::span<const SpriteGfx> gfx, const Names& names);

// The "asm" format: pasmo, z80asm and sjasm-style sources ("db $2F").
const Z80Syntax& asmSyntax();
std::vector<FormatFile> asmFiles(const KindData& data, const std::string& title, const Names& names);

struct OutputFile {
    std::string path;
    std::string text;
};

// The files of one data set, with their paths inside `directory`.
std::vector<OutputFile> filesFor(const ExportInput& input, DataSet set, const std::string& directory);

struct WriteResult {
    int code = 0;        // 0 all written, 1 failure
    std::string file;    // the file that could not be written
    std::string reason;  // the system's text for the failure, else why in words
    storage::Result fault;                  // the failure in full (no fault when code is 0)
    std::vector<std::string> throughLinks;  // files (as named) that were links: the files they lead to were written
    bool finishedEarlierSet = false;        // an export killed in this folder was completed or discarded first
    std::string discardedStage;             // why a stage found in the folder was removed without moving a file
};

// Writes the files as one set (file_set.h): each is written complete before
// any is renamed over its final name, so a failure leaves no half-written
// file and, before the renames, none of them replaced; a set cut short by a
// crash is marked and completed by the next export into the folder. Only
// regular files, or links to them, are replaced. `ownNames` are the names
// an export in this format can write (ExportPlan::ownNames): a stage left in
// the folder moves files only onto those; without them it is left alone.
WriteResult writeFiles(const std::vector<OutputFile>& files, const std::vector<std::string>& ownNames = {});

WriteResult exportData(const ExportInput& input, DataSet set, const std::string& directory);

// The "Error" popup text for a failed export, and the command line's line.
std::string errorMessage(const WriteResult& result);
std::string errorLine(const WriteResult& result);

}  // namespace asm_export
