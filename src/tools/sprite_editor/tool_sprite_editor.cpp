/*
 * Lays out the sprite editor window and keeps the selection its panels share in one EditorState.
 * init resets that state for a project, update brings it back in step with the document, and
 * drawWindows clamps it once more before the panels draw. The project buttons and the import
 * button do not act themselves: they request a command through pendingAction. Table widths
 * measured in one frame are used in the next.
 */
#include "tools/sprite_editor/tool_sprite_editor.h"

#include <algorithm>

#include <imgui.h>
#include <imgui_internal.h>

#include "app/ui_probe.h"
#include "app/core/ui_scale.h"

// Members are built in the order the class declares them, whatever the order here. The preview has
// to precede canvas and layerTable, canvas precede lineOrTable, and layerTable precede layerMoves
// and gfxList, because each is passed on to the later ones.
ToolSpriteEditor::ToolSpriteEditor(Document& document, openmsx_link::Link& emulator)
    : document(document), spriteGrid(loadGridTexture(GridKind::Sprite)),
      patternGrid(loadGridTexture(GridKind::Pattern)), preview(document, state, *this, emulator),
      canvas(document, state, preview, spriteGrid), lineOrTable(document, state, canvas), transforms(document, state),
      clipboard(document, state, patternGrid), bank(document, state, patternGrid), orColours(document, state),
      paletteSelector(document, state, pendingAction), layerTable(document, state, preview),
      layerMoves(document, state, layerTable), gfxList(document, state, *this, layerTable, layerMoves, preview),
      importWindow(document, state)
{
}

void ToolSpriteEditor::init()
{
    setTitle("Sprite Editor");
    setWindowFlags(ImGuiWindowFlags_NoResize | ImGuiWindowFlags_AlwaysAutoResize);
    setHue(0.4f);
    // About 815 x 730 at its largest: the first window from the left.
    setFirstPosition(ImVec2(60, 60));
    setOpen(true);
    const Project& project = document.project();
    state.currentGfx = 0;
    state.currentLayer = 0;
    // A mark or question about the project being replaced must not act on the new one.
    bank.exchangeSource = -1;
    gfxList.deletePending = false;
    importWindow.session.cancel();
    state.selection.drop();
    // Three cases: a project without a file name starts at pattern 0 with no hovered pixel, one
    // whose first Sprite GFX has layers starts at its first layer's pattern, and any other keeps
    // the pattern number selected before.
    if (project.fileName.empty()) {
        state.currentPattern = 0;
        state.hoverX = state.hoverY = -1;
    } else if (!project.spritesGFX.empty() && !project.spritesGFX.front().layers.empty()) {
        state.currentPattern =
            std::clamp(project.spritesGFX.front().layers.front().pattern, 0, geometryOf(project).patternsPerBank() - 1);
    }
    // Needed for the case that kept the old number: pattern 200 in a bank of 64 becomes 63.
    state.currentPattern = std::clamp(state.currentPattern, 0, geometryOf(project).patternsPerBank() - 1);
    state.clampPalette(project);
    state.paintColour = 0;
    preview.reset();
    state.refreshPaintColour(project);
    state.seeSpriteMode(project);
    // Taken over here so that the next update does not mistake moves made before this point for a
    // new undo or redo.
    seenHistoryMoves = document.historyMoves();
}

void ToolSpriteEditor::update()
{
    document.keepBankSize();
    const Project& project = document.project();
    // The counter differs only after a move through the history, so the selection jumps once and
    // the user can then select something else.
    if (seenHistoryMoves != document.historyMoves()) {
        seenHistoryMoves = document.historyMoves();
        state.follow(document.lastMoveFocus());
    }
    // Comes after follow, so that a focus outside the present project is also brought back into
    // range.
    state.clampSelection(project);
    state.followSpriteMode(project);
    if (EditorState::hasPaintablePalette(project)) {
        state.clampPalette(project);
        state.refreshPaintColour(project);
    }
}

void ToolSpriteEditor::drawWindows()
{
    // The project may have changed since update, and the panels are about to use these selections.
    if (isOpen()) {
        state.clampPalette(document.project());
        state.clampSelection(document.project());
    }
    // Called for a closed window too, since the import window can be in use while this one is
    // closed.
    ToolBase::drawWindows();
}

void ToolSpriteEditor::drawContent()
{
    constexpr ImGuiTableFlags bordersAll = ImGuiTableFlags_Borders;
    // As wide as its columns want, measured in the last frame: on a narrow
    // screen the window then scrolls sideways instead of squeezing them.
    if (ImGui::BeginTable("Sprite Editor Table", 4, bordersAll, ImVec2(fitWidth, 0))) {
        ImGui::TableNextRow();
        ImGui::TableNextColumn();
        drawDesignColumn();
        ImGui::TableNextColumn();
        lineOrTable.draw();
        ImGui::TableNextColumn();
        gfxList.draw();
        // The list only raises a flag; the request is made here, where pendingAction is known.
        // Clearing the flag afterwards makes one click one request.
        if (gfxList.importRequested)
            requestPendingAction(pendingAction, CommandId::ImportImage);
        gfxList.importRequested = false;
        ImGui::TableNextColumn();
        // The canvas was drawn in the first column, so the preview gets the tool and fill setting
        // chosen in this same frame.
        preview.paintTool = canvas.paintTool();
        preview.paintFilled = canvas.filledShapes;
        preview.draw();
        // Has to be read before EndTable, while this table is still the current one. It is 0 until
        // the first frame has been drawn.
        fitWidth = ImGui::GetCurrentTable()->ColumnsAutoFitWidth;
        ImGui::EndTable();
    }
    drawPatternEditorTable();
}

