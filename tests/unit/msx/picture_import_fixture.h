// Pictures for the import tests: drawn from rows of colour codes or taken
// from a composed Sprite GFX, in a palette whose 16 colours all differ.
#pragma once

#include <string>
#include <vector>

#include "project/project.h"
#include "msx/picture.h"
#include "document/apply_import.h"
#include "msx/picture_import.h"
#include "unit/project/test_project_file_support.h"

namespace import_fixture {

// Every colour distinct and none (255, 0, 255).
inline Palette distinctPalette()
{
    return {"Distinct",
            {packPaletteEntry(0, 0, 0), packPaletteEntry(7, 0, 0), packPaletteEntry(0, 7, 0), packPaletteEntry(7, 7, 0),
             packPaletteEntry(0, 0, 7), packPaletteEntry(7, 1, 6), packPaletteEntry(0, 7, 7), packPaletteEntry(7, 7, 7),
             packPaletteEntry(3, 1, 5), packPaletteEntry(6, 2, 1), packPaletteEntry(1, 6, 3), packPaletteEntry(4, 4, 2),
             packPaletteEntry(2, 3, 6), packPaletteEntry(5, 5, 5), packPaletteEntry(2, 5, 1), packPaletteEntry(6, 4, 6)}};
}

// A new project's palettes, then the distinct palette (number 4).
inline constexpr int distinct = 4;
inline void makeProject(Project& project)
{
    storage_test::makeNewProject(project);
    project.palettes.push_back(distinctPalette());
}

// Applies `plan` to `project` through a document over it, as the editor and
// the command line do; the animation frames.
inline std::vector<AnimationFrame> applyThroughDocument(Project& project, const picture_import::Plan& plan)
{
    Document document(project);
    return picture_import::applyImport(document, plan);
}

inline void paintCode(Picture& picture, int x, int y, const Palette& palette, int code)
{
    if (code < 0) {
        picture.setPixel(x, y, 0, 0, 0, 0);
        return;
    }
    const PaletteEntry word = palette.entries[size_t(code)];
    picture.setPixel(x, y, channelLevel(paletteRed(word)), channelLevel(paletteGreen(word)),
                     channelLevel(paletteBlue(word)));
}

// Rows of hex digits (a colour code each) and '.' (transparent).
inline Picture drawn(const std::vector<std::string>& rows, const Palette& palette = distinctPalette())
{
    Picture picture = Picture::blank(int(rows.empty() ? 0 : rows[0].size()), int(rows.size()));
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const char c = rows[size_t(y)][size_t(x)];
            const int code = c == '.' ? -1 : (c <= '9' ? c - '0' : c - 'a' + 10);
            paintCode(picture, x, y, palette, code);
        }
    }
    return picture;
}

// The picture of composed colour codes (cell (X, Y) at X * 256 + Y, -1 for
// nothing shown), `width` x `height` from the top left of sprite space.
inline Picture fromCodes(const std::vector<int>& codes, const Palette& palette, int width = 256, int height = 256)
{
    Picture picture = Picture::blank(width, height);
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y)
            paintCode(picture, x, y, palette, codes[size_t(x * 256 + y)]);
    return picture;
}

// The pattern a planned layer shows: a new one from the plan or the bank's.
inline const SpritePattern& patternOf(const picture_import::Plan& plan, const Project& project, int slot)
{
    for (const auto& [at, pattern] : plan.newPatterns)
        if (at == slot)
            return pattern;
    return project.patterns[size_t(slot)];
}

inline picture_import::Options withPalette(int palette)
{
    picture_import::Options options;
    options.palette = palette;
    options.name = "Pic";
    return options;
}

}  // namespace import_fixture
