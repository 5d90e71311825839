// What a draw list shows on screen, found by rasterising its triangles the way
// a renderer does (in order, inside each command's clip rectangle), without
// caring how many rectangles drew it. Each pixel keeps what the last triangle
// over its centre drew: the vertex colour and the texture.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include <imgui.h>

#include <imgui_internal.h>

struct DrawnPixel {
    ImU32 colour = 0;
    ImTextureID texture = nullptr;  // the font atlas for plain fills and text
    bool drawn = false;
    bool operator==(const DrawnPixel&) const = default;
};

class DrawnPicture {
public:
    enum class Parts {
        All,
        WithoutImages,  // leaves out every texture but the font atlas, to see what lies beneath an image
        FillsOnly,      // plain fills only: no images, text or anti-aliased lines
    };

    // The screen pixels from `min` (inclusive) to `max` (exclusive), whole numbers.
    DrawnPicture(const ImDrawList& list, ImVec2 min, ImVec2 max, Parts parts = Parts::All)
        : left(int(std::floor(min.x))), top(int(std::floor(min.y))), width(int(std::ceil(max.x)) - left),
          height(int(std::ceil(max.y)) - top), parts(parts), pixels(size_t(std::max(width, 0) * std::max(height, 0)))
    {
        unsigned int first = 0;
        for (const ImDrawCmd& cmd : list.CmdBuffer) {
            if (cmd.UserCallback == nullptr && (parts == Parts::All || !isImage(cmd.TextureId)))
                for (unsigned int i = 0; i + 2 < cmd.ElemCount; i += 3)
                    rasterise(list, cmd, first + i);
            first += cmd.ElemCount;
        }
    }

    // What shows at screen pixel (x, y); nothing outside the pictured area.
    DrawnPixel at(float x, float y) const
    {
        const int px = int(std::floor(x)) - left, py = int(std::floor(y)) - top;
        if (px < 0 || py < 0 || px >= width || py >= height)
            return {};
        return pixels[size_t(py * width + px)];
    }

    // Drawn from a texture other than the font atlas (plain fills and text use the atlas).
    static bool isImage(ImTextureID texture) { return texture != ImGui::GetIO().Fonts->TexID; }

private:
    static bool isPlain(const ImDrawVert& v)
    {
        const ImVec2 white = ImGui::GetDrawListSharedData()->TexUvWhitePixel;
        return v.uv.x == white.x && v.uv.y == white.y;
    }
    static float edge(ImVec2 a, ImVec2 b, ImVec2 p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }

    void rasterise(const ImDrawList& list, const ImDrawCmd& cmd, unsigned int index)
    {
        const ImDrawVert& a = list.VtxBuffer[int(cmd.VtxOffset + list.IdxBuffer[int(index)])];
        const ImDrawVert& b = list.VtxBuffer[int(cmd.VtxOffset + list.IdxBuffer[int(index + 1)])];
        const ImDrawVert& c = list.VtxBuffer[int(cmd.VtxOffset + list.IdxBuffer[int(index + 2)])];
        const float area = edge(a.pos, b.pos, c.pos);
        if (area == 0.0f || (parts == Parts::FillsOnly && !(isPlain(a) && isPlain(b) && isPlain(c))))
            return;
        const float x0 = std::max({std::min({a.pos.x, b.pos.x, c.pos.x}), cmd.ClipRect.x, float(left)});
        const float y0 = std::max({std::min({a.pos.y, b.pos.y, c.pos.y}), cmd.ClipRect.y, float(top)});
        const float x1 = std::min({std::max({a.pos.x, b.pos.x, c.pos.x}), cmd.ClipRect.z, float(left + width)});
        const float y1 = std::min({std::max({a.pos.y, b.pos.y, c.pos.y}), cmd.ClipRect.w, float(top + height)});
        for (int py = int(std::floor(y0)); float(py) < y1; ++py)
            for (int px = int(std::floor(x0)); float(px) < x1; ++px) {
                const ImVec2 centre(float(px) + 0.5f, float(py) + 0.5f);
                if (centre.x < x0 || centre.y < y0 || centre.x > x1 || centre.y > y1)
                    continue;
                const float w0 = edge(b.pos, c.pos, centre), w1 = edge(c.pos, a.pos, centre),
                            w2 = edge(a.pos, b.pos, centre);
                const bool inside = area > 0 ? (w0 >= 0 && w1 >= 0 && w2 >= 0) : (w0 <= 0 && w1 <= 0 && w2 <= 0);
                if (inside)
                    pixels[size_t((py - top) * width + (px - left))] = DrawnPixel{a.col, cmd.TextureId, true};
            }
    }

    int left, top, width, height;
    Parts parts;
    std::vector<DrawnPixel> pixels;
};

// The most vertices in one draw list of the last rendered frame. Without the
// renderer's vertex offsets (OpenGL before 3.2) 16-bit indices reach 65,535.
inline int largestDrawList()
{
    int largest = 0;
    const ImDrawData* data = ImGui::GetDrawData();
    if (data != nullptr)
        for (int i = 0; i < data->CmdListsCount; ++i)
            largest = std::max(largest, data->CmdLists[i]->VtxBuffer.Size);
    return largest;
}
