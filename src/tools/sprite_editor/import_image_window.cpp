/*
 * Draws the modal in which a picture is turned into sprites. Both begin() overloads hand the
 * picture to the session, which holds it together with the choices. Each frame drawContent() lets
 * the controls change those choices first, and then asks the session for the result, the plan and
 * the preview lines, so what is shown follows the choices of the same frame. The project is
 * changed only by session.commit(), when Import is clicked and the plan is possible; Cancel ends
 * the session instead.
 */
#include "tools/sprite_editor/import_image_window.h"

#include <algorithm>
#include <cstdio>

#include <imgui.h>

#include "base/display_text.h"
#include "app/core/ui_scale.h"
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
    // Index 0 counts as no palette, so with three entries only 1 and 2 get a label. The list in
    // drawPaletteChoice() starts at 1 for the same reason.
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
        // The index is the id, so two palettes with the same label would still be separate items.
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
    // Edited as a copy, because switching goes through session.chooseSheet() and not straight into
    // the choices. The reference above shows the outcome at once, so the frame fields follow in
    // the same frame.
    bool sheet = choices.sheet;
    if (ImGui::Checkbox("Sprite sheet", &sheet))
        session.chooseSheet(sheet);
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
    // The fields accept any typed number, so it is brought into range before the rest of the
    // window uses it: 0 or -5 becomes 1.
    choices.frameWidth = std::clamp(choices.frameWidth, 1, spriteGeometry.spaceSide);
    choices.frameHeight = std::clamp(choices.frameHeight, 1, spriteGeometry.spaceSide);
    ImGui::Checkbox("Make animation", &choices.makeAnimation);
    ui_probe::capture("Import Image/Make animation");
    // Only a note: the box stays ticked and usable when the project is already full of animations.
    if (choices.makeAnimation && project().animations.size() >= size_t(maxAnimations)) {
        ImGui::SameLine();
        ImGui::TextDisabled("(the project has %d animations, the most it can hold)", maxAnimations);
    }
}

void ImportImageWindow::drawColourChoices()
{
    ImportChoices& choices = session.choices;
    ImGui::SetNextItemWidth(ui_scale::px(140));
    ImGui::SliderInt("Tolerance##ImportTolerance", &choices.tolerance, 0, 64);
    ui_probe::capture("Import Image/Tolerance");
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("How far each channel may be from a colour as the chip shows it (8 unless changed)");
    // Both options need a new palette, and Dither needs Reduce colours as well: the inner disabled
    // block adds to the outer one. A greyed box keeps its tick for when it is enabled again.
    ImGui::BeginDisabled(!choices.newPalette);
    ImGui::SameLine();
    ImGui::Checkbox("Reduce colours", &choices.reduce);
    ui_probe::capture("Import Image/Reduce colours");
    if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
        ImGui::SetTooltip("With a new palette: any number of colours brought to the 15 that keep the picture closest");
    ImGui::SameLine();
    ImGui::BeginDisabled(!choices.reduce);
    ImGui::Checkbox("Dither", &choices.dither);
    ui_probe::capture("Import Image/Dither");
    ImGui::EndDisabled();
    ImGui::EndDisabled();
}

void ImportImageWindow::drawBackgroundChoices()
{
    ImportChoices& choices = session.choices;
    ImGui::Checkbox("Top-left colour is background", &choices.transparentTopLeft);
    ui_probe::capture("Import Image/Top-left background");
    ImGui::SameLine();
    ImGui::Checkbox("Keep (255, 0, 255) as a colour", &choices.keepMagenta);
    ui_probe::capture("Import Image/Keep magenta");
    ImGui::TextDisabled("Click the picture to make a colour background (again to undo it).");
    // The clicked entry is only remembered here and erased after the loop, as erasing inside it
    // would shift the entries still to be drawn.
    int removed = -1;
    for (size_t i = 0; i < choices.backgroundColours.size(); ++i) {
        const picture_import::Rgb& rgb = choices.backgroundColours[i];
        // All the buttons share the label "##background", so the index has to tell them apart.
        ImGui::PushID(int(i));
        if (i > 0)
            ImGui::SameLine();
        const ImVec4 colour(rgb[0] / 255.0f, rgb[1] / 255.0f, rgb[2] / 255.0f, 1.0f);
        if (ImGui::ColorButton("##background", colour, ImGuiColorEditFlags_NoTooltip,
                               ImVec2(ui_scale::px(18), ui_scale::px(18))))
            removed = int(i);
        ui_probe::capture("Import Image/Background colour", int(i));
        if (ImGui::IsItemHovered())
            ImGui::SetTooltip("(%d, %d, %d) is background; click to make it a colour again", rgb[0], rgb[1], rgb[2]);
        ImGui::PopID();
    }
    if (removed >= 0)
        choices.backgroundColours.erase(choices.backgroundColours.begin() + removed);
}

