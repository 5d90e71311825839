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

constexpr int modal = file_chooser::flagModal;
constexpr int modalAskOverwrite = file_chooser::flagModal | file_chooser::flagConfirmOverwrite;

// "Project/Open": the probe of a menu row, made once.
const char* probeName(const CommandRow& row)
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> made(commandTable().size() + 1);
        const char* menus[] = {"", "Project/", "Tools/", "Edit/"};
        for (const CommandRow& each : commandTable())
            made[size_t(each.id)] = std::string(menus[size_t(each.menu)]) + each.label;
        return made;
    }();
    return names[size_t(row.id)].c_str();
}

// Why the last load or save failed, with the file's path, and the storage
// call's result after "ErrorNum: ".
std::string storageError(const storage::Result& fileResult, int result)
{
    return storage::message(fileResult) + "\nErrorNum: " + std::to_string(result);
}

// What a repaired load changed, with where the file as it was is kept; empty
// without a repair.
std::string repairReport(const storage::Result& result, const std::string& path)
{
    if (result.repairs.empty())
        return {};
    std::string text = "Loaded with repairs: " + path;
    if (!result.repairBackup.empty())
        text += "\nThe file as it was is kept in " + result.repairBackup;
    else
        text += "\nThe file is left as it was: only the project holds the changes";
    text += "\nChanged:";
    for (const std::string& change : result.repairs)
        text += "\n  " + change;
    return text;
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

// The Project rows of the table, each with its probe "Project/<label>".
void MainMenuBar::drawProjectMenu()
{
    const bool menuOpen = ImGui::BeginMenu("Project");
    ui_probe::capture("Project");
    if (!menuOpen)
        return;
    for (const CommandRow& row : commandTable()) {
        if (row.menu != MenuName::Project)
            continue;
        if (row.separatorBefore)
            ImGui::Separator();
        const char* shortcut = shortcutText(row.id);
        if (ImGui::MenuItem(row.label, *shortcut != '\0' ? shortcut : nullptr))
            run(row.id);
        ui_probe::capture(probeName(row));
    }
    ImGui::EndMenu();
}

// One item per tool window, its title as label; the first ones carry their key.
void MainMenuBar::drawToolsMenu()
{
    const bool menuOpen = ImGui::BeginMenu("Tools");
    ui_probe::capture("Tools");
    if (!menuOpen)
        return;
    for (size_t i = 0; i < tools.size(); ++i) {
        ToolBase& tool = *tools[i];
        ImGui::PushID(int(i));
        if (ImGui::MenuItem(tool.title().c_str(), shortcutText(toolCommand(i)), tool.isOpen()))
            openTool(i);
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
    const CommandRow& undoRow = commandRow(CommandId::Undo);
    if (ImGui::MenuItem(label(undoLabel, undoRow.label, document.undoName()), shortcutText(undoRow.id), false,
                        document.canUndo()))
        run(undoRow.id);
    ui_probe::capture(probeName(undoRow));
    const CommandRow& redoRow = commandRow(CommandId::Redo);
    if (ImGui::MenuItem(label(redoLabel, redoRow.label, document.redoName()), shortcutText(redoRow.id), false,
                        document.canRedo()))
        run(redoRow.id);
    ui_probe::capture(probeName(redoRow));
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
            // The scale in use is ticked. A choice is only requested here, because the font atlas
            // must not be rebuilt in the middle of a frame.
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

bool MainMenuBar::unsaved() const { return document.unsaved(); }

std::string MainMenuBar::projectFileName() const { return document.project().fileName; }

void MainMenuBar::ask(const std::string& question, bool offerSave)
{
    if (offerSave)
        raiseSaveQuestion(question);
    else
        raiseAttention(question);
}

void MainMenuBar::quit() { quitRequested = true; }

void MainMenuBar::undo() { document.undo(); }

void MainMenuBar::redo() { document.redo(); }

void MainMenuBar::openTool(size_t index)
{
    if (index < tools.size())
        openOrFocus(*tools[index]);
}

void MainMenuBar::openExport()
{
    if (exportTool != nullptr)
        openOrFocus(*exportTool);
}

void MainMenuBar::openPalettes()
{
    if (palettes != nullptr)
        openOrFocus(*palettes);
}

// markSaved comes after the init calls so that a change they make to the document does not leave
// it marked as unsaved.
void MainMenuBar::reinitTools()
{
    for (ToolBase* tool : tools)
        tool->init();
    document.markSaved();
}

// New, Open and Quit ask only when there is something to lose (the table's Ask::WhenUnsaved).
void MainMenuBar::newProject()
{
    document.newProject();
    reinitTools();
}

bool MainMenuBar::openChooser(const ChooserSetup& setup, const std::string& startPath)
{
    return file_chooser::open(setup.key, setup.title, setup.filter, startPath, 1,
                              setup.askOverwrite ? modalAskOverwrite : modal);
}

bool MainMenuBar::saveProjectTo(const std::string& path) { return reportSave(document.save(path), path); }

void MainMenuBar::savePartTo(const std::string& path, PartKind kind) { reportSave(document.savePart(path, kind), path); }

// A partial load that took the file but could not write its backup has still
// replaced the part; the message says which of the two happened. A file that
// loads only with a repair offers "Load and repair", as a project does.
void MainMenuBar::loadPartFrom(const std::string& path, PartKind kind, storage::Repair repair)
{
    const int n = document.loadPart(path, kind, repair);
    const storage::Result& result = document.lastFileResult();
    const std::string repairs = repairReport(result, path);
    if (n != 0 && result.fault == storage::Fault::NeedsRepair)
        raiseError(storageError(result, n)
                       + "\nLoad and repair brings it into range and lists every change; the file is left as it was.",
                   loadAndRepairLabel, [this, path, kind] { loadPartFrom(path, kind, storage::Repair::Apply); });
    else if (n != 0)
        raiseError(storageError(result, n) + (repairs.empty() ? "" : "\n" + repairs));
    else if (!repairs.empty())
        raiseDone(repairs);
}

// Every save, of the project or of a part, through the chooser or not, ends
// the same way.
bool MainMenuBar::reportSave(int result, const std::string& path)
{
    if (result != 0)
        raiseError(storageError(document.lastFileResult(), result));
    else
        raiseDone(path + "  Saved!");
    return result == 0;
}

void MainMenuBar::handleChooserResult()
{
    if (!chooserOpen)
        return;
    const DisplayContext& display = *DisplayContext::instance();
    const ImVec2 minSize(float(2 * display.width / 5), float(2 * display.height / 5));
    const ImVec2 maxSize(float(display.width / 2), float(display.height / 2));
    if (!file_chooser::display(commandRow(chooserKind).chooser.key, ImGuiWindowFlags_NoCollapse, minSize, maxSize))
        return;
    if (file_chooser::isOk())
        chosen(file_chooser::filePathName());
    file_chooser::close();
    chooserClosed();
}

void MainMenuBar::importImage(const std::string& path)
{
    std::string error;
    if (startImageImport && !startImageImport(path, error))
        raiseError("Can't import picture: " + path + "\n" + error);
}

void MainMenuBar::openProjectFile(const std::string& path) { loadProject(path, storage::Repair::Refuse); }

// A project that loads only with a repair offers "Load and repair"; a
// repaired load lists what it changed.
void MainMenuBar::loadProject(const std::string& path, storage::Repair repair)
{
    // A load whose backup cannot be written has still replaced the
    // project: the tools must then follow it as after any other load.
    const nlohmann::json* before = document.project().jsonMirror.get();
    const int n = document.load(path, repair);
    const storage::Result& result = document.lastFileResult();
    const std::string repairs = repairReport(result, path);
    if (n != 0 && result.fault == storage::Fault::NeedsRepair)
        raiseError(storageError(result, n)
                       + "\nLoad and repair brings it into range, lists every change and keeps the file as it was.",
                   loadAndRepairLabel, [this, path] { loadProject(path, storage::Repair::Apply); });
    else if (n != 0)
        raiseError(storageError(result, n) + (repairs.empty() ? "" : "\n" + repairs));
    else if (!repairs.empty())
        raiseDone(repairs);
    if (n == 0 || document.project().jsonMirror.get() != before)
        reinitTools();
}

void MainMenuBar::handleConfirmation()
{
    if (!confirmPending || !attentionAnswered())
        return;
    forgetAnswer();
    answer(attentionSaveChosen() ? Answer::Save : attentionAccepted() ? Answer::GoOn : Answer::Cancel);
}
