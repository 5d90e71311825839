// Column 3 (Sprite GFX selection, naming, adding, deleting, "Add Pattern"
// around the layer table and moves) and column 4 (the composed preview).
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/ui_probe.h"
#include "tools/sprite_editor/core/composition.h"
#include "tools/sprite_editor/core/layer_edits.h"
#include "tools/sprite_editor/tool_sprite_editor.h"

namespace {

const Palette noPalette{};

constexpr ImGuiInputTextFlags numberFieldFlags =
    ImGuiInputTextFlags_CharsUppercase | ImGuiInputTextFlags_EnterReturnsTrue;

// A preview offset field: three characters showing the offset's integer part.
// True when Enter was pressed; `typed` then holds the value read.
bool offsetField(const char* id, float offset, int& typed)
{
    char text[4];
    std::snprintf(text, sizeof text, "%d", int(offset));
    ImGui::SetNextItemWidth(28);
    const bool entered = ImGui::InputText(id, text, sizeof text, numberFieldFlags);
    ui_probe::capture(id);
    if (entered)
        typed = readLeadingInt(text);
    return entered;
}

}  // namespace

uint32_t ToolSpriteEditor::composePixel(const PixelStack& stack) const
{
    const bool paletteChosen = currentPalette >= 1 && size_t(currentPalette) < project->palettes.size();
    const Palette& palette = paletteChosen ? project->palettes[size_t(currentPalette)] : noPalette;
    return ::composePixel(stack, orDraw, palette);
}

void ToolSpriteEditor::centreOnLayer()
{
    if (const SpriteLayer* layer = layerAt(*spriteGfxList, currentGfx, currentLayer))
        ::centreOnLayer(*layer, previewZoom, previewOffsetX, previewOffsetY);
    else
        clampPreviewOffsets(previewZoom, previewOffsetX, previewOffsetY);
}

void ToolSpriteEditor::drawSpriteGfxColumn()
{
    std::vector<SpriteGfx>& list = *spriteGfxList;
    SpriteGfx* gfx = gfxAt(list, currentGfx);

    ImGui::TextUnformatted("Sprite GFX");
    if (!list.empty()) {
        ImGui::SameLine();
        ImGui::Text("[%02d/%02d]", currentGfx + 1, int(list.size()));
    }

    ImGui::BeginGroup();
    if (ImGui::ArrowButton("##leftSpriteGFX", ImGuiDir_Left))
        browseSpriteGfx(list, -1, currentGfx, currentLayer, currentPattern);
    ui_probe::capture("##leftSpriteGFX");
    gfx = gfxAt(list, currentGfx);
    ImGui::SameLine();
    ImGui::SetNextItemWidth(180);
    if (gfx == nullptr) {
        char none[] = "NO Sprite GFX";
        ImGui::InputText("##SpriteGFXName", none, sizeof none, ImGuiInputTextFlags_ReadOnly);
    } else {
        char name[gfxNameLength + 1];
        const size_t length = gfxNameFieldLength(gfx->name);
        std::memcpy(name, gfx->name.data(), length);
        name[length] = '\0';
        if (ImGui::InputText("##SpriteGFXName", name, sizeof name)) {
            gfx->name = name;
            changed = true;
        }
    }
    ui_probe::capture("##SpriteGFXName");
    ImGui::SameLine();
    if (ImGui::ArrowButton("##rightSpriteGFX", ImGuiDir_Right))
        browseSpriteGfx(list, 1, currentGfx, currentLayer, currentPattern);
    ui_probe::capture("##rightSpriteGFX");
    ImGui::EndGroup();
    const ImVec2 group = ImGui::GetItemRectSize();
    // The arrows may have moved to another Sprite GFX.
    gfx = gfxAt(list, currentGfx);

    pushButtonHue(0.0f);
    if (ImGui::Button("DELETE", ImVec2(80, 20)) && !list.empty()) {
        raiseAttention("Are you sure to DELETE this Sprite GFX?");
        deleteGfxPending = true;
    }
    ImGui::PopStyleColor(3);
    ui_probe::capture("Sprite Editor/DELETE");

    // Right-aligned with the selection group, never over "DELETE".
    const ImGuiStyle& style = ImGui::GetStyle();
    ImGui::SameLine(std::max(group.x - 120.0f, 80.0f + style.ItemSpacing.x));
    if (ImGui::Button("ADD SPRITE GFX", ImVec2(120, 20)) && addSpriteGfx(list, currentPattern)) {
        currentLayer = 0;
        changed = true;
        currentGfx = int32_t(list.size()) - 1;
        gfx = gfxAt(list, currentGfx);
    }
    ui_probe::capture("ADD SPRITE GFX");

    if (gfx != nullptr) {
        if (ImGui::Button("Add Pattern", group) && addLayer(*gfx, currentPattern))
            changed = true;
        ui_probe::capture("Add Pattern");
    } else {
        ImGui::Dummy(ImVec2(20, 19));
    }

    ImGui::BeginChild("DefinedPatternList", ImVec2(group.x, 200), false);
    if (gfx != nullptr)
        drawLayerTable();
    ImGui::EndChild();
    if (gfxAt(list, currentGfx) != nullptr)
        drawLayerMoves();
}