// A box per frame of the sheet, ticked when the frame is taken.
void ImportImageWindow::drawFrameGrid()
{
    const int frames = session.frameCount();
    // A single frame leaves nothing to choose between, so no grid is drawn.
    if (frames < 2)
        return;
    // As many boxes to a row as there are whole frames across the picture: 64 pixels in frames of
    // 16 give 4. A frame wider than the picture would give 0, which the division for the rows
    // below could not take, hence at least 1.
    const int columns = std::max(1, session.picture().width / std::max(1, session.choices.frameWidth));
    const float rowHeight = ImGui::GetFrameHeightWithSpacing();
    // Rounded up so a partly filled last row counts: 10 frames in 4 columns need (10 + 3) / 4 = 3
    // rows.
    const int rows = (frames + columns - 1) / columns;
    ImGui::TextUnformatted("Frames:");
    // Tall enough for four rows at most; further rows are reached by scrolling.
    ImGui::BeginChild("##ImportFrames", ImVec2(0, std::min(rows, 4) * rowHeight + ImGui::GetStyle().WindowPadding.y * 2),
                      true, ImGuiWindowFlags_HorizontalScrollbar);
    ImGuiListClipper clipper;
    // Only the rows in view are submitted, which relies on all of them having the height given
    // here.
    clipper.Begin(rows, rowHeight);
    while (clipper.Step()) {
        for (int row = clipper.DisplayStart; row < clipper.DisplayEnd; ++row) {
            for (int column = 0; column < columns; ++column) {
                // Frames are numbered from 1, along each row: with 4 columns, row 2 and column 1
                // give 10.
                const int number = row * columns + column + 1;
                if (number > frames)
                    break;
                if (column > 0)
                    ImGui::SameLine();
                // The box says taken while the session keeps skipped, so the value is turned round
                // on reading and again on writing.
                bool taken = !session.frameSkipped(number);
                char label[24];
                std::snprintf(label, sizeof label, "%d##frame", number);
                if (ImGui::Checkbox(label, &taken))
                    session.setFrameSkipped(number, !taken);
                ui_probe::capture("Import Image/Frame", number);
            }
        }
    }
    ImGui::EndChild();
}

void ImportImageWindow::drawPictures()
{
    const float side = ui_scale::px(float(spriteGeometry.spaceSide));
    const ImportResult& result = session.result(project());
    // A click on the source picture toggles the colour at that pixel as background, as the hint
    // above the colour buttons says; the result picture takes no clicks.
    if (const auto clicked = sourceView.draw("##ImportSource", session.picture(), {}, side, session.sourceVersion()))
        session.toggleBackgroundAt(clicked->x, clicked->y);
    ui_probe::capture("Import Image/Picture");
    ImGui::SameLine();
    resultView.draw("##ImportResult", result.picture, result.changed, side, session.resultVersion());
    ui_probe::capture("Import Image/Result");
    if (result.changedPixels > 0)
        ImGui::TextColored(ImVec4(1.0f, 0.45f, 0.45f, 1.0f), "%d pixels change colour (marked red)",
                           result.changedPixels);
    else
        ImGui::TextDisabled("Picture | what the V9938 shows");
}

// Each line is recorded, so tests can tell what was drawn by its width.
void ImportImageWindow::drawPreview()
{
    const picture_import::Plan& plan = session.plan(project());
    const std::vector<std::string>& lines = session.preview(project());
    for (size_t i = 0; i < lines.size(); ++i) {
        // The first line keeps the normal colour even when the plan fails; the lines after it are
        // then red. They go through "%s" so that a percent sign in them is not read as a format.
        if (plan.ok || i == 0)
            ImGui::TextUnformatted(lines[i].c_str());
        else
            ImGui::TextColored(ImVec4(1.0f, 0.45f, 0.45f, 1.0f), "%s", lines[i].c_str());
        ui_probe::capture("Import Image/line", int(i));
    }
}

bool ImportImageWindow::draw()
{
    // Cleared before the modal is drawn, and set only in drawContent(), so true is returned just
    // for the frame of the import.
    imported = false;
    drawModal();
    return imported;
}

const char* ImportImageWindow::popupName() const { return windowId; }

// Centred once, sized to its content, nothing kept in imgui.ini (the base's defaults).
void ImportImageWindow::drawContent()
{
    const Picture& picture = session.picture();
    ImGui::Text("%s: %d x %d pixels", session.name().c_str(), picture.width, picture.height);
    drawPaletteChoice();
    drawFrameChoice();
    ImGui::Checkbox("Approximate colours (nearest palette colour)", &session.choices.approximate);
    ui_probe::capture("Import Image/Approximate");
    drawColourChoices();
    drawBackgroundChoices();
    drawFrameGrid();
    ImGui::Separator();
    drawPictures();
    drawPreview();
    ImGui::Separator();

    // Asked after all the controls have been drawn, so a choice changed in this frame already
    // decides whether Import is enabled.
    const bool possible = session.plan(project()).ok;
    ImGui::BeginDisabled(!possible);
    const bool importClicked = ImGui::Button("Import", ImVec2(ui_scale::px(100), 0));
    ImGui::EndDisabled();
    ui_probe::capture("Import Image/Import");
    ImGui::SameLine();
    const bool cancelClicked = ImGui::Button("Cancel", ImVec2(ui_scale::px(100), 0));
    ui_probe::capture("Import Image/Cancel");
    if (importClicked && possible) {
        // A commit that returns false leaves the window and its choices open. The frames it took
        // go to lastFrames for the caller.
        imported = session.commit(document, state, &lastFrames);
        if (imported)
            closeModal();
    } else if (cancelClicked) {
        // The session is ended as well as the popup, because wantsToShow() and showing() ask the
        // session.
        session.cancel();
        closeModal();
    }
}
