#include "tools/palettes/tool_palettes.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include <imgui.h>

#include "base/display_text.h"
#include "app/ui_probe.h"
#include "msx/preset_palettes.h"
#include "tools/palettes/palette_editor.h"

namespace {
constexpr int paletteNameLength = 11;
}

ToolPalettes::ToolPalettes(Document& document) : document(document) {}

void ToolPalettes::init()
{
    setTitle("Palettes");
    setWindowFlags(ImGuiWindowFlags_NoResize | ImGuiWindowFlags_AlwaysAutoResize);
    setHue(0.2f);
    // 515 x 460 at its largest, right of the Sprite Editor.
    setFirstPosition(ImVec2(890, 60));
    deleteIndex = 1;
    // A question asked about the palettes of the project just replaced must not
    // delete a palette of the new one.
    deletePending = false;
    editedRow = -1;
    nameDraft = NameDraft{};  // nor may a name typed for it rename one of the new
}

void ToolPalettes::drawPaletteEntry(int index)
{
    const Palette& palette = document.project().palettes[size_t(index)];
    ImGui::PushID(index);
    ImGui::BeginGroup();
    ImGui::Text("ID:%02i   ", index);
    ImGui::SameLine();
    ImGui::TextUnformatted("Name:");
    ImGui::SameLine();

    drawNameField(index, palette.name);

    ColourEdit edit;
    {
        PaletteRowProbe probe("Palettes/Row", index);
        paletteRow(palette.entries, &edit);
    }
    // `palette` may have moved: the edit below replaces the list.
    applyColourEdit(index, edit);
    ImGui::EndGroup();
    if (edit.index >= 0 || ImGui::IsItemActive() || nameDraft.holds(index))
        editedRow = index;
    ImGui::SameLine();

    ImGui::BeginGroup();
    pushButtonHue(0.0f);
    if (ImGui::Button("DELETE")) {
        raiseAttention("Are you sure to DELETE " + document.project().palettes[size_t(index)].name +
                       " Palette from Project ?");
        deleteIndex = index;
        deletePending = true;
    }
    ui_probe::capture("Palettes/DELETE", index);
    ImGui::PopStyleColor(3);
    ImGui::EndGroup();
    ImGui::PopID();
    ImGui::Dummy(ImVec2(20, 20));
}

// The field edits a draft, which the name takes when the field is left;
// while it is active a tooltip shows how much of the field is used, and a
// stored name longer than the field shows whole on hover.
void ToolPalettes::drawNameField(int index, const std::string& stored)
{
    // The extra byte is for the terminator, so the field takes 11 characters.
    char nameBuffer[paletteNameLength + 1] = {};
    // A stored name of 15 characters cannot fit here, and begin takes the buffer's text as its
    // draft. The stored name still stays whole, because finish gives back a change only after an
    // edit or Enter.
    controlsAsSpaces(nameDraft.holds(index) ? nameDraft.text() : stored, nameBuffer, sizeof nameBuffer);
    ImGui::SetNextItemWidth(90);
    const bool edited = ImGui::InputText("##Name", nameBuffer, sizeof nameBuffer, ImGuiInputTextFlags_CharsUppercase);
    ui_probe::capture("Palettes/Name", index);
    // begin has to run before edit, which ignores text from a field that does not own the draft. A
    // change returned here belongs to the field that was open before, not to this one.
    if (ImGui::IsItemActivated())
        applyName(nameDraft.begin(index, nameBuffer));
    if (edited)
        nameDraft.edit(index, nameBuffer);
    if (ImGui::IsItemActive()) {
        ImGui::SetTooltip("%d of %d characters at most", int(std::strlen(nameBuffer)), paletteNameLength);
    } else if (ImGui::IsItemHovered() && stored.size() > size_t(paletteNameLength)) {
        controlsAsSpaces(stored, shownName);
        ImGui::SetTooltip("%s\n(the field holds %d characters)", shownName.c_str(), paletteNameLength);
    }
    // Tab or a click elsewhere sets neither flag, so the draft then counts only if it was edited.
    if (ImGui::IsItemDeactivated()) {
        const bool cancelled = ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape), false);
        const bool entered = ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Enter), false)
            || ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_KeyPadEnter), false);
        applyName(nameDraft.finish(index, cancelled, entered));
    }
}

void ToolPalettes::applyName(const std::optional<NameDraft::Change>& change)
{
    const std::vector<Palette>& palettes = document.project().palettes;
    // A negative owner becomes a huge size_t and fails the bounds test as well. An unchanged name
    // stops here, so leaving a field with the same text makes no edit.
    if (!change || size_t(change->owner) >= palettes.size()
        || palettes[size_t(change->owner)].name == change->name)
        return;
    document.editPalettes("Palette Name", change->owner,
                          [&](std::vector<Palette>& palettes) { palettes[size_t(change->owner)].name = change->name; });
}

// One slider drag of the colour editor is one step.
void ToolPalettes::applyColourEdit(int index, const ColourEdit& edit)
{
    // One frame can report several of these flags, so the order is begin, change, end: a press
    // that also moves the slider has its edit inside the step.
    if (edit.dragStarted)
        document.beginStep("Palette Colour");
    if (edit.changed)
        document.editPalettes("Palette Colour", index, [&](std::vector<Palette>& palettes) {
            std::vector<PaletteEntry>& entries = palettes[size_t(index)].entries;
            if (edit.index >= 0 && size_t(edit.index) < entries.size())
                entries[size_t(edit.index)] = edit.word;
        });
    if (edit.dragEnded)
        document.endStep();
}

void ToolPalettes::afterWindow()
{
    if (!takeAnswer(deletePending))
        return;
    const int index = deleteIndex;
    // erasePalette checks the index against the list as it is now, so one past the end by the time
    // of the answer erases nothing.
    document.editPalettes("Delete Palette", index,
                          [&](std::vector<Palette>& palettes) { erasePalette(palettes, index); });
}

void ToolPalettes::drawContent()
{
    ImGui::BeginChild("AllPalettes", ImVec2(500, 400), true);
    // Only the rows in view are drawn (every row is as tall as the first),
    // and the row being edited (a name typed, a colour's popup open) wherever it is.
    const int rows = int(document.project().palettes.size()) - 1;
    ImGuiListClipper clipper;
    clipper.Begin(std::max(rows, 0));
    if (editedRow >= 1 && editedRow <= rows)
        clipper.ForceDisplayRangeByIndices(editedRow - 1, editedRow);
    editedRow = -1;
    while (clipper.Step())
        for (int row = clipper.DisplayStart; row < clipper.DisplayEnd; ++row)
            if (row + 1 < int(document.project().palettes.size()))
                drawPaletteEntry(row + 1);
    ImGui::EndChild();

    if (ImGui::Button("Add Palette")) {
        const size_t count = document.project().palettes.size();
        document.editPalettes("Add Palette", int(count),
                              [&](std::vector<Palette>& palettes) { palettes.push_back(addedPalette(count)); });
    }
    ui_probe::capture("Add Palette");
}
