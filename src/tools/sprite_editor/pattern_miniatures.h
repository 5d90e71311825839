// Patterns drawn small (the bank's cells, the clipboard), the project's
// pattern side of each (8x8 patterns: their corner of the record), `pixel` screen
// pixels per pattern pixel with no gap between them, so a run of set pixels
// on a line is one rectangle: a bank of 64 full patterns is 1,024 rectangles
// instead of 16,384, well inside what a draw list holds without vertex offsets.
#pragma once

#include <array>
#include <cstdint>

#include <imgui.h>

#include "project/project.h"
#include "editor/editor_state.h"
#include "editor/pattern_runs_cache.h"

class PatternMiniatures {
public:
    // The line colours of this frame: the current palette as `state` shows
    // it; in sprite mode 1 every line in EditorState::singleColourCode.
    PatternMiniatures(const EditorState& state, const Project& project);

    void draw(ImDrawList& drawList, ImVec2 origin, float pixel, const SpritePattern& pattern) const;
    // The same with the pattern's runs already found.
    void draw(ImDrawList& drawList, ImVec2 origin, float pixel, const SpritePattern& pattern,
              const PatternRuns& runs) const;

private:
    uint32_t lineColour(const SpritePattern& pattern, int y) const;

    const EditorState& state;
    const Project& project;
    int side;
    bool singleColour;  // sprite mode 1
    std::array<uint32_t, 16> codeColours{};  // what state.lineRgba gives for codes 0 to 15
};
