/*
 * Turns a picture into coloured rectangles, keeps them between frames and reports which pixel is
 * clicked. `draw` calls `makeRuns` when the version or the side differs from the last call, then
 * adds the stored runs to the child window's draw list. `makeRuns` also sets `scale`, which `draw`
 * uses to turn the mouse position back into a picture pixel. A change in the picture or in the
 * marks shows up just when the caller passes another version.
 */
#include "tools/sprite_editor/picture_view.h"

#include <algorithm>

namespace {

// Runs per view: four vertices each keeps a view's draw list well inside the
// 65,536 vertices of 16-bit indices.
constexpr size_t maxRuns = 12000;
constexpr ImU32 checkerDark = IM_COL32(40, 40, 40, 255);
constexpr ImU32 checkerLight = IM_COL32(58, 58, 58, 255);
constexpr ImU32 markColour = IM_COL32(255, 40, 40, 255);

// Pixels less than half opaque become a checker of 8 x 8 picture pixels: (0, 0) is dark and (8, 0)
// light. The others are drawn fully opaque.
ImU32 colourAt(const Picture& picture, int x, int y)
{
    const uint8_t* p = picture.pixel(x, y);
    if (p[3] < 128)
        return ((x / 8 + y / 8) % 2) ? checkerLight : checkerDark;
    return IM_COL32(p[0], p[1], p[2], 255);
}

}  // namespace

void PictureView::makeRuns(const Picture& picture, const std::vector<uint8_t>& marked, float side)
{
    const int longest = std::max(picture.width, picture.height);
    scale = longest > 0 ? side / float(longest) : 1.0f;
    // A 16 x 16 picture in a side of 200 gives 12.5, cut to 12. Larger pictures keep their
    // fraction: 512 pixels in 200 give about 0.39.
    if (scale >= 1.0f)
        scale = float(int(scale));  // whole screen pixels per picture pixel
    // Starts near one cell per screen pixel (scale 0.39 gives step 2) and coarsens until the runs
    // fit. A larger step samples fewer rows and columns, so the loop ends.
    for (step = std::max(1, int(1.0f / scale));; ++step) {
        runs.clear();
        bool fits = true;
        for (int y = 0; y < picture.height && fits; y += step) {
            for (int x = 0; x < picture.width;) {
                const ImU32 colour = colourAt(picture, x, y);
                int end = x + step;
                while (end < picture.width && colourAt(picture, end, y) == colour)
                    end += step;
                // With a step above 1 the last cell can reach past the right edge, so it is cut
                // there.
                end = std::min(end, picture.width);
                runs.push_back({x * scale, y * scale, end * scale, std::min(y + step, picture.height) * scale, colour});
                x = end;
                if (runs.size() > maxRuns) {
                    fits = false;
                    break;
                }
            }
        }
        if (fits)
            break;
    }
    // An empty mask, or one made for another picture size, adds no marks.
    if (marked.size() != size_t(picture.width) * size_t(picture.height))
        return;
    for (int y = 0; y < picture.height; y += step)
        for (int x = 0; x < picture.width && runs.size() < maxRuns + maxRuns / 4; x += step)
            if (marked[size_t(y) * size_t(picture.width) + size_t(x)]) {
                // A dot in the middle of the pixel: the colour stays visible around it.
                const float cell = step * scale, dot = std::max(1.0f, cell / 3.0f), inset = (cell - dot) / 2.0f;
                runs.push_back({x * scale + inset, y * scale + inset, x * scale + inset + dot, y * scale + inset + dot,
                                markColour});
            }
}

std::optional<PictureView::Pixel> PictureView::draw(const char* id, const Picture& picture,
                                                    const std::vector<uint8_t>& marked, float side, uint64_t version)
{
    if (version != madeFor || side != madeSide) {
        makeRuns(picture, marked, side);
        madeFor = version;
        madeSide = side;
    }
    std::optional<Pixel> clicked;
    ImGui::BeginChild(id, ImVec2(side, side), true, ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse);
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    ImDrawList* list = ImGui::GetWindowDrawList();
    for (const Run& run : runs) {
        list->AddRectFilled(ImVec2(origin.x + run.x0, origin.y + run.y0), ImVec2(origin.x + run.x1, origin.y + run.y1),
                            run.colour);
    }
    const float width = picture.width * scale, height = picture.height * scale;
    // ImGui does not accept a button of zero size, so an empty picture gets one of 1 x 1. The
    // bounds test below then rejects a click on it.
    ImGui::InvisibleButton("picture", ImVec2(std::max(width, 1.0f), std::max(height, 1.0f)));
    if (ImGui::IsItemClicked(ImGuiMouseButton_Left) && scale > 0.0f) {
        const ImVec2 mouse = ImGui::GetIO().MousePos;
        const int x = int((mouse.x - origin.x) / scale), y = int((mouse.y - origin.y) / scale);
        if (x >= 0 && y >= 0 && x < picture.width && y < picture.height)
            clicked = Pixel{x, y};
    }
    ImGui::EndChild();
    return clicked;
}
