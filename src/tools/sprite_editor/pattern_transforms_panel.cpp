/*
 * Draws the buttons that change the whole current pattern and turns each click into one named edit
 * of the document. Every button passes its click result to `apply`, with the step's name and the
 * function that does the work. Some also bring a second function for a block of pixels, which is
 * tried on the selection first; the whole pattern is edited if that does not take the click. The
 * drawing methods hold no state between frames.
 */
#include "tools/sprite_editor/pattern_transforms_panel.h"

#include <imgui.h>

#include "app/ui_probe.h"
#include "editor/selection_tool.h"
#include "msx/pattern_ops.h"

// The door records a step only when the stored data changed (a mirror of a
// symmetric pattern or a shift of a blank one leaves it as it was).
void PatternTransforms::apply(bool clicked, const char* step, pattern_ops::Transform transform,
                              PixelBlock (*onSelection)(const PixelBlock&))
{
    if (!clicked)
        return;
    DrawingContext context{document, state};
    // A true result means the selection took the edit, so the pattern as a whole must not be
    // transformed as well. Buttons without `onSelection`, such as INV, the arrows and Clear, go
    // straight to the whole pattern.
    if (onSelection != nullptr && selection_edits::transform(context, step, onSelection))
        return;
    // The transform is told the pattern side so that it can work on 8x8 patterns as well as 16x16
    // ones.
    const int side = context.patternSide();
    document.editPattern(step, state.currentPattern, [&](SpritePattern& p) { transform(p, side); });
}

void PatternTransforms::drawFlipInvert()
{
    auto button = [&](const char* label, const char* step, ImVec2 size, pattern_ops::Transform transform,
                      PixelBlock (*onSelection)(const PixelBlock&) = nullptr) {
        apply(ImGui::Button(label, size), step, transform, onSelection);
        ui_probe::capture(label);
    };
    button("  INV  ", "INV", ImVec2(0, 0), pattern_ops::invert);
    // Reads the size of the last item drawn, so it has to stay right after INV: the padded label
    // sets the width that both FLIP buttons share.
    const ImVec2 size = ImGui::GetItemRectSize();
    button("FLIP V", "FLIP V", size, pattern_ops::flipVertical, pattern_selection::flippedVertical);
    button("FLIP H", "FLIP H", size, pattern_ops::flipHorizontal, pattern_selection::flippedHorizontal);
}

void PatternTransforms::drawDisplace()
{
    // `EndTable` may be called just when `BeginTable` returned true, hence the early return. The
    // four arrows and RT form a cross in a 3 x 3 table whose corners stay empty.
    if (!ImGui::BeginTable("DisplaceCursor", 3))
        return;
    ImGui::TableNextRow();
    ImGui::TableSetColumnIndex(1);
    apply(ImGui::ArrowButton("DisplaceUp", ImGuiDir_Up), "Displace Up", pattern_ops::displaceUp);
    ui_probe::capture("DisplaceUp");

    ImGui::TableNextRow();
    ImGui::TableSetColumnIndex(0);
    apply(ImGui::ArrowButton("DisplaceLeft", ImGuiDir_Left), "Displace Left", pattern_ops::displaceLeft);
    ui_probe::capture("DisplaceLeft");
    ImGui::TableSetColumnIndex(1);
    apply(ImGui::Button("RT"), "RT", pattern_ops::rotateRight, pattern_selection::rotatedRight);
    ui_probe::capture("RT");
    ImGui::TableSetColumnIndex(2);
    apply(ImGui::ArrowButton("DisplaceRight", ImGuiDir_Right), "Displace Right", pattern_ops::displaceRight);
    ui_probe::capture("DisplaceRight");

    ImGui::TableNextRow();
    ImGui::TableSetColumnIndex(1);
    apply(ImGui::ArrowButton("DisplaceDown", ImGuiDir_Down), "Displace Down", pattern_ops::displaceDown);
    ui_probe::capture("DisplaceDown");
    ImGui::EndTable();
}

void PatternTransforms::drawClear()
{
    apply(ImGui::Button("Clear"), "Clear", pattern_ops::clearPixels);
    ui_probe::capture("Clear");
}
