// The "Export to ASM" window: the export directory and the four exports.
#pragma once

#include <array>
#include <string>

#include <imgui.h>

#include "app/tool_base.h"

class ToolExportAsm : public ToolBase {
public:
    ToolExportAsm();
    void init() override;
    void update() override;
    void draw() override;
    bool animating() const override;  // a "DONE" fading out

    std::string exportDirectory;
    bool chooserOpen = false;
    ImVec2 buttonSize{180, 18};
    std::array<float, 8> doneFade{};

private:
    void openChooser();
    void exportButton(int button, const char* label);
    void runExport(int button);
};

// The export directory for a folder the chooser gave: "/" throughout and
// exactly one "/" at the end.
std::string exportDirectoryFromChooser(std::string path);
