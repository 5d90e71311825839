/*
 * Draws a window that shows the export directory, lets the user pick another in a modal chooser,
 * and writes one of four sets of the project's data there. The project owns the directory;
 * exportDirectory is a working copy that update() refreshes when the stored value changes. A
 * confirmed choice is taken up in afterWindow(), which writes it to both. Each export button has a
 * fade value that a successful export sets to 1 and update() lowers again.
 */
#include "tools/properties_export/tool_export_asm.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "app/display_context.h"
#include "app/file_chooser.h"
#include "app/ui_probe.h"
#include "tools/properties_export/core/asm_writer.h"

namespace {
constexpr const char* chooserKey = "ChooseDir";
constexpr const char* chooserTitle = "Choose Directory to export ASM Data";

void capture(const char* label)
{
    if (ui_probe::enabled())
        ui_probe::capture((std::string("Export to ASM/") + label).c_str());
}
}  // namespace

std::string exportDirectoryFromChooser(std::string path)
{
    // Backslashes are separators in a Windows path, but a folder name here may
    // hold one: a folder that exists as chosen keeps its name.
    std::error_code error;
    if (!std::filesystem::is_directory(path, error))
        std::replace(path.begin(), path.end(), '\\', '/');
    // All trailing separators go first so that exactly one is added: "out//" and "out" both give
    // "out/", and "/" is emptied and becomes "/" again.
    while (!path.empty() && path.back() == '/')
        path.pop_back();
    path += '/';
    return path;
}

ToolExportAsm::ToolExportAsm(Document& document)
    : document(document), exportDirectory(document.project().getDocString("exportDirectory")),
      lastStored(exportDirectory)
{
}

void ToolExportAsm::init()
{
    title = "Export to ASM";
    windowFlags = ImGuiWindowFlags_NoResize | ImGuiWindowFlags_AlwaysAutoResize;
    hue = 0.8f;
    exportDirectory = document.project().getDocString("exportDirectory");
    lastStored = exportDirectory;
}

// An undo or redo can give the project another directory; copied only then,
// so a steady frame allocates nothing.
void ToolExportAsm::followDocument()
{
    static const std::string key = "exportDirectory";
    const std::string_view stored = document.project().docStringView(key);
    // Compared with the last stored value, not with exportDirectory: openChooser() may have put
    // "." in the working copy, and that must not be overwritten while the project's value stands
    // still.
    if (lastStored != stored) {
        lastStored = stored;
        exportDirectory = stored;
    }
}

void ToolExportAsm::update()
{
    followDocument();
    // Each update takes 0.02 off and stops at 0, so a mark set to 1 is gone after about 50
    // updates.
    for (float& fade : doneFade)
        if (fade > 0.0f)
            fade = fade - 0.02f < 0.0f ? 0.0f : fade - 0.02f;
}

void ToolExportAsm::openChooser()
{
    std::error_code error;
    // A directory that does not exist is replaced by the current one as the starting point. Only
    // the working copy changes; the project keeps its value until a choice is confirmed.
    if (!std::filesystem::is_directory(exportDirectory, error))
        exportDirectory.assign(1, '.');
    // A request refused while another chooser shows leaves nothing to wait for.
    chooserOpen = file_chooser::open(chooserKey, chooserTitle, "", exportDirectory, 1, file_chooser::flagModal);
}

void ToolExportAsm::runExport(int button)
{
    // Indexed by the button numbers drawContent() passes, 0 to 3, so the two orders must stay the
    // same.
    static constexpr asm_export::DataSet sets[] = {asm_export::DataSet::All, asm_export::DataSet::Palettes,
                                                   asm_export::DataSet::Patterns, asm_export::DataSet::Gfx};
    const asm_export::WriteResult result =
        asm_export::exportData(asm_export::inputFrom(document.project()), sets[button], exportDirectory);
    if (result.code == 0) {
        doneFade[size_t(button)] = 1.0f;
    } else {
        // A failure also removes a "DONE" still fading from an earlier export of the same set.
        doneFade[size_t(button)] = 0.0f;
        raiseError(asm_export::errorMessage(result));
    }
}

void ToolExportAsm::exportButton(int button, const char* label)
{
    const bool clicked = ImGui::Button(label, buttonSize);
    capture(label);
    ImGui::SameLine();
    // Drawn even at alpha 0, so the text keeps its place and the self-sizing window does not
    // change width when it appears.
    ImGui::TextColored(ImVec4(0.0f, 1.0f, 0.0f, doneFade[size_t(button)]), "DONE");
    if (ui_probe::enabled())
        ui_probe::capture("Export to ASM/DONE", button);
    if (clicked)
        runExport(button);
}

void ToolExportAsm::drawContent()
{
    if (ImGui::BeginTable("ExportAsmTable", 2)) {
        ImGui::TableNextRow();
        ImGui::TableSetColumnIndex(0);
        ImGui::TextUnformatted("Export Directory");
        ImGui::TableSetColumnIndex(1);
        char shown[100] = {};
        // At most 99 characters are copied into the zeroed buffer, so the last byte stays the
        // terminator. A longer path is cut in the field only; exports use the whole string.
        std::strncpy(shown, exportDirectory.c_str(), sizeof shown - 1);
        ImGui::SetNextItemWidth(200.0f);
        ImGui::InputText("##Export Directory", shown, sizeof shown, ImGuiInputTextFlags_ReadOnly);
        capture("##Export Directory");
        ImGui::SameLine();
        const bool choose = ImGui::SmallButton("...");
        capture("...");
        if (choose)
            openChooser();
        ImGui::EndTable();
    }

    pushButtonHue(hue);
    exportButton(0, "ALL Data");
    ImGui::PopStyleColor(3);
    ImGui::Separator();
    pushButtonHue(hue + 0.1f);
    exportButton(1, "Palettes ONLY");
    exportButton(2, "Sprites Patterns");
    exportButton(3, "Sprites GFX");
    ImGui::PopStyleColor(3);
}

void ToolExportAsm::afterWindow()
{
    if (chooserOpen) {
        const DisplayContext& display = *DisplayContext::instance();
        const ImVec2 minSize(float(2 * display.width / 5), float(2 * display.height / 5));
        const ImVec2 maxSize(float(display.width) * 0.5f, float(display.height) * 0.5f);
        // True ends the wait whether the choice was confirmed or not; only a confirmed one changes
        // the directory.
        if (file_chooser::display(chooserKey, ImGuiWindowFlags_NoCollapse, minSize, maxSize)) {
            if (file_chooser::isOk()) {
                exportDirectory = exportDirectoryFromChooser(file_chooser::currentPath());
                document.setProperty("Export Directory", "exportDirectory", exportDirectory);
            }
            file_chooser::close();
            chooserOpen = false;
        }
    }
}
