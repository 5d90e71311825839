// The "Export to ASM" window: the export directory and the four exports.
#pragma once

#include <array>
#include <string>

#include <imgui.h>

#include "app/tool_base.h"
#include "document/document.h"

class ToolExportAsm : public ToolBase {
public:
    explicit ToolExportAsm(Document& document);
    void init() override;
    void update() override;

    Document& document;
    std::string exportDirectory;  // the project's, kept as the field shows it
    bool chooserOpen = false;
    ImVec2 buttonSize{180, 18};
    std::array<float, 8> doneFade{};

protected:
    void drawContent() override;
    void afterWindow() override;

private:
    std::string lastStored;  // the project's directory when exportDirectory last followed it
    void followDocument();
    void openChooser();
    void exportButton(int button, const char* label);
    void runExport(int button);
};

// The export directory for a folder the chooser gave: "/" throughout and
// exactly one "/" at the end.
std::string exportDirectoryFromChooser(std::string path);
