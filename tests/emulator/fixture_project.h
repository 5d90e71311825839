// What the emulator tests' fixture programs share: the start of a project,
// a palette whose colours the screen comparisons tell apart, and the save.
#pragma once

#include <cstdio>
#include <vector>

#include "project/project.h"
#include "project/project_storage.h"

namespace fixture_project {

// Every colour distinct, every 3-bit level used in some channel, and none the
// preview's background (255, 0, 255).
inline const std::vector<PaletteEntry>& distinctColours()
{
    static const std::vector<PaletteEntry> colours = {
        packPaletteEntry(0, 0, 0), packPaletteEntry(7, 0, 0), packPaletteEntry(0, 7, 0), packPaletteEntry(7, 7, 0),
        packPaletteEntry(0, 0, 7), packPaletteEntry(7, 1, 6), packPaletteEntry(0, 7, 7), packPaletteEntry(7, 7, 7),
        packPaletteEntry(3, 1, 5), packPaletteEntry(6, 2, 1), packPaletteEntry(1, 6, 3), packPaletteEntry(4, 4, 2),
        packPaletteEntry(2, 3, 6), packPaletteEntry(5, 5, 5), packPaletteEntry(2, 5, 1), packPaletteEntry(6, 4, 6)};
    return colours;
}

// A new project titled `title` with only the placeholder palette (palette
// numbers start at 1) and blank patterns.
inline void start(Project& project, const char* title)
{
    project.newProject();
    project.setDocString("title", title);
    project.palettes = {Palette{}};
    project.patterns.assign(size_t(spriteGeometry.patternsPerBank()), SpritePattern::blank());
}

// Saves with the editor's own storage; the exit status of the fixture program.
inline int save(Project& project, const char* path, const char* tool)
{
    if (storage::save(project, path, false).code() != 0) {
        std::fprintf(stderr, "%s: can't write %s\n", tool, path);
        return 1;
    }
    return 0;
}

}  // namespace fixture_project