void ToolSpriteEditor::afterWindow() { gfxList.finishDeletion(); }

// 505 x 480 at its largest (wider with its "2 Colors" tab), under the Palettes.
const ImVec2 ToolSpriteEditor::orColoursFirstPosition(890, 530);

void ToolSpriteEditor::drawSideWindows()
{
    if (orColours.shows())
        drawWindow("OR Colors Table", &orColours.open, orColoursFirstPosition, [this] { orColours.draw(); });
}

void ToolSpriteEditor::drawModalWindows()
{
    // The import may come from the "Project" menu while this window is closed:
    // it opens to show what was made.
    if (importWindow.draw())
        setOpen(true);
}

void ToolSpriteEditor::drawDesignColumn()
{
    ImGui::TextUnformatted("Sprite Design");
    canvas.drawToolButtons();
    canvas.drawOpacitySlider();
    // Shown as X:00 Y:00 unless the canvas puts another position in it.
    ImVec2 hovered(0, 0);
    canvas.draw(hovered);
    ImGui::TextUnformatted("LEFT CONTROL KEY hides PATTERN");
    ImGui::Text("X:%02i  Y:%02i\n\nPattern %02i", int(hovered.x), int(hovered.y), state.currentPattern);
    ImGui::SameLine();
    ImGui::BeginGroup();
    lineOrTable.drawPaintColour();
    ImGui::SameLine();
    clipboard.draw();
    ImGui::EndGroup();

    ImGui::BeginGroup();
    transforms.drawFlipInvert();
    ImGui::EndGroup();
    ImGui::SameLine();
    ImGui::BeginGroup();
    transforms.drawDisplace();
    ImGui::EndGroup();
    ImGui::SameLine();
    ImGui::BeginGroup();
    transforms.drawClear();
    // Sprite mode 1 has no OR colours.
    if (EditorState::hasPaintablePalette(document.project()) && geometryOf(document.project()).spriteMode != 1) {
        if (ImGui::Button("Show OR\nColors Table"))
            orColours.open = !orColours.open;
        ui_probe::capture("Show OR\nColors Table");
    } else {
        // Closes the table rather than just hiding the button, so it does not reappear by itself
        // when OR colours become available again.
        orColours.open = false;
    }
    ImGui::EndGroup();
}

// What the bank's mouse buttons do.
const char* const ToolSpriteEditor::bankHint = "Left click: the layer\nuses the pattern\nRight click two:\nexchange them";

void ToolSpriteEditor::drawPatternEditorTable()
{
    // EndTable may only follow a BeginTable that returned true, hence the plain return.
    if (!ImGui::BeginTable("Pattern Editor Table", 2, 0, ImVec2(patternTableWidth, 0)))
        return;
    ImGui::TableNextRow();
    ImGui::TableNextColumn();
    ImGui::BeginGroup();
    paletteSelector.draw();
    ImGui::EndGroup();
    ImGui::SameLine();
    ImGui::TextUnformatted(bankHint);
    ui_probe::capture(bankHint);
    bank.draw();
    ImGui::TableNextColumn();
    drawProjectButtons();
    patternTableWidth = ImGui::GetCurrentTable()->ColumnsAutoFitWidth;
    ImGui::EndTable();
}

void ToolSpriteEditor::drawProjectButtons()
{
    // The wide size is two small buttons plus a gap of 4, before scaling.
    const ImVec2 small(ui_scale::px(100), ui_scale::px(20)), wide(ui_scale::px(204), ui_scale::px(20));
    auto button = [this](const char* label, ImVec2 size, CommandId action) {
        if (ImGui::Button(label, size))
            requestPendingAction(pendingAction, action);
        ui_probe::capture(label);
    };
    button("Save Project", small, CommandId::SaveProject);
    // The gap is what the two small buttons leave of the wide width, so the pair lines up with the
    // buttons below.
    ImGui::SameLine(0.0f, wide.x - 2 * small.x);
    button("Load Project", small, CommandId::OpenProject);
    button("Save Patterns", wide, CommandId::SavePatterns);
    button("Load Patterns", wide, CommandId::LoadPatterns);
    button("Save Sprites GFX", wide, CommandId::SaveGfx);
    button("Load Sprites GFX", wide, CommandId::LoadGfx);
    pushButtonHue(0.8f);
    button("EXPORT TO ASM", wide, CommandId::OpenExport);
    // The count has to equal the number of style colours pushButtonHue pushes.
    ImGui::PopStyleColor(3);
}
