// The pattern canvas: a 16 x 16 grid of 15-pixel cells where the current
// pattern is painted with the left button and erased with the right one.
#include <algorithm>

#include "app/keys.h"
#include "app/ui_probe.h"
#include "tools/sprite_editor/core/composition.h"
#include "tools/sprite_editor/core/pattern_ops.h"
#include "tools/sprite_editor/tool_sprite_editor.h"

namespace {

constexpr float cellSize = 15.0f;
constexpr float pixelSize = 14.0f;  // leaves a 1-pixel gap right and below
constexpr float canvasSize = 16 * cellSize;

ImVec2 cellOrigin(ImVec2 origin, int x, int y) { return ImVec2(origin.x + cellSize * x, origin.y + cellSize * y); }

}  // namespace

SpritePattern* ToolSpriteEditor::currentPatternRecord()
{
    if (patterns == nullptr || currentPattern < 0 || size_t(currentPattern) >= patterns->size())
        return nullptr;
    return &(*patterns)[size_t(currentPattern)];
}

SpriteLayer* ToolSpriteEditor::currentLayerRecord()
{
    if (spriteGfxList == nullptr || currentGfx < 0 || size_t(currentGfx) >= spriteGfxList->size())
        return nullptr;
    std::vector<SpriteLayer>& layers = (*spriteGfxList)[size_t(currentGfx)].layers;
    if (currentLayer < 0 || size_t(currentLayer) >= layers.size())
        return nullptr;
    return &layers[size_t(currentLayer)];
}

void ToolSpriteEditor::drawCanvasUnderlay(ImVec2 origin)
{
    const SpriteLayer* layer = currentLayerRecord();
    if (spriteGfxList->empty() || !hasPaintablePalette() || layer == nullptr)
        return;
    // The stacks are those of the last composed preview: the whole Sprite GFX
    // as the screen shows it around the current layer.
    ImDrawList* drawList = ImGui::GetWindowDrawList();
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const PixelStack* stack = layerPixelStack(pixelStacks, *layer, x, y);
            if (stack == nullptr || stack->empty())
                continue;
            const ImVec2 p = cellOrigin(origin, x, y);
            drawList->AddRectFilled(p, ImVec2(p.x + pixelSize, p.y + pixelSize), composePixel(*stack));
        }
}

void ToolSpriteEditor::drawCanvas(ImVec2& hovered)
{
    ImGui::BeginChild("Sprite Constructor", ImVec2(256, 256), true, 0);
    hoverX = hoverY = -1;
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    canvasOrigin = origin;
    ImDrawList* drawList = ImGui::GetWindowDrawList();

    const bool hasGridSize = spriteGridWidth > 0 && spriteGridHeight > 0;
    const ImVec2 gridSize{float(spriteGridWidth), float(spriteGridHeight)};
    if (hasGridSize)
        drawList->AddRectFilled(origin, ImVec2(origin.x + gridSize.x, origin.y + gridSize.y),
                                IM_COL32(255, 255, 255, 127));
    drawCanvasUnderlay(origin);
    if (hasGridSize && spriteGridTexture != 0)
        ImGui::Image(reinterpret_cast<ImTextureID>(uintptr_t(spriteGridTexture)), gridSize, ImVec2(0, 0),
                     ImVec2(1, 1), ImVec4(1, 1, 1, gridOpacity), ImVec4(0, 0, 0, 0));

    SpritePattern* pattern = currentPatternRecord();
    if (showPattern && pattern != nullptr)
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                if (pattern->pixel(x, y) == 1) {
                    const ImVec2 p = cellOrigin(origin, x, y);
                    drawList->AddRectFilled(p, ImVec2(p.x + pixelSize, p.y + pixelSize), pattern->lineRgba[size_t(y)]);
                }

    ImGui::SetCursorScreenPos(origin);
    ImGui::Dummy(ImVec2(canvasSize, canvasSize));
    ui_probe::capture("Sprite Constructor");
    if (!ImGui::IsItemHovered()) {
        showPattern = true;
        ImGui::EndChild();
        return;
    }

    if (ImGui::IsKeyDown(keys::LeftCtrl))
        showPattern = false;
    if (ImGui::IsKeyReleased(keys::LeftCtrl))
        showPattern = true;
    ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);

    const ImVec2 mouse = ImGui::GetIO().MousePos;
    hoverX = std::clamp(int((mouse.x - origin.x) / cellSize), 0, 15);
    hoverY = std::clamp(int((mouse.y - origin.y) / cellSize), 0, 15);
    hovered = ImVec2(float(hoverX), float(hoverY));

    if (pattern != nullptr) {
        const ImVec2 p = cellOrigin(origin, hoverX, hoverY);
        const ImVec2 q(p.x + cellSize, p.y + cellSize);
        drawList->AddRectFilled(p, q, drawOnlyPattern ? pattern->lineRgba[size_t(hoverY)] : paintColour);
        drawList->AddRect(ImVec2(p.x + 0.5f, p.y + 0.5f), ImVec2(q.x - 0.5f, q.y - 0.5f), IM_COL32(255, 0, 0, 255));

        // Both buttons held leave the cell clear: the set comes first.
        if (ImGui::IsMouseDown(ImGuiMouseButton_Left) && paintColour != 0) {
            pattern_ops::paintPixel(*pattern, hoverX, hoverY, !drawOnlyPattern, paintColourIndex, paintColour);
            changed = true;
        }
        if (ImGui::IsMouseDown(ImGuiMouseButton_Right)) {
            pattern_ops::clearPixel(*pattern, hoverX, hoverY);
            changed = true;
        }
    }
    ImGui::EndChild();
}
