// The main menu bar and the project commands.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/tool_base.h"
#include "document/document.h"

enum class ChooserKind : int32_t {
    None = 0,
    OpenProject = 1,
    SaveProject = 2,
    SavePatterns = 3,
    LoadPatterns = 4,
    SaveGfx = 5,
    LoadGfx = 6,
    SaveProjectAs = 7,
    ImportImage = 8,
};

enum class ConfirmAction : int32_t {
    None = 0,
    NewProject = 1,
    LoadProject = 2,
    LoadPatterns = 3,
    LoadGfx = 4,
    Quit = 5,
};

inline constexpr const char* quitConfirmationText = "Unsaved data will be destroyed!\nAre you ready to close the application?";

class MainMenuBar : public ToolBase {
public:
    explicit MainMenuBar(Document& document) : document(document) {}
    void drawWindows() override;
    void drawModalWindows() override;

    void requestConfirmation(const std::string& text, ConfirmAction action);
    void quitCommand();
    void newProjectCommand();
    void loadProjectCommand();
    void saveProjectCommand();
    // The save chooser whatever the file name; the project then carries the chosen one.
    void saveProjectAsCommand();
    void savePatternsCommand();
    void saveGfxCommand();
    // "Import Image": a chooser for a .png, whose file goes to startImageImport.
    void importImageCommand();
    void handleConfirmation();
    void handleChooserResult();
    // Loads `path` as a project picked in the "Load Project" chooser is
    // loaded (also `korvane PROJECT`): a failure raises "Error".
    void openProjectFile(const std::string& path);

    std::vector<ToolBase*> tools;
    // Opens the import of the chosen picture; false with the reason when the
    // file cannot be read. Set by whoever builds the tools.
    std::function<bool(const std::string& path, std::string& error)> startImageImport;
    // Menus of other layers (the MSX menu), drawn after View. Set by whoever builds the tools.
    std::function<void()> extraMenus;
    bool chooserOpen = false;
    ChooserKind chooserKind = ChooserKind::None;
    bool confirmPending = false;
    ConfirmAction confirmAction = ConfirmAction::None;

private:
    void reinitTools();
    void drawProjectMenu();
    void drawToolsMenu();
    void drawEditMenu();
    void drawViewMenu();
    void drawProjectLine();
    void carryOut(ConfirmAction action);
    void openChooser(ChooserKind kind);
    void actOnChosenPath(const std::string& path);
    void saveProjectTo(const std::string& path);
    void reportSave(int result, const std::string& path);
    void savePartTo(const std::string& path, PartKind kind);
    void loadPartFrom(const std::string& path, PartKind kind);

    Document& document;
    std::string undoLabel;  // the menu's item texts, kept so an open menu does not allocate
    std::string redoLabel;
    // The project line's texts as drawn, kept to reuse their storage.
    std::string shownTitle, shownFileName;
};
