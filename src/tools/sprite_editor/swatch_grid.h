// Colour swatches that look and behave like ImGui buttons with a two-digit
// colour code, without a widget each: the caller's table lays the cells out,
// then one hit-test finds the swatch under the mouse, and every swatch is
// written straight into the window's draw list.
#pragma once

#include <array>
#include <cstdint>

#include <imgui.h>
#include <imgui_internal.h>

// A swatch's colours as a button shows them: its face, hovered, held, and its number.
struct SwatchColours {
    ImVec4 face, hovered, active, text;
};
SwatchColours swatchColours(uint32_t rgba);

class SwatchGrid {
public:
    static constexpr int codeCount = 16;
    static constexpr int capacity = 256;
    static constexpr float side = 20.0f;

    // The colours of the codes this frame, and their labels in the font in use.
    void prepare(const std::array<uint32_t, codeCount>& rgba);
    // The size of the label of `code` (0-15) in the font prepared.
    ImVec2 labelSize(int code) const { return looks[size_t(code)].labelSize; }
    // Lays out one swatch of `code` (0-15) at the cursor.
    void addCell(int code);
    // One swatch of `code` with its top left at `min`, not laid out: the
    // caller makes room for the whole grid.
    void addCellAt(ImVec2 min, int code);
    // The labels of `codes` (0-15) in `colour`, their top left at `positions`,
    // glyph for glyph as ImGui's text would draw them there unclipped.
    static void writeLabels(ImDrawList& list, const ImVec2* positions, const int* codes, int count, ImU32 colour);
    // Takes the mouse for the swatch under it, draws every laid-out swatch and
    // records each under `probeKey`#n; the code clicked, or -1. The cells start again.
    int finish(const char* probeKey);

private:
    struct Look {
        ImU32 face = 0, hovered = 0, active = 0, text = 0;
        ImVec4 textColour;
        ImVec2 labelSize;
    };
    struct Cell {
        ImRect box;
        int code = 0;
        int index = 0;  // in the order laid out, skipped cells included
    };
    int cellUnderMouse() const;
    int cellAt(int index) const;  // -1 when not laid out this frame
    ImGuiID idOf(int cell) const;
    // The swatch's button behaviour; true when it was clicked.
    bool behave(int cell, bool* hovered, bool* held);
    void drawCell(int cell, ImU32 fill) const;
    void drawPlainCells(int shown) const;
    static bool labelFits(const ImRect& box, const Look& look);
    static ImVec2 labelPosition(const ImRect& box, const Look& look);
    void drawLabel(ImDrawList& list, const ImRect& box, const Look& look, const char* label) const;

    std::array<Look, codeCount> looks{};
    std::array<Cell, capacity> cells{};
    // This frame's fill of each cell, and whether it is inside the clip rectangle.
    std::array<ImU32, capacity> fills{};
    std::array<bool, capacity> drawn{};
    int cellCount = 0;
    int added = 0;
    ImRect bounds;
    // Layout indices: the last swatch pressed, which keyboard navigation
    // highlights, and the one the mouse holds.
    int focusedIndex = -1;
    int heldIndex = -1;
};
