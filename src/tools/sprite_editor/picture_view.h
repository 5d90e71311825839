// A picture drawn small inside a window: its pixels as runs of one colour
// per row (background shown as a dark checker), scaled to fit a square, with
// the pixels of a mask marked. The runs are made again only when the picture
// or the size changes, and held to a count one draw list can take.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <imgui.h>

#include "msx/picture.h"

class PictureView {
public:
    struct Pixel {
        int x = 0;
        int y = 0;
    };

    // Draws `picture` in a child window `id` of `side` x `side` pixels;
    // `marked` (one byte per pixel, row-major, or empty) outlines pixels in
    // red. Returns the picture pixel clicked with the left button, if any.
    std::optional<Pixel> draw(const char* id, const Picture& picture, const std::vector<uint8_t>& marked, float side,
                              uint64_t version);

private:
    struct Run {
        float x0, y0, x1, y1;
        ImU32 colour;
    };
    void makeRuns(const Picture& picture, const std::vector<uint8_t>& marked, float side);

    std::vector<Run> runs;
    uint64_t madeFor = ~uint64_t(0);
    float madeSide = -1.0f;
    float scale = 1.0f;  // screen pixels per picture pixel
    int step = 1;        // picture pixels per drawn cell
};
