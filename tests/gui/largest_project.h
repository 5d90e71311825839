// The largest project the editors can hold: 64 filled patterns, 100 Sprite GFX
// of 32 layers, 100 animations of 255 frames and 50 palettes. Its file, as the
// program saves it, is bench/data/largest.vedrak (made by
// bench/tools/make_largest_project); the frame benchmarks and the allocation
// tests open that file through the program's own Open.
#pragma once

#include <filesystem>
#include <random>
#include <string>

#include "msx/preset_palettes.h"
#include "program/program.h"
#include "project/project.h"

inline void buildLargestProject(Project& project)
{
    std::mt19937 random(1234);
    project.newProject();
    project.setDocString("title", "Largest project");
    project.palettes.assign(1, Palette{});
    for (int i = 0; i < 50; ++i) {
        Palette palette = presetPalettes()[size_t(i % 3)];
        palette.name = "Palette " + std::to_string(i + 1);
        for (PaletteEntry& entry : palette.entries)
            entry = packPaletteEntry(int(random() % 8), int(random() % 8), int(random() % 8));
        project.palettes.push_back(palette);
    }
    project.patterns.assign(size_t(spriteGeometry.patternsPerBank()), SpritePattern::blank());
    for (SpritePattern& pattern : project.patterns) {
        for (int32_t& pixel : pattern.pixels)
            pixel = int32_t(random() % 2);
        for (int y = 0; y < 16; ++y) {
            pattern.lineOr[y] = random() % 2 == 0;
            pattern.lineColour[y] = int32_t(random() % 16);
        }
    }
    project.spritesGFX.clear();
    for (int g = 0; g < maxSpriteGfx; ++g) {
        SpriteGfx gfx{"Sprite GFX " + std::to_string(g + 1), {}};
        for (int l = 0; l < spriteGeometry.layersPerGfx(); ++l)
            gfx.layers.push_back({int32_t(random() % 241), int32_t(random() % 241), int32_t(random() % 64), true});
        project.spritesGFX.push_back(gfx);
    }
    project.animations.clear();
    for (int a = 0; a < maxAnimations; ++a) {
        Animation animation{"Animation " + std::to_string(a + 1), a % 2 == 0 ? 60 : 50, true, {}};
        for (int f = 0; f < maxAnimationFrames; ++f)
            animation.frames.push_back({int32_t((a + f) % maxSpriteGfx), int32_t(1 + (a + f) % 8)});
        project.animations.push_back(animation);
    }
}

// The committed file of the largest project.
inline std::string largestProjectFile()
{
    return (std::filesystem::path(KORVANE_SOURCE_DIR) / "bench" / "data" / "largest.vedrak").string();
}

// Every tool window and the OR table open; the sprite editor on the last
// layer of the first Sprite GFX at `zoom`, the first animation shown.
inline void showEveryWindow(Program& program, int zoom)
{
    for (ToolBase* tool : program.frameLoop.tools)
        tool->setOpen(true);
    ToolSpriteEditor& editor = program.spriteEditor;
    editor.orColours.open = true;
    editor.state.currentGfx = 0;
    editor.state.currentLayer = spriteGeometry.layersPerGfx() - 1;
    editor.preview.zoom = zoom;
    editor.preview.centreOnLayer();
    program.animations.currentAnimation = 0;
}
