/*
 * Draws the current Sprite GFX's layers as a scrolling table, one row per layer, with fields that
 * edit them. Clicking a row selects its layer, and with it the layer's pattern, and centres the
 * preview on it. Changes go through the document, so the rows read the project afresh instead of
 * keeping a list of their own. typingRow carries the row with an active field over to the next
 * frame, where draw() keeps it submitted even when scrolled out of view.
 */
#include "tools/sprite_editor/layer_table.h"

#include <imgui_internal.h>

#include "base/number_text.h"
#include "app/tool_base.h"
#include "app/ui_probe.h"
#include "msx/layer_edits.h"
#include "tools/sprite_editor/preview_panel.h"

namespace {

// A number field of `chars` characters showing `value`; true on Enter, with the
// field's text left in `text`.
bool numberField(const char* id, int32_t value, float width, char* text, size_t size)
{
    // The buffer is filled from the project every frame. ImGui keeps its own copy of the text
    // while a field is being edited, so typing is not lost, and leaving without Enter brings the
    // stored value back.
    numberText(int(value), text, size);
    ImGui::SetNextItemWidth(width);
    return ImGui::InputText(id, text, size, ImGuiInputTextFlags_CharsUppercase | ImGuiInputTextFlags_EnterReturnsTrue);
}

}  // namespace

LayerTable::LayerTable(Document& document, EditorState& state, PreviewPanel& preview)
    : EditorPanel(document, state), preview(preview)
{
}

void LayerTable::draw()
{
    const int gfx = state.currentGfx;
    if (gfxAt(project().spritesGFX, gfx) == nullptr)
        return;
    constexpr ImGuiTableFlags flags = ImGuiTableFlags_RowBg | ImGuiTableFlags_Borders | ImGuiTableFlags_NoBordersInBody |
                                      ImGuiTableFlags_SizingFixedFit | ImGuiTableFlags_ScrollY;
    // Sprite mode 1 layers have a colour of their own, in a column of their own.
    const bool colourColumn = geometryOf(project()).spriteMode == 1;
    if (!ImGui::BeginTable("dataTable", colourColumn ? 7 : 6, flags, ImVec2(0, 0)))
        return;
    ImGui::TableSetupColumn("    ");
    ImGui::TableSetupColumn("View");
    ImGui::TableSetupColumn(" X  ");
    ImGui::TableSetupColumn(" Y  ");
    ImGui::TableSetupColumn("Patt");
    if (colourColumn)
        ImGui::TableSetupColumn("Col");
    ImGui::TableSetupColumn("##Delete");
    // Keeps the header row in place while the layers scroll.
    ImGui::TableSetupScrollFreeze(0, 1);
    ImGui::TableHeadersRow();

    // Only the rows in view are drawn (all are as tall), and the current
    // layer's and the one being typed in wherever they are. The list can
    // shrink under the loop ("DEL"): its size is read every row.
    ImGuiListClipper clipper;
    clipper.Begin(int(project().spritesGFX[size_t(gfx)].layers.size()));
    // Must come before the first Step(). A field that is not submitted loses its focus, so the row
    // being typed in has to stay. The range check drops an index left over from a longer list.
    for (const int pinned : {state.currentLayer, typingRow})
        if (pinned >= 0 && pinned < clipper.ItemsCount)
            clipper.ForceDisplayRangeByIndices(pinned, pinned + 1);
    // Forgotten once used; drawRow() sets it again if a field is still active.
    typingRow = -1;
    while (clipper.Step())
        for (int i = clipper.DisplayStart; i < clipper.DisplayEnd; ++i) {
            const SpriteGfx* shown = gfxAt(project().spritesGFX, gfx);
            if (shown == nullptr || i >= int(shown->layers.size()))
                break;
            drawRow(gfx, i);
        }
    // The table can only be read before EndTable(). Room for the scrollbar is added to the width
    // the columns ask for.
    const ImGuiTable* table = ImGui::GetCurrentTable();
    columnsWidth = table->ColumnsAutoFitWidth + ImGui::GetStyle().ScrollbarSize;
    ImGui::EndTable();
}

