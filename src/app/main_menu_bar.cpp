#include "app/main_menu_bar.h"

#include <cstdio>
#include <iterator>

#include <imgui.h>

#include "base/display_text.h"
#include "app/core/ui_scale.h"
#include "app/display_context.h"
#include "app/file_chooser.h"
#include "app/ui_probe.h"
#include "project/storage_result.h"

namespace {

struct ChooserSetup {
    const char* key;
    const char* title;
    const char* filter;
    int flags;
};

constexpr int modal = file_chooser::flagModal;
constexpr int modalAskOverwrite = file_chooser::flagModal | file_chooser::flagConfirmOverwrite;

// Indexed by ChooserKind.
constexpr ChooserSetup chooserSetups[] = {
    {"", "", "", 0},
    {"OpenProject", "Load Project", ".vedrak", modal},
    {"SaveProject", "Save Project", ".vedrak", modalAskOverwrite},
    {"SaveSpritePatterns", "Save Sprite Patterns ONLY", ".sprpat", modalAskOverwrite},
    {"LoadSpritePatterns", "Load Sprites Patterns ONLY", ".sprpat", modal},
    {"SaveSpriteGFX", "Save Sprites GFX ONLY", ".sprgfx", modalAskOverwrite},
    {"LoadSpriteGFX", "Load Sprites GFX ONLY", ".sprgfx", modal},
    {"SaveProjectAs", "Save Project As", ".vedrak", modalAskOverwrite},
    {"ImportImage", "Open PNG Image", ".png", modal},
};

const ChooserSetup& setupOf(ChooserKind kind)
{
    const int index = int(kind);
    return chooserSetups[index > 0 && index < int(std::size(chooserSetups)) ? index : 0];
}

// Why the last load or save failed, with the file's path, and the storage
// call's result after "ErrorNum: ".
std::string storageError(const Project& project, int result)
{
    return storage::message(project.lastFileResult) + "\nErrorNum: " + std::to_string(result);
}

}  // namespace

void MainMenuBar::drawWindows()
{
    if (!isOpen() || !ImGui::BeginMainMenuBar())
        return;
    drawProjectMenu();
    drawToolsMenu();
    drawEditMenu();
    drawViewMenu();
    if (extraMenus)
        extraMenus();
    drawProjectLine();
    ImGui::EndMainMenuBar();
}

void MainMenuBar::drawModalWindows()
{
    if (!isOpen())
        return;
    handleConfirmation();
    handleChooserResult();
}

void MainMenuBar::drawProjectMenu()
{
    const bool menuOpen = ImGui::BeginMenu("Project");
    ui_probe::capture("Project");
    if (!menuOpen)
        return;
    if (ImGui::MenuItem("New"))
        newProjectCommand();
    ui_probe::capture("Project/New");
    if (ImGui::MenuItem("Open", "Ctrl+O"))
        loadProjectCommand();
    ui_probe::capture("Project/Open");
    ImGui::Separator();
    if (ImGui::MenuItem("Save", "Ctrl+S"))
        saveProjectCommand();
    ui_probe::capture("Project/Save");
    if (ImGui::MenuItem("Save Project As...", "Ctrl+Shift+S"))
        saveProjectAsCommand();
    ui_probe::capture("Project/Save Project As...");
    ImGui::Separator();
    if (ImGui::MenuItem("Import Image"))
        importImageCommand();
    ui_probe::capture("Project/Import Image");
    ImGui::Separator();
    if (ImGui::MenuItem("Quit", "Alt+F4"))
        quitCommand();
    ui_probe::capture("Project/Quit");
    ImGui::EndMenu();
}

void MainMenuBar::drawToolsMenu()
{
    const bool menuOpen = ImGui::BeginMenu("Tools");
    ui_probe::capture("Tools");
    if (!menuOpen)
        return;
    for (size_t i = 0; i < tools.size(); ++i) {
        ToolBase& tool = *tools[i];
        char shortcut[8] = "";
        if (i < 11)
            std::snprintf(shortcut, sizeof shortcut, "F%d", int(i) + 1);
        ImGui::PushID(int(i));
        if (ImGui::MenuItem(tool.title().c_str(), shortcut, tool.isOpen()))
            openOrFocus(tool);
        ui_probe::capture("Tools/item", int(i));
        ImGui::PopID();
    }
    ImGui::EndMenu();
}

