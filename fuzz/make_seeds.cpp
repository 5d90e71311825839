// Writes the fuzz target's seeds: projects of every size the editors make
// (new, lightly edited, a full bank with the most Sprite GFX and layers and
// many palettes) and their pattern-only and GFX-only files.
//   make_fuzz_seeds FOLDER
#include <cstdio>
#include <string>

#include "project/project.h"
#include "document/document.h"
#include "project/project_storage.h"

namespace {

// Writes into patterns the project already holds and never grows the list, so the count must not
// exceed its size. Mixing k into each formula makes neighbouring patterns differ.
void drawPatterns(Project& project, int count)
{
    for (int k = 0; k < count; ++k) {
        SpritePattern& pattern = project.patterns[size_t(k)];
        for (int x = 0; x < 16; ++x)
            for (int y = 0; y < 16; ++y)
                pattern.setPixel(x, y, (x * 7 + y * 3 + k) % 5 == 0 ? 1 : 0);
        for (int y = 0; y < 16; ++y) {
            pattern.lineColour[size_t(y)] = (k + y) % 16;
            pattern.lineOr[size_t(y)] = (k + y) % 4 == 0;
        }
    }
}

void addGfx(Project& project, int count, int layers)
{
    for (int g = 0; g < count; ++g) {
        SpriteGfx gfx{"Sprite " + std::to_string(g + 1), {}};
        // The modulo keeps x within 0 to 240, and y steps down 16 every 15 layers: layer 14 sits
        // at (224, 0), layer 15 at (240, 16), layer 16 at (15, 16). Pattern numbers wrap inside
        // the bank.
        for (int l = 0; l < layers; ++l)
            gfx.layers.push_back({(l * 16) % 241, (l / 15) * 16, (g + l) % spriteGeometry.patternsPerBank(), true});
        project.spritesGFX.push_back(gfx);
    }
}

// Appends after the palettes already present. Channels wrap at 8, so colours repeat every eight
// palettes and only the names stay distinct.
void addPalettes(Project& project, int count)
{
    for (int p = 0; p < count; ++p) {
        Palette palette{"Palette " + std::to_string(p + 1), {}};
        for (int c = 0; c < 16; ++c)
            palette.entries.push_back(packPaletteEntry((c + p) % 8, (c * 3 + p) % 8, (c * 5) % 8));
        project.palettes.push_back(palette);
    }
}

// The result of the first write that failed, or of the last one.
storage::Result writeAll(Project& project, const std::string& folder, const std::string& name)
{
    project.setDocString("title", name);
    storage::Result result = storage::save(project, folder + "/" + name + ".vedrak", false);
    if (result.ok())
        result = storage::savePart(project, folder + "/" + name + ".sprpat", PartKind::Patterns, false);
    if (result.ok())
        result = storage::savePart(project, folder + "/" + name + ".sprgfx", PartKind::Gfx, false);
    return result;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_fuzz_seeds FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    Project fresh, edited, full;
    seedNewProject(fresh);
    seedNewProject(edited);
    drawPatterns(edited, 8);
    addGfx(edited, 3, 4);
    addPalettes(edited, 1);
    seedNewProject(full);
    drawPatterns(full, spriteGeometry.patternsPerBank());
    addGfx(full, maxSpriteGfx, spriteGeometry.layersPerGfx());
    addPalettes(full, 40);
    // Each set is written only if the one before succeeded, so the message and exit code come from
    // the first failure.
    storage::Result result = writeAll(fresh, folder, "seed_new");
    if (result.ok())
        result = writeAll(edited, folder, "seed_edited");
    if (result.ok())
        result = writeAll(full, folder, "seed_full");
    if (!result.ok())
        std::fprintf(stderr, "make_fuzz_seeds: %s\n", storage::oneLine(result).c_str());
    return result.code();
}
