// The "Export to ASM" window: the export directory, the format and name
// prefix of the exported files, and the four exports.
#pragma once

#include <array>
#include <string>

#include <imgui.h>

#include "app/tool_base.h"
#include "document/document.h"
#include "export/export_formats.h"

class ToolExport : public ToolBase {
public:
    explicit ToolExport(Document& document);
    void init() override;
    void update() override;
    bool animating() const override;  // a "DONE" fading out

    Document& document;
    std::string exportDirectory;  // the project's, kept as the field shows it
    exporter::Format format = exporter::Format::Asm;  // the project's ("asm" when it has none or an unknown one)
    std::string prefixField;    // the Prefix field's text
    std::string prefixRefusal;  // why the prefix last typed was not taken; empty when it was
    bool chooserOpen = false;
    ImVec2 buttonSize{180, 18};
    std::array<float, 8> doneFade{};
    // Why exportDirectory cannot take an export ("missing", "not a folder"); empty when it can.
    std::string directoryProblem;

protected:
    void drawContent() override;
    void drawModalWindows() override;

private:
    std::string lastStored;  // the project's directory when exportDirectory last followed it
    std::string lastFormat;  // the stored texts when format and prefixField last followed them
    std::string lastPrefix;
    std::string checkedDirectory;  // the directory directoryProblem was found for
    int framesSinceCheck = 0;
    void followDocument();
    void checkDirectory();
    void drawFormat();
    void drawPrefix();
    void openChooser();
    void exportButton(int button, const char* label);
    void runExport(int button);
};

// The export directory for a folder the chooser gave: "/" throughout and
// exactly one "/" at the end.
std::string exportDirectoryFromChooser(std::string path);