// "Undo <step>" and "Redo <step>", greyed out when there is nothing to undo or redo.
void MainMenuBar::drawEditMenu()
{
    const bool menuOpen = ImGui::BeginMenu("Edit");
    ui_probe::capture("Edit");
    if (!menuOpen)
        return;
    auto label = [](std::string& text, const char* verb, std::string_view step) {
        text.assign(verb);
        if (!step.empty())
            text.append(" ").append(step);
        text.append("###").append(verb);
        return text.c_str();
    };
    if (ImGui::MenuItem(label(undoLabel, "Undo", document.undoName()), "Ctrl+Z", false, document.canUndo()))
        document.undo();
    ui_probe::capture("Edit/Undo");
    if (ImGui::MenuItem(label(redoLabel, "Redo", document.redoName()), "Ctrl+Y", false, document.canRedo()))
        document.redo();
    ui_probe::capture("Edit/Redo");
    ImGui::EndMenu();
}

// "UI Scale" and its choices; the new scale applies from the next frame.
void MainMenuBar::drawViewMenu()
{
    const bool menuOpen = ImGui::BeginMenu("View");
    ui_probe::capture("View");
    if (!menuOpen)
        return;
    const bool scaleOpen = ImGui::BeginMenu("UI Scale");
    ui_probe::capture("View/UI Scale");
    if (scaleOpen) {
        for (int percent : ui_scale::choices) {
            char label[8];
            std::snprintf(label, sizeof label, "%d%%", percent);
            if (ImGui::MenuItem(label, nullptr, percent == ui_scale::percent()))
                ui_scale::request(percent);
            ui_probe::capture("View/UI Scale/item", percent);
        }
        ImGui::EndMenu();
    }
    ImGui::EndMenu();
}

