// Colour swatches that look and behave like ImGui buttons of a short label
// (a colour code, an entry's number), without a widget each: the caller lays
// the cells out (a table's cells, a row on one line), then one hit-test finds
// the swatch under the mouse, and every swatch is written straight into the
// window's draw list. A swatch has the ID of the button it stands for: its
// label under PushID(its index in the order laid out).
#pragma once

#include <array>
#include <cstdint>

#include <imgui.h>
#include <imgui_internal.h>

// A swatch's colours as a button shows them: its face, hovered, held, and its label.
struct SwatchColours {
    ImVec4 face, hovered, active, text;
};
SwatchColours swatchColours(uint32_t rgba);

class SwatchGrid {
public:
    static constexpr int codeCount = 16;
    static constexpr int capacity = 256;
    static constexpr int maxLabelLength = 2;
    // Each code's label: one line of at most two ASCII characters, kept by pointer.
    using Labels = std::array<const char*, codeCount>;
    static const Labels twoDigitCodes;  // "00" to "15"

    explicit SwatchGrid(const Labels& labels = twoDigitCodes, float side = 20.0f);
    void setSide(float side);
    float cellSide() const { return side; }

    // The colours of the codes this frame.
    void prepare(const std::array<uint32_t, codeCount>& rgba);
    void setColours(int code, const SwatchColours& colours);
    // The size of the label of `code` (0-15) in the font in use.
    ImVec2 labelSize(int code) const;
    // Lays out one swatch of `code` (0-15) at the cursor.
    void addCell(int code);
    // One swatch of `code` with its top left at `min`, not laid out: the
    // caller makes room for the whole grid.
    void addCellAt(ImVec2 min, int code);
    // The labels of `codes` (0-15) in `colour`, their top left at `positions`,
    // glyph for glyph as ImGui's text would draw them there unclipped.
    void writeLabels(ImDrawList& list, const ImVec2* positions, const int* codes, int count, ImU32 colour) const;
    // Takes the mouse for the swatch under it, draws every laid-out swatch and
    // records each under `probeKey`#n (nothing when null); the code clicked,
    // or -1. The cells start again.
    int finish(const char* probeKey);

private:
    struct Look {
        ImU32 face = 0, text = 0;
        ImVec4 hovered, active, textColour;
    };
    struct Cell {
        ImRect box;
        int code = 0;
        int index = 0;  // in the order laid out, skipped cells included
    };
    void measureLabels() const;
    void record(const ImRect& box, int code, int index);
    int cellUnderMouse() const;
    ImGuiID idOf(int cell) const;
    // The cells that ImGui's active and navigation IDs name, -1 for none; keeps the
    // active ones alive.
    void findHeldAndNavigated(int* held, int* navigated) const;
    // The swatch's button behaviour; true when it was clicked.
    bool behave(int cell, bool* hovered, bool* held);
    void drawCell(int cell, ImU32 fill) const;
    void drawPlainCells(int shown) const;
    bool labelFits(const ImRect& box, int code) const;
    ImVec2 labelPosition(const ImRect& box, int code) const;
    void drawLabel(ImDrawList& list, const ImRect& box, int code) const;

    Labels labels;
    std::array<int, codeCount> labelLengths{};
    int longestLabel = 0;
    float side;
    std::array<Look, codeCount> looks{};
    // The labels' sizes in the font they were measured with, once a frame.
    mutable std::array<ImVec2, codeCount> labelSizes{};
    mutable const ImFont* measuredFont = nullptr;
    mutable float measuredSize = 0.0f;
    mutable int measuredFrame = -1;
    std::array<Cell, capacity> cells{};
    // This frame's fill of each cell, and whether it is inside the clip rectangle.
    std::array<ImU32, capacity> fills{};
    std::array<bool, capacity> drawn{};
    int cellCount = 0;
    int added = 0;
    ImRect bounds;
};
