// The heaviest view the editor shows, for the drawing tests and the frame
// benchmarks: all 64 patterns filled, one Sprite GFX of 32 layers spread over
// the sprite space, an animation of many frames of it, every tool window and
// the OR table open.
#pragma once

#include "program/program.h"
#include "project/project.h"

enum class PatternFill {
    Full,     // every pixel set: one run per line
    Checker,  // every other pixel set: the most runs a line can have
    Sparse,   // a few pixels per pattern
};

inline void fillPatterns(std::vector<SpritePattern>& patterns, PatternFill fill)
{
    patterns.assign(size_t(spriteGeometry.patternsPerBank()), SpritePattern::blank());
    for (int k = 0; k < spriteGeometry.patternsPerBank(); ++k) {
        SpritePattern& pattern = patterns[size_t(k)];
        for (int x = 0; x < 16; ++x)
            for (int y = 0; y < 16; ++y) {
                const bool set = fill == PatternFill::Full      ? true
                                 : fill == PatternFill::Checker ? (x + y + k) % 2 == 0
                                                                : (x * 5 + y * 3 + k) % 37 == 0;
                pattern.setPixel(x, y, set ? 1 : 0);
            }
        for (int y = 0; y < 16; ++y) {
            pattern.lineColour[size_t(y)] = (y + k) % 15 + 1;
            pattern.lineOr[size_t(y)] = (y + k) % 3 == 0;
        }
    }
}

// 32 layers side by side over the sprite space, eight to a row, none overlapping.
inline SpriteGfx spreadGfx()
{
    SpriteGfx gfx{"spread", {}};
    for (int l = 0; l < spriteGeometry.layersPerGfx(); ++l)
        gfx.layers.push_back(SpriteLayer{(l % 8) * 30, (l / 8) * 60, l, true});
    return gfx;
}

// Fills `project`, the one the program shows, and opens every window; the sprite
// editor shows the last layer at `zoom`. Frames must follow for the view to settle.
inline void showHeaviestView(Program& program, Project& project, PatternFill fill, int zoom)
{
    fillPatterns(project.patterns, fill);
    project.spritesGFX.assign(1, spreadGfx());
    project.animations.assign(1, Animation{"heavy", 60, true, std::vector<AnimationFrame>(24, AnimationFrame{0, 4})});
    for (ToolBase* tool : program.frameLoop.tools)
        tool->setOpen(true);
    ToolSpriteEditor& editor = program.spriteEditor;
    editor.orColours.open = true;
    editor.state.currentGfx = 0;
    editor.state.currentLayer = spriteGeometry.layersPerGfx() - 1;
    editor.preview.zoom = zoom;
    editor.preview.centreOnLayer();
}
