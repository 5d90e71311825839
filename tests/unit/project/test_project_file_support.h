// Shared helpers of the storage tests: a scratch folder, file bytes, the
// projects the golden files were made from, and the checks every load must pass.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "project/json_writer.h"
#include "project/project.h"
#include "document/document.h"
#include "msx/preset_palettes.h"

namespace storage_test {

namespace fs = std::filesystem;

// A new folder under the system's temporary folder, removed with everything
// in it when the object goes.
class TempDir {
public:
    TempDir()
    {
        std::string pattern = (fs::temp_directory_path() / "korvane-test-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        root = pattern;
    }
    ~TempDir()
    {
        std::error_code ignored;
        fs::permissions(root, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(root, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::string operator/(const std::string& name) const { return (root / name).string(); }
    const fs::path& path() const { return root; }

    // Names of the entries in the folder, sorted, one per line.
    std::string listing() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(root))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        std::string text;
        for (const auto& name : names)
            text += name + "\n";
        return text;
    }

private:
    fs::path root;
};

inline std::string readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in.good()) << "cannot read " << path;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

inline void writeBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    ASSERT_TRUE(out.good()) << "cannot write " << path;
}

inline std::string dataPath(const std::string& name) { return std::string(KORVANE_SOURCE_DIR "/tests/data/") + name; }

inline std::string dataBytes(const std::string& name) { return readBytes(dataPath(name)); }

// The state a new project is in once the tools have seeded it.
inline void makeNewProject(Project& project)
{
    seedNewProject(project);
    project.unsaved = false;
}

// The project of tests/data/edited_project.*: edited palettes, patterns and
// Sprite GFX (one of them without layers), a title with every escape, a
// version of its own and a key the program does not know.
inline void makeEditedProject(Project& project)
{
    makeNewProject(project);
    (*project.jsonMirror)["title"] = "Say \"hi\" \\ \t\n\r\b\f\x01 \xC3\xB1 end";
    (*project.jsonMirror)["version"] = "1.2";
    (*project.jsonMirror)["exportDirectory"] = "out/asm";
    (*project.jsonMirror)["zNotes"] = nlohmann::json::parse(R"({
        "floats": [0.5, -2.25, 1e20, 0.1234567],
        "nested": {"deeper": {"n": null, "b": true}},
        "empty": {}, "list": [{"k": 1}, []],
        "ints": [18446744073709551615, -9223372036854775808]})");

    Palette own{"My \"pal\"", {}};
    for (int i = 0; i < 16; ++i)
        own.entries.push_back(((i % 8) << 12) | (((i + 3) % 8) << 8) | (7 - i % 8));
    project.palettes.resize(2);
    project.palettes.push_back(own);

    for (int x = 0; x < 16; ++x)
        project.patterns[0].setPixel(x, x, 1);
    project.patterns[5].lineOr[3] = true;
    for (int y = 0; y < 16; ++y)
        project.patterns[5].lineColour[y] = y;
    project.patterns[5].setPixel(1, 0, 1);
    project.patterns[63].pixels.fill(1);
    project.patterns[63].lineColour.fill(15);
    project.patterns[63].lineOr.fill(true);

    project.spritesGFX = {
        {"Ship", {{0, 0, 5, true}, {16, 0, 6, false}}},
        {"Empty", {}},
        {"Corner", {{240, 240, 63, true}}},
    };
    project.unsaved = true;
}

// Everything a load or a refused load may change, as one text to compare.
inline std::string stateOf(const Project& project)
{
    std::ostringstream out;
    out << "fileName=" << project.fileName << " unsaved=" << project.unsaved << "\n";
    out << (project.jsonMirror ? json_writer::fileText(*project.jsonMirror) : std::string("no document\n"));
    for (const Palette& palette : project.palettes) {
        out << "palette " << palette.name << ":";
        for (PaletteEntry entry : palette.entries)
            out << " " << entry;
        out << "\n";
    }
    for (const SpritePattern& pattern : project.patterns) {
        out << "pattern";
        for (int32_t pixel : pattern.pixels)
            out << " " << pixel;
        for (int y = 0; y < 16; ++y)
            out << " " << pattern.lineOr[y] << "/" << pattern.lineColour[y];
        out << "\n";
    }
    for (const SpriteGfx& gfx : project.spritesGFX) {
        out << "gfx " << gfx.name << ":";
        for (const SpriteLayer& layer : gfx.layers)
            out << " (" << layer.x << "," << layer.y << "," << layer.pattern << "," << layer.visible << ")";
        out << "\n";
    }
    return out.str();
}

// The values the editors can work with, which every load must leave.
// (Loaded layers are also visible; a partial load keeps the other list's.)
inline void expectSafe(const Project& project)
{
    ASSERT_FALSE(project.palettes.empty());
    EXPECT_TRUE(project.palettes[0].name.empty());
    EXPECT_TRUE(project.palettes[0].entries.empty());
    for (size_t i = 1; i < project.palettes.size(); ++i)
        EXPECT_EQ(project.palettes[i].entries.size(), 16u) << "palette " << i;
    ASSERT_EQ(project.patterns.size(), size_t(spriteGeometry.patternsPerBank()));
    for (const SpritePattern& pattern : project.patterns) {
        for (int32_t pixel : pattern.pixels)
            ASSERT_TRUE(pixel == 0 || pixel == 1) << pixel;
        for (int y = 0; y < 16; ++y) {
            ASSERT_GE(pattern.lineColour[y], 0);
            ASSERT_LE(pattern.lineColour[y], 15);
        }
    }
    EXPECT_LE(project.spritesGFX.size(), size_t(maxSpriteGfx));
    for (const SpriteGfx& gfx : project.spritesGFX) {
        ASSERT_GE(gfx.layers.size(), 1u) << gfx.name;
        ASSERT_LE(gfx.layers.size(), size_t(spriteGeometry.layersPerGfx())) << gfx.name;
        for (const SpriteLayer& layer : gfx.layers) {
            ASSERT_GE(layer.x, 0);
            ASSERT_LE(layer.x, spriteGeometry.maxLayerOffset());
            ASSERT_GE(layer.y, 0);
            ASSERT_LE(layer.y, spriteGeometry.maxLayerOffset());
            ASSERT_GE(layer.pattern, 0);
            ASSERT_LE(layer.pattern, spriteGeometry.patternsPerBank() - 1);
        }
    }
}

}  // namespace storage_test
