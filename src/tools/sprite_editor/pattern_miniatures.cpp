#include "tools/sprite_editor/pattern_miniatures.h"

#include "tools/sprite_editor/core/pixel_runs.h"

PatternMiniatures::PatternMiniatures(const EditorState& state, const Project& project) : state(state), project(project)
{
    SpritePattern probe;
    for (int code = 0; code < 16; ++code) {
        probe.lineColour[0] = code;
        codeColours[size_t(code)] = state.lineRgba(project, probe, 0);
    }
}

uint32_t PatternMiniatures::lineColour(const SpritePattern& pattern, int y) const
{
    const int32_t code = pattern.lineColour[size_t(y)];
    return code >= 0 && code < 16 ? codeColours[size_t(code)] : state.lineRgba(project, pattern, y);
}

void PatternMiniatures::draw(ImDrawList& drawList, ImVec2 origin, float pixel, const SpritePattern& pattern) const
{
    LineRuns runs;
    for (int y = 0; y < 16; ++y) {
        const int count = lineRuns(pattern, y, runs);
        if (count == 0)
            continue;
        const uint32_t colour = lineColour(pattern, y);
        const float top = origin.y + pixel * float(y);
        for (int r = 0; r < count; ++r) {
            const float left = origin.x + pixel * float(runs[size_t(r)].x);
            drawList.AddRectFilled(ImVec2(left, top), ImVec2(left + pixel * float(runs[size_t(r)].length), top + pixel),
                                   colour);
        }
    }
}
