// The layers of the current Sprite GFX, one row each: number, visibility,
// position, pattern and "DEL".
#include <cstdio>

#include <imgui_internal.h>

#include "app/ui_probe.h"
#include "tools/sprite_editor/core/layer_edits.h"
#include "tools/sprite_editor/tool_sprite_editor.h"

namespace {

// A number field of `chars` characters showing `value`; true on Enter, with the
// field's text left in `text`.
bool numberField(const char* id, int32_t value, float width, char* text, size_t size)
{
    std::snprintf(text, size, "%d", int(value));
    ImGui::SetNextItemWidth(width);
    return ImGui::InputText(id, text, size, ImGuiInputTextFlags_CharsUppercase | ImGuiInputTextFlags_EnterReturnsTrue);
}

}  // namespace

void ToolSpriteEditor::drawLayerTable()
{
    SpriteGfx* gfx = gfxAt(*spriteGfxList, currentGfx);
    if (gfx == nullptr)
        return;
    constexpr ImGuiTableFlags flags = ImGuiTableFlags_RowBg | ImGuiTableFlags_Borders | ImGuiTableFlags_NoBordersInBody |
                                      ImGuiTableFlags_SizingFixedFit | ImGuiTableFlags_ScrollY;
    if (!ImGui::BeginTable("dataTable", 6, flags, ImVec2(0, 0)))
        return;
    ImGui::TableSetupColumn("    ");
    ImGui::TableSetupColumn("View");
    ImGui::TableSetupColumn(" X  ");
    ImGui::TableSetupColumn(" Y  ");
    ImGui::TableSetupColumn("Patt");
    ImGui::TableSetupColumn("##Delete");
    ImGui::TableSetupScrollFreeze(0, 1);
    ImGui::TableHeadersRow();

    for (int i = 0; i < int(gfx->layers.size()); ++i) {
        ImGui::PushID(i);
        ImGui::TableNextRow();
        ImGui::TableNextColumn();
        SpriteLayer& layer = gfx->layers[size_t(i)];

        const ImVec2 p = ImGui::GetCursorScreenPos();
        if (ImGui::Selectable("##item", false,
                              ImGuiSelectableFlags_SpanAllColumns | ImGuiSelectableFlags_AllowItemOverlap,
                              ImVec2(0, 20))) {
            currentLayer = i;
            if (layer.pattern >= 0 && layer.pattern < patternCount)
                currentPattern = layer.pattern;
            centreOnLayer();
        }
        ui_probe::capture("Layer/Row", i);
        if (i == currentLayer) {
            // Over the whole row, not only the first cell: clip to the table's
            // scrolling body instead of the column.
            const ImGuiTable* table = ImGui::GetCurrentTable();
            ImDrawList* draw = ImGui::GetWindowDrawList();
            draw->PushClipRect(table->Bg2ClipRectForDrawCmd.Min, table->Bg2ClipRectForDrawCmd.Max, false);
            draw->AddRectFilled(p, ImVec2(p.x + 212, p.y + 20), layerHighlightColour);
            draw->PopClipRect();
        }
        ImGui::SameLine();
        ImGui::Text("%02i", i);
        ui_probe::capture("Layer/Number", i);

        ImGui::TableNextColumn();
        // Visibility is not kept in files, so it is no change to the project.
        ImGui::Checkbox("##View", &layer.visible);
        ui_probe::capture("Layer/View", i);

        char text[4];
        ImGui::TableNextColumn();
        if (numberField("##XLayer", layer.x, 28, text, 4) && setLayerX(layer, text))
            changed = true;
        ui_probe::capture("Layer/X", i);
        ImGui::TableNextColumn();
        if (numberField("##YLayer", layer.y, 28, text, 4) && setLayerY(layer, text))
            changed = true;
        ui_probe::capture("Layer/Y", i);
        ImGui::TableNextColumn();
        if (numberField("##PatternLayer", layer.pattern, 20, text, 3) && setLayerPattern(layer, text))
            changed = true;
        ui_probe::capture("Layer/Patt", i);

        ImGui::TableNextColumn();
        if (i > 0) {
            pushButtonHue(0.0f);
            const bool clicked = ImGui::Button("DEL");
            ImGui::PopStyleColor(3);
            ui_probe::capture("Layer/DEL", i);
            // `layer` is not used past this point: the list shrinks.
            if (clicked && deleteLayer(*gfx, i, currentLayer))
                changed = true;
        }
        ImGui::PopID();
    }
    ImGui::EndTable();
}
