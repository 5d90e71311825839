/*
 * Draws the column in which a Sprite GFX is chosen, renamed, added, deleted and given layers.
 * draw() reads the project's list and sends changes to it through the document; the selection
 * itself lives in the shared editor state, which the arrows and a successful add update. Deletion
 * is spread over frames: the button asks a question and sets `deletePending`, and finishDeletion()
 * carries it out once the answer is there. The layer table and the layer moves are drawn below,
 * only while a Sprite GFX is selected.
 */
#include "tools/sprite_editor/sprite_gfx_panel.h"

#include <algorithm>

#include <imgui.h>

#include "app/tool_base.h"
#include "app/ui_probe.h"
#include "msx/layer_edits.h"
#include "tools/sprite_editor/layer_moves.h"
#include "tools/sprite_editor/layer_table.h"
#include "tools/sprite_editor/preview_panel.h"
#include "app/core/ui_scale.h"

SpriteGfxList::SpriteGfxList(Document& document, EditorState& state, ToolBase& asker, LayerTable& layers,
                             LayerMoves& moves, PreviewPanel& preview)
    : EditorPanel(document, state), asker(asker), layers(layers), moves(moves), preview(preview)
{
}

// One active edit of the name, however many keys it takes, is one step.
void SpriteGfxList::drawNameField()
{
    ImGui::SetNextItemWidth(180);
    const SpriteGfx* gfx = gfxAt(project().spritesGFX, state.currentGfx);
    if (gfx == nullptr) {
        // An array and not a literal, because InputText takes a writable buffer even for a
        // read-only field.
        char none[] = "NO Sprite GFX";
        ImGui::InputText("##SpriteGFXName", none, sizeof none, ImGuiInputTextFlags_ReadOnly);
        return;
    }
    // A fresh copy with room for the longest name and its terminator; InputText cannot write past
    // that size.
    char name[gfxNameLength + 1];
    gfxNameField(gfx->name, name);
    const bool edited = ImGui::InputText("##SpriteGFXName", name, sizeof name);
    // The step is opened before the edit and closed after it, so a change made in the frame the
    // field becomes active or inactive still falls inside. Both tests refer to the last item, so
    // nothing may be drawn between the field and them.
    if (ImGui::IsItemActivated())
        document.beginStep("Rename Sprite GFX");
    if (edited)
        document.editGfx("Rename Sprite GFX", state.currentGfx, state.currentLayer,
                         [&](SpriteGfx& g) { g.name = name; });
    if (ImGui::IsItemDeactivated())
        document.endStep();
}

void SpriteGfxList::drawSelection()
{
    const std::vector<SpriteGfx>& list = project().spritesGFX;
    // Grouped so that draw() can measure the arrows and the name as one item.
    ImGui::BeginGroup();
    // A move to the left takes effect before the name field is drawn, while the right arrow,
    // handled after it, shows its new name in the next frame.
    if (ImGui::ArrowButton("##leftSpriteGFX", ImGuiDir_Left))
        browseSpriteGfx(list, -1, state.currentGfx, state.currentLayer, state.currentPattern);
    ui_probe::capture("##leftSpriteGFX");
    ImGui::SameLine();
    drawNameField();
    ui_probe::capture("##SpriteGFXName");
    ImGui::SameLine();
    if (ImGui::ArrowButton("##rightSpriteGFX", ImGuiDir_Right))
        browseSpriteGfx(list, 1, state.currentGfx, state.currentLayer, state.currentPattern);
    ui_probe::capture("##rightSpriteGFX");
    ImGui::EndGroup();
}

