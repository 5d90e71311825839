// The "Export to ASM" window: the export directory, the format and name
// prefix of the exported files, their ZX0 compression, the layout of the
// layers, which patterns and from which number, the bin files' BLOAD header
// and 8.3 names, and the four exports.
#pragma once

#include <array>
#include <filesystem>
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
    // Where the exports go: exportDirectory, taken from the project file's
    // folder when it is relative.
    std::string targetDirectory() const;
    exporter::Format format = exporter::Format::Asm;  // the project's ("asm" when it has none or an unknown one)
    std::string prefixField;    // the Prefix field's text
    std::string prefixRefusal;  // why the prefix last typed was not taken; empty when it was
    // The project's other export options, as the controls show them.
    exporter::LayerLayout layers = exporter::LayerLayout::Offsets;
    bool usedOnly = false;
    std::string baseField = "0";  // the Base field's text
    std::string baseRefusal;  // why the base last typed was not taken; empty when it was
    bool zx0 = false;
    bool bload = false;
    bool dosNames = false;
    bool chooserOpen = false;
    ImVec2 buttonSize{180, 18};  // at 100%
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
    std::string lastLayers, lastUsedOnly, lastBase, lastBload, lastDosNames, lastCompression;
    std::string checkedDirectory;  // the directory directoryProblem was found for
    std::string checkedFileName;   // and the project's file then
    std::string checkedTarget;     // where it exports to
    std::filesystem::path checkedTargetPath{"."};
    int framesSinceCheck = 0;
    void followDocument();
    void checkDirectory();
    void drawFormat();
    void drawPrefix();
    void drawFormatChoices();
    void drawCompression();
    void drawBinFiles();
    void drawLayers();
    void drawLayoutChoices();
    void drawPatterns();
    void drawPatternBase();
    void drawRefusals();
    // A checkbox that stores "1" or "0" under `key` as the step `step`.
    void optionCheckbox(const char* label, bool& value, const char* step, const char* key);
    void drawDirectory();
    void openChooser();
    void exportButton(int button, const char* label);
    void runExport(int button);
};

// The export directory for a folder the chooser gave: "/" throughout and
// exactly one "/" at the end.
std::string exportDirectoryFromChooser(std::string path);