void MainMenuBar::drawProjectLine()
{
    static const std::string titleKey = "title";
    const Project* project = &document.project();
    controlsAsSpaces(project->docStringView(titleKey), shownTitle);
    controlsAsSpaces(project->fileName, shownFileName);
    // The texts go in as arguments, so they show verbatim.
    ImGui::PushStyleVar(ImGuiStyleVar_Alpha, 0.4f);
    ImGui::Text("Project [%s] (%s)", shownTitle.c_str(), shownFileName.c_str());
    ui_probe::capture("Project line");
    ImGui::PopStyleVar();
    if (project->unsaved) {
        ImGui::SameLine();
        ImGui::TextColored(ImVec4(1, 0, 0, 1), "* UNSAVED");
        ui_probe::capture("* UNSAVED");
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
    if (document.unsaved())
        requestConfirmation(quitConfirmationText, ConfirmAction::Quit);
    else
        document.requestQuit();
}

void MainMenuBar::reinitTools()
{
    for (ToolBase* tool : tools)
        tool->init();
    document.markSaved();
}

// New and Open ask only when there is something to lose, as closing does.
void MainMenuBar::newProjectCommand()
{
    if (document.unsaved()) {
        requestConfirmation("Current data will be destroyed!", ConfirmAction::NewProject);
        return;
    }
    document.newProject();
    reinitTools();
}

// A refused request (another chooser is showing) leaves the menu without a
// chooser, so it never waits for one that does not come.
void MainMenuBar::openChooser(ChooserKind kind)
{
    if (chooserOpen)
        return;
    const ChooserSetup& setup = setupOf(kind);
    // Save As starts beside the project's file, the others where the program runs.
    const std::string& fileName = document.project().fileName;
    const std::string start = kind == ChooserKind::SaveProjectAs && !fileName.empty() ? fileName : ".";
    if (!file_chooser::open(setup.key, setup.title, setup.filter, start, 1, setup.flags))
        return;
    chooserKind = kind;
    chooserOpen = true;
}

void MainMenuBar::loadProjectCommand()
{
    if (document.unsaved()) {
        requestConfirmation("Current data will be destroyed!", ConfirmAction::LoadProject);
        return;
    }
    openChooser(ChooserKind::OpenProject);
}

void MainMenuBar::saveProjectCommand()
{
    if (document.project().fileName.empty()) {
        openChooser(ChooserKind::SaveProject);
        return;
    }
    saveProjectTo(document.project().fileName);
}

void MainMenuBar::saveProjectAsCommand() { openChooser(ChooserKind::SaveProjectAs); }

void MainMenuBar::saveProjectTo(const std::string& path) { reportSave(document.save(path), path); }

void MainMenuBar::savePartTo(const std::string& path, PartKind kind) { reportSave(document.savePart(path, kind), path); }

// A partial load that took the file but could not write its backup has still
// replaced the part; the message says which of the two happened.
void MainMenuBar::loadPartFrom(const std::string& path, PartKind kind)
{
    const int result = document.loadPart(path, kind);
    if (result != 0)
        raiseError(storageError(document.project(), result));
}

// Every save, of the project or of a part, through the chooser or not, ends
// the same way.
void MainMenuBar::reportSave(int result, const std::string& path)
{
    if (result != 0)
        raiseError(storageError(document.project(), result));
    else
        raiseDone(path + "  Saved!");
}

void MainMenuBar::savePatternsCommand() { openChooser(ChooserKind::SavePatterns); }

void MainMenuBar::saveGfxCommand() { openChooser(ChooserKind::SaveGfx); }

void MainMenuBar::importImageCommand() { openChooser(ChooserKind::ImportImage); }

void MainMenuBar::handleChooserResult()
{
    if (!chooserOpen)
        return;
    const DisplayContext& display = *DisplayContext::instance();
    const ImVec2 minSize(float(2 * display.width / 5), float(2 * display.height / 5));
    const ImVec2 maxSize(float(display.width / 2), float(display.height / 2));
    if (!file_chooser::display(setupOf(chooserKind).key, ImGuiWindowFlags_NoCollapse, minSize, maxSize))
        return;
    if (file_chooser::isOk())
        actOnChosenPath(file_chooser::filePathName());
    file_chooser::close();
    chooserKind = ChooserKind::None;
    chooserOpen = false;
}

void MainMenuBar::actOnChosenPath(const std::string& path)
{
    switch (chooserKind) {
    case ChooserKind::OpenProject:
        openProjectFile(path);
        return;
    case ChooserKind::SaveProject:
    case ChooserKind::SaveProjectAs:
        saveProjectTo(path);
        return;
    case ChooserKind::SavePatterns:
        savePartTo(path, PartKind::Patterns);
        return;
    case ChooserKind::SaveGfx:
        savePartTo(path, PartKind::Gfx);
        return;
    case ChooserKind::LoadPatterns:
        loadPartFrom(path, PartKind::Patterns);
        return;
    case ChooserKind::LoadGfx:
        loadPartFrom(path, PartKind::Gfx);
        return;
    case ChooserKind::ImportImage: {
        std::string error;
        if (startImageImport && !startImageImport(path, error))
            raiseError("Can't import picture: " + path + "\n" + error);
        return;
    }
    case ChooserKind::None:
        return;
    }
}

void MainMenuBar::openProjectFile(const std::string& path)
{
    // A load whose backup cannot be written has still replaced the
    // project: the tools must then follow it as after any other load.
    const nlohmann::json* before = document.project().jsonMirror.get();
    const int n = document.load(path);
    if (n != 0)
        raiseError(storageError(document.project(), n));
    if (n == 0 || document.project().jsonMirror.get() != before)
        reinitTools();
}

void MainMenuBar::handleConfirmation()
{
    if (!confirmPending || !attentionAnswered())
        return;
    forgetAnswer();
    if (!attentionAccepted())
        return;
    carryOut(confirmAction);
    confirmPending = false;
}

void MainMenuBar::carryOut(ConfirmAction action)
{
    switch (action) {
    case ConfirmAction::NewProject:
        document.newProject();
        reinitTools();
        break;
    case ConfirmAction::LoadProject:
        openChooser(ChooserKind::OpenProject);
        break;
    case ConfirmAction::LoadPatterns:
        openChooser(ChooserKind::LoadPatterns);
        break;
    case ConfirmAction::LoadGfx:
        openChooser(ChooserKind::LoadGfx);
        break;
    case ConfirmAction::Quit:
        document.requestQuit();
        break;
    default:
        break;
    }
}
