// The main menu bar, drawn from the table of commands, and what the commands
// do to the document and the tool windows.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/core/commands.h"
#include "app/tool_base.h"
#include "document/document.h"

class MainMenuBar : private CommandHost, public ToolBase, public CommandFlow {
public:
    explicit MainMenuBar(Document& document) : CommandFlow(static_cast<CommandHost&>(*this)), document(document) {}
    void drawWindows() override;
    void drawModalWindows() override;

    // The rows of the table by name (CommandFlow::run).
    void quitCommand() { run(CommandId::Quit); }
    void newProjectCommand() { run(CommandId::NewProject); }
    void loadProjectCommand() { run(CommandId::OpenProject); }
    void saveProjectCommand() { run(CommandId::SaveProject); }
    void saveProjectAsCommand() { run(CommandId::SaveProjectAs); }
    void savePatternsCommand() { run(CommandId::SavePatterns); }
    void saveGfxCommand() { run(CommandId::SaveGfx); }
    void importImageCommand() { run(CommandId::ImportImage); }
    void handleConfirmation();
    void handleChooserResult();
    // Loads `path` as a project picked in the "Load Project" chooser is
    // loaded (also `korvane PROJECT`): a failure raises "Error".
    void openProjectFile(const std::string& path);
    // The second button of "Error" for a project that loads only with a repair.
    static constexpr const char* loadAndRepairLabel = "Load and repair";

    std::vector<ToolBase*> tools;  // F1, F2, ... in this order
    ToolBase* palettes = nullptr;  // opened by CommandId::OpenPalettes
    ToolBase* exportTool = nullptr;  // opened by CommandId::OpenExport
    // Opens the import of the chosen picture; false with the reason when the
    // file cannot be read. Set by whoever builds the tools.
    std::function<bool(const std::string& path, std::string& error)> startImageImport;
    // Menus of other layers (the MSX menu), drawn after View. Set by whoever builds the tools.
    std::function<void()> extraMenus;
    // Set by Quit (answered, when the project has changes); the frame loop then ends.
    bool quitRequested = false;

private:
    // CommandHost
    bool unsaved() const override;
    std::string projectFileName() const override;
    void ask(const std::string& question, bool offerSave) override;
    bool openChooser(const ChooserSetup& setup, const std::string& startPath) override;
    void newProject() override;
    void openProject(const std::string& path) override { openProjectFile(path); }
    bool saveProject(const std::string& path) override { return saveProjectTo(path); }
    void savePart(const std::string& path, PartKind kind) override { savePartTo(path, kind); }
    void loadPart(const std::string& path, PartKind kind) override { loadPartFrom(path, kind, storage::Repair::Refuse); }
    void importImage(const std::string& path) override;
    void quit() override;
    void undo() override;
    void redo() override;
    void openTool(size_t index) override;
    void openExport() override;
    void openPalettes() override;

    void reinitTools();
    void loadProject(const std::string& path, storage::Repair repair);
    void drawProjectMenu();
    void drawToolsMenu();
    void drawEditMenu();
    void drawViewMenu();
    void drawProjectLine();
    bool saveProjectTo(const std::string& path);
    bool reportSave(int result, const std::string& path);
    void savePartTo(const std::string& path, PartKind kind);
    void loadPartFrom(const std::string& path, PartKind kind, storage::Repair repair);

    Document& document;
    std::string undoLabel;  // the menu's item texts, kept so an open menu does not allocate
    std::string redoLabel;
    // The project line's texts as drawn, kept to reuse their storage.
    std::string shownTitle, shownFileName;
};
