// Rectangles written straight into room a draw list has reserved, exactly
// as ImDrawList::PrimRect and PrimRectUV write them (same vertices, same
// order, same indices), without a call each: for the views that emit
// thousands of them a frame.
#pragma once

#include <imgui.h>
#include <imgui_internal.h>

class QuadWriter {
public:
    explicit QuadWriter(ImDrawList& list)
        : list(list), vertex(list._VtxWritePtr), index(list._IdxWritePtr), first(list._VtxCurrentIdx),
          whitePixel(list._Data->TexUvWhitePixel)
    {
    }
    QuadWriter(const QuadWriter&) = delete;
    QuadWriter& operator=(const QuadWriter&) = delete;
    ~QuadWriter()
    {
        list._VtxWritePtr = vertex;
        list._IdxWritePtr = index;
        list._VtxCurrentIdx = first;
    }

    void rect(ImVec2 min, ImVec2 max, ImU32 colour) { rectUV(min, max, whitePixel, whitePixel, colour); }

    void rectUV(ImVec2 min, ImVec2 max, ImVec2 uvMin, ImVec2 uvMax, ImU32 colour)
    {
        const auto idx = ImDrawIdx(first);
        index[0] = idx;
        index[1] = ImDrawIdx(idx + 1);
        index[2] = ImDrawIdx(idx + 2);
        index[3] = idx;
        index[4] = ImDrawIdx(idx + 2);
        index[5] = ImDrawIdx(idx + 3);
        vertex[0] = ImDrawVert{min, uvMin, colour};
        vertex[1] = ImDrawVert{ImVec2(max.x, min.y), ImVec2(uvMax.x, uvMin.y), colour};
        vertex[2] = ImDrawVert{max, uvMax, colour};
        vertex[3] = ImDrawVert{ImVec2(min.x, max.y), ImVec2(uvMin.x, uvMax.y), colour};
        vertex += 4;
        index += 6;
        first += 4;
    }

private:
    ImDrawList& list;
    ImDrawVert* vertex;
    ImDrawIdx* index;
    unsigned int first;
    ImVec2 whitePixel;
};
