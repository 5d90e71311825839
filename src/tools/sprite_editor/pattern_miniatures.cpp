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
    std::array<LineRuns, 16> runs;
    std::array<int, 16> counts{};
    int total = 0;
    for (int y = 0; y < 16; ++y) {
        counts[size_t(y)] = (lineColour(pattern, y) & IM_COL32_A_MASK) == 0 ? 0 : lineRuns(pattern, y, runs[size_t(y)]);
        total += counts[size_t(y)];
    }
    if (total == 0)
        return;
    // The same rectangles AddRectFilled would add, with one reservation for them all.
    drawList.PrimReserve(6 * total, 4 * total);
    for (int y = 0; y < 16; ++y) {
        const uint32_t colour = lineColour(pattern, y);
        const float top = origin.y + pixel * float(y);
        for (int r = 0; r < counts[size_t(y)]; ++r) {
            const PixelRun& run = runs[size_t(y)][size_t(r)];
            const float left = origin.x + pixel * float(run.x);
            drawList.PrimRect(ImVec2(left, top), ImVec2(left + pixel * float(run.length), top + pixel), colour);
        }
    }
}