void LayerTable::drawRow(int gfx, int i)
{
    ImGui::PushID(i);
    ImGui::TableNextRow();
    ImGui::TableNextColumn();
    // A copy, so the rest of the row shows the values it began with even if one of its own fields
    // edits the layer.
    const SpriteLayer layer = project().spritesGFX[size_t(gfx)].layers[size_t(i)];
    const SpriteGeometry geometry = geometryOf(project());

    // The row's own background, under every cell's fields and across all columns.
    if (i == state.currentLayer)
        ImGui::TableSetBgColor(ImGuiTableBgTarget_RowBg1, highlightColour);
    // The selectable covers the whole row, so overlap must be allowed for the fields and buttons
    // on top to get their clicks.
    if (ImGui::Selectable("##item", false, ImGuiSelectableFlags_SpanAllColumns | ImGuiSelectableFlags_AllowItemOverlap,
                          ImVec2(0, ImGui::GetFrameHeight()))) {
        state.currentLayer = i;
        // A layer whose pattern is outside the bank leaves the current pattern as it was.
        if (layer.pattern >= 0 && layer.pattern < geometry.patternsPerBank())
            state.currentPattern = layer.pattern;
        preview.centreOnLayer();
    }
    ui_probe::capture("Layer/Row", i);
    ImGui::SameLine();
    char number[8];
    numberText(i, number, sizeof number, 2);
    ImGui::TextUnformatted(number);
    ui_probe::capture("Layer/Number", i);

    ImGui::TableNextColumn();
    bool visible = layer.visible;
    if (ImGui::Checkbox("##View", &visible))
        document.setLayerVisible(gfx, i, visible);
    ui_probe::capture("Layer/View", i);

    using Setter = bool (*)(SpriteLayer&, const char*, const SpriteGeometry&);
    auto field = [&](const char* id, int32_t value, float width, size_t size, const char* step, Setter set) {
        // Room for three characters and the terminator, so no field may pass a size above 4; a
        // size of 3 allows two characters.
        char text[4];
        if (numberField(id, value, width, text, size))
            document.editGfx(step, gfx, i, [&](SpriteGfx& g) { set(g.layers[size_t(i)], text, geometry); });
        // Noted on every frame the field is active, not just on Enter, so the row stays pinned
        // throughout the typing.
        if (ImGui::IsItemActive())
            typingRow = i;
    };
    ImGui::TableNextColumn();
    field("##XLayer", layer.x, 28, 4, "Layer X", setLayerX);
    ui_probe::capture("Layer/X", i);
    ImGui::TableNextColumn();
    field("##YLayer", layer.y, 28, 4, "Layer Y", setLayerY);
    ui_probe::capture("Layer/Y", i);
    ImGui::TableNextColumn();
    // Up to 255 in an 8x8 bank: three digits.
    const bool threeDigits = geometry.patternsPerBank() > 100;
    field("##PatternLayer", layer.pattern, threeDigits ? 28 : 20, threeDigits ? 4 : 3, "Layer Pattern", setLayerPattern);
    ui_probe::capture("Layer/Patt", i);
    if (geometry.spriteMode == 1) {
        ImGui::TableNextColumn();
        field("##ColourLayer", layer.colour, 20, 3, "Layer Colour", setLayerColour);
        ui_probe::capture("Layer/Col", i);
    }

    ImGui::TableNextColumn();
    // The first layer has no button, so this table cannot empty a Sprite GFX.
    if (i > 0) {
        pushButtonHue(0.0f);
        const bool clicked = ImGui::Button("DEL");
        ImGui::PopStyleColor(3);
        ui_probe::capture("Layer/DEL", i);
        // Done last in the row, since afterwards index i may belong to the next layer or to none;
        // draw() checks the list again before the next row.
        if (clicked)
            document.editGfx("Delete Layer", gfx, i,
                             [&](SpriteGfx& g) { deleteLayer(g, i, state.currentLayer); });
    }
    ImGui::PopID();
}
