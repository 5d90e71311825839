#include "tools/sprite_editor/import_image_window.h"

#include <algorithm>

#include <imgui.h>

#include "base/display_text.h"
#include "app/ui_probe.h"
#include "project/animation.h"

namespace {

constexpr const char* windowId = "Import Image##ImportImageWindow";

}  // namespace

bool ImportImageWindow::begin(const std::string& path, std::string& error)
{
    return session.start(path, state.currentPalette, error);
}

void ImportImageWindow::begin(Picture picture, std::string name)
{
    session.start(std::move(picture), std::move(name), state.currentPalette);
}

std::string ImportImageWindow::paletteLabel(int index) const
{
    const std::vector<Palette>& palettes = project().palettes;
    if (index < 1 || size_t(index) >= palettes.size())
        return "(no palette)";
    return std::to_string(index) + " " + controlsAsSpaces(palettes[size_t(index)].name);
}

void ImportImageWindow::drawPaletteChoice()
{
    ImportChoices& choices = session.choices;
    const std::string current = choices.newPalette ? std::string("New palette") : paletteLabel(choices.palette);
    ImGui::SetNextItemWidth(220);
    const bool open = ImGui::BeginCombo("Palette##ImportPalette", current.c_str());
    ui_probe::capture("Import Image/Palette");
    if (!open)
        return;
    const int count = int(project().palettes.size());
    for (int index = 1; index < count; ++index) {
        ImGui::PushID(index);
        if (ImGui::Selectable(paletteLabel(index).c_str(), !choices.newPalette && choices.palette == index)) {
            choices.palette = index;
            choices.newPalette = false;
        }
        ui_probe::capture("Import Image/Palette item", index);
        ImGui::PopID();
    }
    if (ImGui::Selectable("New palette", choices.newPalette))
        choices.newPalette = true;
    ui_probe::capture("Import Image/New palette");
    ImGui::EndCombo();
}

void ImportImageWindow::drawFrameChoice()
{
    ImportChoices& choices = session.choices;
    ImGui::Checkbox("Sprite sheet", &choices.sheet);
    ui_probe::capture("Import Image/Sprite sheet");
    if (!choices.sheet)
        return;
    ImGui::SameLine();
    ImGui::TextUnformatted("frames of");
    ImGui::SameLine();
    ImGui::SetNextItemWidth(90);
    ImGui::InputInt("x##ImportFrameWidth", &choices.frameWidth);
    ui_probe::capture("Import Image/Frame width");
    ImGui::SameLine();
    ImGui::SetNextItemWidth(90);
    ImGui::InputInt("pixels##ImportFrameHeight", &choices.frameHeight);
    ui_probe::capture("Import Image/Frame height");
    choices.frameWidth = std::clamp(choices.frameWidth, 1, spriteGeometry.spaceSide);
    choices.frameHeight = std::clamp(choices.frameHeight, 1, spriteGeometry.spaceSide);
    ImGui::Checkbox("Make animation", &choices.makeAnimation);
    ui_probe::capture("Import Image/Make animation");
    if (choices.makeAnimation && project().animations.size() >= size_t(maxAnimations)) {
        ImGui::SameLine();
        ImGui::TextDisabled("(the project has %d animations, the most it can hold)", maxAnimations);
    }
}

// Each line is recorded, so tests can tell what was drawn by its width.
void ImportImageWindow::drawPreview()
{
    const picture_import::Plan& plan = session.plan(project());
    const std::vector<std::string>& lines = session.preview(project());
    for (size_t i = 0; i < lines.size(); ++i) {
        if (plan.ok || i == 0)
            ImGui::TextUnformatted(lines[i].c_str());
        else
            ImGui::TextColored(ImVec4(1.0f, 0.45f, 0.45f, 1.0f), "%s", lines[i].c_str());
        ui_probe::capture("Import Image/line", int(i));
    }
}

bool ImportImageWindow::draw()
{
    if (!session.active())
        return false;
    if (!ImGui::IsPopupOpen(windowId))
        ImGui::OpenPopup(windowId);
    const ImGuiIO& io = ImGui::GetIO();
    ImGui::SetNextWindowPos(ImVec2(io.DisplaySize.x * 0.5f, io.DisplaySize.y * 0.5f), ImGuiCond_Appearing,
                            ImVec2(0.5f, 0.5f));
    if (!ImGui::BeginPopupModal(windowId, nullptr,
                                ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings))
        return false;
    const Picture& picture = session.picture();
    ImGui::Text("%s: %d x %d pixels", session.name().c_str(), picture.width, picture.height);
    drawPaletteChoice();
    drawFrameChoice();
    ImGui::Checkbox("Approximate colours (nearest palette colour)", &session.choices.approximate);
    ui_probe::capture("Import Image/Approximate");
    ImGui::Separator();
    drawPreview();
    ImGui::Separator();

    bool imported = false;
    const bool possible = session.plan(project()).ok;
    ImGui::BeginDisabled(!possible);
    const bool importClicked = ImGui::Button("Import", ImVec2(100, 0));
    ImGui::EndDisabled();
    ui_probe::capture("Import Image/Import");
    ImGui::SameLine();
    const bool cancelClicked = ImGui::Button("Cancel", ImVec2(100, 0));
    ui_probe::capture("Import Image/Cancel");
    if (importClicked && possible) {
        imported = session.commit(document, state, &lastFrames);
        if (imported)
            ImGui::CloseCurrentPopup();
    } else if (cancelClicked) {
        session.cancel();
        ImGui::CloseCurrentPopup();
    }
    ImGui::EndPopup();
    return imported;
}