void SpriteGfxList::draw()
{
    const std::vector<SpriteGfx>& list = project().spritesGFX;
    ImGui::TextUnformatted("Sprite GFX");
    if (!list.empty()) {
        ImGui::SameLine();
        // The index counts from 0 and the label from 1: index 2 of 12 reads "[03/12]".
        ImGui::Text("[%02d/%02d]", state.currentGfx + 1, int(list.size()));
    }

    drawSelection();
    // Must directly follow drawSelection(), whose group is then the last item. The width lines up
    // the buttons and the list below.
    const ImVec2 group = ImGui::GetItemRectSize();

    pushButtonHue(0.0f);
    // With an empty list the button is still drawn, but pressing it asks nothing.
    if (ImGui::Button("DELETE", ImVec2(ui_scale::px(80), ui_scale::px(20))) && !list.empty()) {
        asker.raiseAttention("Are you sure to DELETE this Sprite GFX?");
        deletePending = true;
    }
    ImGui::PopStyleColor(3);
    ui_probe::capture("Sprite Editor/DELETE");

    // Right-aligned with the selection group, never over "DELETE".
    const ImGuiStyle& style = ImGui::GetStyle();
    // At scale 1 with a spacing of 8, a group 260 wide puts the button at 140. One 190 wide would
    // give 70, inside "DELETE", so 88 is used.
    ImGui::SameLine(std::max(group.x - ui_scale::px(120), ui_scale::px(80) + style.ItemSpacing.x));
    if (ImGui::Button("ADD SPRITE GFX", ImVec2(ui_scale::px(120), ui_scale::px(20)))) {
        // The size before the edit is the index the new entry is selected by.
        const int added = int(list.size());
        const int32_t pattern = state.currentPattern;
        // The selection moves only if the document accepted the edit, so a refused one leaves it
        // in place.
        if (document.editGfxList("Add Sprite GFX", added,
                                 [&](std::vector<SpriteGfx>& all) { addSpriteGfx(all, pattern); })) {
            state.currentLayer = 0;
            state.currentGfx = added;
        }
    }
    ui_probe::capture("ADD SPRITE GFX");
    // Under "ADD SPRITE GFX", in line with it: the column keeps its width.
    const float addLeft = ImGui::GetItemRectMin().x;
    // Only X is changed; Y stays where the layout put the next row.
    ImGui::SetCursorScreenPos(ImVec2(addLeft, ImGui::GetCursorScreenPos().y));
    // Only sets the flag; nothing is imported here.
    if (ImGui::Button("IMPORT IMAGE", ImVec2(ui_scale::px(120), ui_scale::px(20))))
        importRequested = true;
    ui_probe::capture("IMPORT IMAGE");

    // The arrows or "ADD SPRITE GFX" may have moved to another Sprite GFX.
    if (gfxAt(list, state.currentGfx) != nullptr) {
        // `list` refers to the project's own vector, so an entry added above is already counted in
        // this check and lookup.
        const int gfx = state.currentGfx;
        const int32_t pattern = state.currentPattern;
        // The number of layers before the edit, which is the index after the last one: with 3
        // layers it is 3.
        const int layer = int(list[size_t(gfx)].layers.size());
        if (ImGui::Button("Add Pattern", group))
            document.editGfx("Add Layer", gfx, layer, [&](SpriteGfx& g) { addLayer(g, pattern); });
        ui_probe::capture("Add Pattern");
    } else {
        ImGui::Dummy(ImVec2(ui_scale::px(20), ui_scale::px(19)));
    }

    // As wide as the layer table's columns at the scale in use.
    ImGui::BeginChild("DefinedPatternList", ImVec2(std::max(group.x, layers.fitWidth()), ui_scale::px(200)), false);
    // Tested inside the child, so BeginChild and EndChild stay paired when there is nothing to
    // list.
    if (gfxAt(list, state.currentGfx) != nullptr)
        layers.draw();
    ImGui::EndChild();
    if (gfxAt(list, state.currentGfx) != nullptr)
        moves.draw();
}

void SpriteGfxList::finishDeletion()
{
    if (!asker.takeAnswer(deletePending))
        return;
    // Copied because deleteSpriteGfx() is handed state.currentGfx itself, while the preview and
    // the animations below need the index that was deleted.
    const int gfx = state.currentGfx;
    // The animations lose the frames of the deleted Sprite GFX in the same step.
    ScopedStep step(document, "Delete Sprite GFX");
    const bool removed = document.editGfxList("Delete Sprite GFX", gfx, [&](std::vector<SpriteGfx>& all) {
        deleteSpriteGfx(all, state.currentGfx, state.currentLayer);
    });
    // If the list was not changed, the preview's offsets and the animations must stay as they are,
    // since their indices still hold.
    if (!removed)
        return;
    preview.forgetGfx(gfx);
    document.editAnimations("Delete Sprite GFX", -1,
                            [&](std::vector<Animation>& animations) { removeGfxFromAnimations(animations, gfx); });
}
