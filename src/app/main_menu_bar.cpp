#include "app/main_menu_bar.h"

#include <imgui.h>

void MainMenuBar::draw()
{
    ToolBase::draw();
    if (!open || !ImGui::BeginMainMenuBar())
        return;
    drawProjectMenu();
    drawToolsMenu();
    drawProjectLine();
    ImGui::EndMainMenuBar();
    handleConfirmation();
    handleChooserResult();
}

void MainMenuBar::drawProjectMenu()
{
    if (!ImGui::BeginMenu("Project"))
        return;
    if (ImGui::MenuItem("New"))
        newProjectCommand();
    if (ImGui::MenuItem("Open", "Ctrl+O"))
        loadProjectCommand();
    ImGui::Separator();
    if (ImGui::MenuItem("Save", "Ctrl+S"))
        saveProjectCommand();
    ImGui::Separator();
    if (ImGui::MenuItem("Quit", "Alt+F4"))
        quitCommand();
    ImGui::EndMenu();
}

void MainMenuBar::drawToolsMenu()
{
    if (!ImGui::BeginMenu("Tools"))
        return;
    for (size_t i = 0; i < tools.size(); ++i) {
        ToolBase& tool = *tools[i];
        char shortcut[8] = "";
        if (i < 11)
            snprintf(shortcut, sizeof shortcut, "F%d", int(i) + 1);
        ImGui::PushID(int(i));
        if (ImGui::MenuItem(tool.title.c_str(), shortcut, tool.open))
            openOrFocus(tool);
        ImGui::PopID();
    }
    ImGui::EndMenu();
}

void MainMenuBar::drawProjectLine()
{
    static const std::string titleKey = "title";
    Project* project = Project::instance();
    const std::string_view title = project->docStringView(titleKey);
    // The texts go in as arguments, so they show verbatim.
    ImGui::PushStyleVar(ImGuiStyleVar_Alpha, 0.4f);
    ImGui::Text("Project [%.*s] (%s)", int(title.size()), title.data(), project->fileName.c_str());
    ImGui::PopStyleVar();
    if (project->unsaved) {
        ImGui::SameLine();
        ImGui::TextColored(ImVec4(1, 0, 0, 1), "* UNSAVED");
    }
}

void MainMenuBar::requestConfirmation(const std::string& text, ConfirmAction action)
{
    raiseAttention(text);
    confirmPending = true;
    confirmAction = action;
}

void MainMenuBar::quitCommand()
{
    Project* project = Project::instance();
    if (project->unsaved)
        requestConfirmation(quitConfirmationText, ConfirmAction::Quit);
    else
        project->quitRequested = true;
}

void MainMenuBar::reinitTools()
{
    for (ToolBase* tool : tools)
        tool->init();
    Project::instance()->unsaved = false;
}

void MainMenuBar::newProjectCommand()
{
    Project* project = Project::instance();
    if (!project->fileName.empty() || project->unsaved) {
        requestConfirmation("Current data will be destroyed!", ConfirmAction::NewProject);
        return;
    }
    project->newProject();
    reinitTools();
}

void MainMenuBar::loadProjectCommand() {}
void MainMenuBar::saveProjectCommand() {}
void MainMenuBar::savePatternsCommand() {}
void MainMenuBar::saveGfxCommand() {}
void MainMenuBar::handleChooserResult() {}

void MainMenuBar::handleConfirmation()
{
    if (!confirmPending || !attentionAnswered)
        return;
    attentionAnswered = false;
    if (!attentionAccepted)
        return;
    carryOut(confirmAction);
    confirmPending = false;
}

void MainMenuBar::carryOut(ConfirmAction action)
{
    switch (action) {
    case ConfirmAction::NewProject:
        Project::instance()->newProject();
        reinitTools();
        break;
    case ConfirmAction::Quit:
        Project::instance()->quitRequested = true;
        break;
    default:
        break;
    }
}
