#include "tools/sprite_editor/pattern_miniatures.h"

#include <algorithm>

#include "app/quad_writer.h"

PatternMiniatures::PatternMiniatures(const EditorState& state, const Project& project)
    : state(state), project(project), side(geometryOf(project).patternSide),
      singleColour(geometryOf(project).spriteMode == 1)
{
    if (singleColour) {
        codeColours.fill(EditorState::hasPaintablePalette(project)
                             ? state.paletteRgba(project, EditorState::singleColourCode)
                             : blankLineRgba);
        return;
    }
    SpritePattern probe;
    for (int code = 0; code < 16; ++code) {
        probe.lineColour[0] = code;
        codeColours[size_t(code)] = state.lineRgba(project, probe, 0);
    }
}

uint32_t PatternMiniatures::lineColour(const SpritePattern& pattern, int y) const
{
    const int32_t code = singleColour ? EditorState::singleColourCode : pattern.lineColour[size_t(y)];
    return code >= 0 && code < 16 ? codeColours[size_t(code)] : state.lineRgba(project, pattern, y);
}

void PatternMiniatures::draw(ImDrawList& drawList, ImVec2 origin, float pixel, const SpritePattern& pattern) const
{
    draw(drawList, origin, pixel, pattern, patternRuns(pattern));
}

// Only the pattern's `side` x `side` corner is drawn: a run is cut at its
// right edge.
void PatternMiniatures::draw(ImDrawList& drawList, ImVec2 origin, float pixel, const SpritePattern& pattern,
                             const PatternRuns& runs) const
{
    const int lines = std::min(side, spriteGeometry.colourLines());
    std::array<uint32_t, spriteGeometry.colourLines()> colours{};
    int total = 0;
    for (int y = 0; y < lines; ++y) {
        colours[size_t(y)] = lineColour(pattern, y);
        if ((colours[size_t(y)] & IM_COL32_A_MASK) == 0)  // as AddRectFilled, a clear line adds nothing
            continue;
        for (int r = 0; r < runs.counts[size_t(y)]; ++r)
            total += runs.lines[size_t(y)][size_t(r)].x < side;
    }
    if (total == 0)
        return;
    // The same rectangles AddRectFilled would add (PrimRect's vertices and
    // indices, in its order), with one reservation for them all and written
    // in place: a call per rectangle was most of the bank's cost.
    drawList.PrimReserve(6 * total, 4 * total);
    QuadWriter writer(drawList);
    for (int y = 0; y < lines; ++y) {
        const uint32_t colour = colours[size_t(y)];
        if ((colour & IM_COL32_A_MASK) == 0)
            continue;
        const float top = origin.y + pixel * float(y), bottom = top + pixel;
        for (int r = 0; r < runs.counts[size_t(y)]; ++r) {
            const PixelRun& run = runs.lines[size_t(y)][size_t(r)];
            if (run.x >= side)
                continue;
            const int length = std::min<int>(run.length, side - run.x);
            const float left = origin.x + pixel * float(run.x), right = left + pixel * float(length);
            writer.rect(ImVec2(left, top), ImVec2(right, bottom), colour);
        }
    }
}