void ToolSpriteEditor::drawSpriteGfxPreview()
{
    ImGui::TextUnformatted("Sprite GFX Preview");
    if (!hasPaintablePalette() || spriteGfxList->empty()) {
        const char* message = spriteGfxList->empty() ? "No Sprite GFX created.\nAdd one SPRITE GFX to preview it"
                                                     : "No Palette to paint\nCreate one in PALETTES Window";
        ImGui::TextUnformatted(message);
        ui_probe::capture(message);
        ImGui::Dummy(ImVec2(256, 256));
        return;
    }

    ImGui::BeginChild("SpriteGFXPreview", ImVec2(256, 256), false);
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    renderPreview();
    const SpriteLayer* layer = layerAt(*spriteGfxList, currentGfx, currentLayer);
    if (showLayerCursor && layer != nullptr) {
        ImDrawList* draw = ImGui::GetWindowDrawList();
        const float z = float(std::max(previewZoom, 1));
        const float side = 16 * z;
        const ImVec2 p(origin.x + (float(layer->x) - previewOffsetX) * z,
                       origin.y + (float(layer->y) - previewOffsetY) * z);
        draw->AddRect(p, ImVec2(p.x + side, p.y + side), IM_COL32(0, 0, 255, 127));
        if (p.y + side - origin.y < 244) {
            char number[12];
            std::snprintf(number, sizeof number, "%02i", currentLayer);
            draw->AddText(ImVec2(p.x, p.y + side), ImGui::GetColorU32(ImGuiCol_Text), number);
        }
        if (layer->pattern == currentPattern && hoverX != -1 && hoverY != -1) {
            const ImVec2 q(p.x + float(hoverX) * z, p.y + float(hoverY) * z);
            draw->AddRectFilled(q, ImVec2(q.x + z, q.y + z), IM_COL32(63, 63, 63, 127));
            draw->AddRect(ImVec2(q.x - 1, q.y - 1), ImVec2(q.x + z + 1, q.y + z + 1), IM_COL32(255, 255, 255, 127));
        }
    }
    ImGui::EndChild();

    ImGui::Text("Current Zoom x%i", previewZoom);
    static constexpr struct {
        const char* label;
        int zoom;
    } zoomButtons[] = {{"x1", 1}, {"x2", 2}, {"x4", 4}, {"x8", 8}, {"x16", 16}};
    for (const auto& button : zoomButtons) {
        if (button.zoom != 1)
            ImGui::SameLine();
        if (ImGui::Button(button.label)) {
            previewZoom = button.zoom;
            if (button.zoom == 1) {
                previewOffsetX = previewOffsetY = 0;
            } else {
                centreOnLayer();
            }
        }
        ui_probe::capture(button.label);
    }

    ImGui::BeginGroup();
    ImGui::Checkbox("OR Draw", &orDraw);
    ui_probe::capture("OR Draw");
    ImGui::Checkbox("Layer & Cursor", &showLayerCursor);
    ui_probe::capture("Layer & Cursor");
    ImGui::TextUnformatted("Offset X:");
    ImGui::SameLine();
    int typed = 0;
    if (offsetField("##XOffsetPrev", previewOffsetX, typed)) {
        previewOffsetX = float(typed);
        clampPreviewOffsets(previewZoom, previewOffsetX, previewOffsetY);
        changed = true;
    }
    ImGui::SameLine();
    ImGui::TextUnformatted("Y:");
    ImGui::SameLine();
    if (offsetField("##YOffsetPrev", previewOffsetY, typed)) {
        previewOffsetY = float(typed);
        clampPreviewOffsets(previewZoom, previewOffsetX, previewOffsetY);
        changed = true;
    }
    ImGui::EndGroup();

    if (previewZoom > 1) {
        ImGui::SameLine();
        ImGui::BeginGroup();
        if (ImGui::BeginTable("MoveBG", 3)) {
            const float limit = float(maxLayerOffset);
            ImGui::TableNextRow();
            ImGui::TableSetColumnIndex(1);
            if (ImGui::ArrowButton("UP", ImGuiDir_Up) && previewOffsetY > 0)
                previewOffsetY -= 1;
            ui_probe::capture("MoveBG/UP");
            ImGui::TableNextRow();
            ImGui::TableSetColumnIndex(0);
            if (ImGui::ArrowButton("Left", ImGuiDir_Left) && previewOffsetX > 0)
                previewOffsetX -= 1;
            ui_probe::capture("MoveBG/Left");
            const ImVec2 arrow = ImGui::GetItemRectSize();
            ImGui::TableSetColumnIndex(1);
            if (ImGui::Button("C", arrow))
                centreOnLayer();
            ui_probe::capture("MoveBG/C");
            ImGui::TableSetColumnIndex(2);
            if (ImGui::ArrowButton("Right", ImGuiDir_Right) && previewOffsetX < limit)
                previewOffsetX += 1;
            ui_probe::capture("MoveBG/Right");
            ImGui::TableNextRow();
            ImGui::TableSetColumnIndex(1);
            if (ImGui::ArrowButton("Down", ImGuiDir_Down) && previewOffsetY < limit)
                previewOffsetY += 1;
            ui_probe::capture("MoveBG/Down");
            ImGui::EndTable();
        }
        ImGui::EndGroup();
    }

    float background[4] = {
        float(previewBackground & 0xFF) / 255.0f,
        float((previewBackground >> 8) & 0xFF) / 255.0f,
        float((previewBackground >> 16) & 0xFF) / 255.0f,
        float((previewBackground >> 24) & 0xFF) / 255.0f,
    };
    constexpr ImGuiColorEditFlags backgroundFlags =
        ImGuiColorEditFlags_NoInputs | ImGuiColorEditFlags_NoSidePreview | ImGuiColorEditFlags_DisplayRGB;
    if (ImGui::ColorEdit4("Background Color", background, backgroundFlags)) {
        uint32_t packed = 0;
        for (int i = 0; i < 4; ++i) {
            const float channel = std::clamp(background[i], 0.0f, 1.0f);
            packed |= uint32_t(channel * 255.0f + 0.5f) << (8 * i);
        }
        previewBackground = packed;
    }
    ui_probe::capture("Background Color");
}

