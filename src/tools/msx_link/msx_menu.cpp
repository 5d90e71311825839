/*
 * Draws the MSX menu and turns its items into calls on the openMSX link, using the document and
 * the editor's current selection. The connect, run and capture calls return a refusal text, where
 * empty means success, and a refusal is shown as an error. Apart from the menu, update() reports
 * what the link has said and, in live mode, hands it the current Sprite GFX.
 */
#include "tools/msx_link/msx_menu.h"

#include <imgui.h>

#include "app/ui_probe.h"

void MsxMenu::update()
{
    // Polled even when live mode is off or nothing is connected, so the link's messages still
    // reach the user. Several lines become one error, joined by newlines.
    const std::vector<std::string> said = link.poll();
    if (!said.empty()) {
        std::string text;
        for (const std::string& line : said)
            text += (text.empty() ? "" : "\n") + line;
        messages.raiseError(text);
    }
    // An open step is an edit still in progress, so the link gets the project only once the step
    // has closed.
    if (link.live && link.connected() && !document.stepOpen())
        link.editFinished(document.project(), state.currentGfx);
}

void MsxMenu::connectCommand(const std::string& choice)
{
    if (const std::string refused = link.connect(choice); !refused.empty())
        messages.raiseError(refused);
}

void MsxMenu::runCommand()
{
    const Project& project = document.project();
    if (state.currentGfx < 0 || size_t(state.currentGfx) >= project.spritesGFX.size()) {
        messages.raiseError("No Sprite GFX to run: add one first");
        return;
    }
    if (!EditorState::hasPaintablePalette(project)) {
        messages.raiseError("No Palette to show it in: create one in the PALETTES window");
        return;
    }
    // A negative index turns huge in the cast, so it fails the bound like one past the end: with 3
    // palettes, both -1 and 5 fall back to palette 1.
    const size_t palette = size_t(state.currentPalette) < project.palettes.size() ? size_t(state.currentPalette) : 1;
    if (const std::string refused =
            link.runRom(project.spritesGFX[size_t(state.currentGfx)], project.patterns, project.palettes[palette], {},
                        geometryOf(project));
        !refused.empty())
        messages.raiseError(refused);
}

void MsxMenu::disconnectCommand() { link.disconnect(); }

void MsxMenu::pushPaletteCommand()
{
    const Project& project = document.project();
    // Palette 0 is refused too, so a project holding only that one has nothing to push.
    if (size_t(state.currentPalette) >= project.palettes.size() || state.currentPalette < 1) {
        messages.raiseError("No Palette to push");
        return;
    }
    link.pushPalette(project.palettes[size_t(state.currentPalette)]);
}

void MsxMenu::captureCommand()
{
    std::string note;
    if (const std::string refused = link.capture(document, note); !refused.empty()) {
        messages.raiseError(refused);
        return;
    }
    // Selects the last Sprite GFX in the list, and layer 0 because the old layer index belonged to
    // another sprite.
    state.currentGfx = int(document.project().spritesGFX.size()) - 1;
    state.currentLayer = 0;
    messages.raiseDone("Captured " + note);
}

void MsxMenu::drawConnectMenu()
{
    const bool open = ImGui::BeginMenu("Connect to openMSX");
    ui_probe::capture("MSX/Connect to openMSX");
    if (!open)
        return;
    // Searched only as the submenu opens; later frames draw the kept list and reason.
    if (ImGui::IsWindowAppearing())
        candidates = link.candidates(&candidatesWhy);
    for (size_t i = 0; i < candidates.size(); ++i) {
        const std::string label = "openMSX " + std::to_string(candidates[i].pid);
        if (ImGui::MenuItem(label.c_str()))
            connectCommand(candidates[i].path);
        ui_probe::capture("MSX/Connect to openMSX/openMSX", int(i));
    }
    if (candidates.empty())
        ImGui::TextDisabled("%s", candidatesWhy.empty() ? "No openMSX is running" : candidatesWhy.c_str());
    ImGui::EndMenu();
}

void MsxMenu::drawMenu()
{
    const bool open = ImGui::BeginMenu("MSX");
    ui_probe::capture("MSX");
    if (!open)
        return;
    statusText = link.status();
    ImGui::TextDisabled("%s", statusText.c_str());
    ui_probe::capture("MSX/Status");
    ImGui::Separator();
    drawConnectMenu();
    if (ImGui::MenuItem("Run on MSX2"))
        runCommand();
    ui_probe::capture("MSX/Run on MSX2");
    if (ImGui::MenuItem("Disconnect", nullptr, false, link.connected()))
        disconnectCommand();
    ui_probe::capture("MSX/Disconnect");
    ImGui::Separator();
    // ImGui flips the flag through the pointer, so no command is needed; update() reads it.
    ImGui::MenuItem("Live", nullptr, &link.live);
    ui_probe::capture("MSX/Live");
    ImGui::MenuItem("Push Sprite GFX", nullptr, &link.pushGfx);
    ui_probe::capture("MSX/Push Sprite GFX");
    if (ImGui::MenuItem("Push Palette", nullptr, false, link.connected()))
        pushPaletteCommand();
    ui_probe::capture("MSX/Push Palette");
    if (ImGui::MenuItem("Capture Sprites", nullptr, false, link.connected()))
        captureCommand();
    ui_probe::capture("MSX/Capture Sprites");
    ImGui::EndMenu();
}