void ToolSpriteEditor::renderPreview()
{
    ImDrawList* draw = ImGui::GetWindowDrawList();
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    draw->AddRectFilled(origin, ImVec2(origin.x + 256, origin.y + 256), previewBackground);
    if (!spriteGfxList->empty()) {
        if (const SpriteGfx* gfx = gfxAt(*spriteGfxList, currentGfx))
            composeStacks(*gfx, *patterns, pixelStacks, filledStacks);
        else
            clearStacks(pixelStacks, filledStacks);
        const float z = float(std::max(previewZoom, 1));
        // Every filled cell is drawn; the child window clips what lies off view.
        for (const int32_t cell : filledStacks) {
            const float left = origin.x + (float(cell / spriteSpaceSize) - previewOffsetX) * z;
            const float top = origin.y + (float(cell % spriteSpaceSize) - previewOffsetY) * z;
            draw->AddRectFilled(ImVec2(left, top), ImVec2(left + z, top + z), composePixel(pixelStacks[size_t(cell)]));
        }
    }
    ImGui::SetCursorScreenPos(ImVec2(origin.x, origin.y + 256));
}

void ToolSpriteEditor::finishGfxDeletion()
{
    if (!deleteGfxPending || !attentionAnswered)
        return;
    attentionAnswered = false;
    deleteGfxPending = false;
    if (attentionAccepted && deleteSpriteGfx(*spriteGfxList, currentGfx, currentLayer))
        changed = true;
}
