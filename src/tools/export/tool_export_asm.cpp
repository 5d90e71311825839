#include "tools/export/tool_export_asm.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "app/display_context.h"
#include "app/file_chooser.h"
#include "app/ui_probe.h"
#include "export/asm_writer.h"
#include "export/export_directory.h"
#include "export/export_formats.h"

namespace {
constexpr const char* chooserKey = "ChooseDir";
constexpr const char* chooserTitle = "Choose Directory to export ASM Data";

void capture(const char* label)
{
    if (ui_probe::enabled())
        ui_probe::capture((std::string("Export to ASM/") + label).c_str());
}

// The Prefix field takes only characters a prefix may hold.
int prefixCharacterFilter(ImGuiInputTextCallbackData* data)
{
    const ImWchar c = data->EventChar;
    const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    return allowed ? 0 : 1;
}

// Copies `stored` into `last` and returns true only when it changed, so a
// steady frame allocates nothing.
bool followed(std::string& last, std::string_view stored)
{
    if (last == stored)
        return false;
    last = stored;
    return true;
}
}  // namespace

std::string exportDirectoryFromChooser(std::string path)
{
    // Backslashes are separators in a Windows path, but a folder name here may
    // hold one: a folder that exists as chosen keeps its name.
    std::error_code error;
    if (!std::filesystem::is_directory(path, error))
        std::replace(path.begin(), path.end(), '\\', '/');
    while (!path.empty() && path.back() == '/')
        path.pop_back();
    path += '/';
    return path;
}

ToolExportAsm::ToolExportAsm(Document& document)
    : document(document), exportDirectory(document.project().getDocString("exportDirectory")),
      lastStored(exportDirectory)
{
    followDocument();
}

void ToolExportAsm::init()
{
    setTitle("Export to ASM");
    setWindowFlags(ImGuiWindowFlags_NoResize | ImGuiWindowFlags_AlwaysAutoResize);
    setHue(0.8f);
    // 373 x 196 (about 220 high while it shows why a prefix was not taken), right of the Palettes.
    setFirstPosition(ImVec2(1420, 60));
    exportDirectory = document.project().getDocString("exportDirectory");
    lastStored = exportDirectory;
    prefixRefusal.clear();
    followDocument();
    checkDirectory();
}

// An undo or redo can give the project another directory, format or prefix;
// copied only then, so a steady frame allocates nothing.
void ToolExportAsm::followDocument()
{
    static const std::string directoryKey = "exportDirectory";
    static const std::string formatKey = asm_export::formatKey;
    static const std::string prefixKey = asm_export::prefixKey;
    const Project& project = document.project();
    if (followed(lastStored, project.docStringView(directoryKey)))
        exportDirectory = lastStored;
    if (followed(lastFormat, project.docStringView(formatKey)))
        format = asm_export::formatNamed(lastFormat).value_or(asm_export::Format::Asm);
    if (followed(lastPrefix, project.docStringView(prefixKey)))
        prefixField = lastPrefix;
}

void ToolExportAsm::update()
{
    followDocument();
    // A folder may go or come back while the window shows it: looked at twice a second.
    if (isOpen() && (checkedDirectory != exportDirectory || ++framesSinceCheck >= 30))
        checkDirectory();
    for (float& fade : doneFade)
        if (fade > 0.0f)
            fade = fade - 0.02f < 0.0f ? 0.0f : fade - 0.02f;
}

bool ToolExportAsm::animating() const
{
    return std::any_of(doneFade.begin(), doneFade.end(), [](float fade) { return fade > 0.0f; });
}

void ToolExportAsm::checkDirectory()
{
    checkedDirectory = exportDirectory;
    framesSinceCheck = 0;
    directoryProblem = asm_export::directoryProblem(exportDirectory);
}

// The stored directory stays as it is, also when it is missing: the chooser
// starts at the nearest folder that exists.
void ToolExportAsm::openChooser()
{
    const std::string start = asm_export::chooserStart(exportDirectory);
    // A request refused while another chooser shows leaves nothing to wait for.
    chooserOpen = file_chooser::open(chooserKey, chooserTitle, "", start, 1, file_chooser::flagModal);
}

void ToolExportAsm::runExport(int button)
{
    static constexpr asm_export::DataSet sets[] = {asm_export::DataSet::All, asm_export::DataSet::Palettes,
                                                   asm_export::DataSet::Patterns, asm_export::DataSet::Gfx,
                                                   asm_export::DataSet::Anims};
    checkDirectory();
    if (!directoryProblem.empty()) {
        doneFade[size_t(button)] = 0.0f;
        raiseError(asm_export::directoryRefusal(exportDirectory, directoryProblem));
        return;
    }
    const Project& project = document.project();
    const asm_export::WriteResult result = asm_export::exportData(
        asm_export::inputFrom(project), sets[button], asm_export::optionsFrom(project), exportDirectory);
    if (result.code == 0) {
        doneFade[size_t(button)] = 1.0f;
    } else {
        doneFade[size_t(button)] = 0.0f;
        raiseError(asm_export::exportErrorMessage(result));
    }
}

void ToolExportAsm::exportButton(int button, const char* label)
{
    const bool clicked = ImGui::Button(label, buttonSize);
    capture(label);
    ImGui::SameLine();
    ImGui::TextColored(ImVec4(0.0f, 1.0f, 0.0f, doneFade[size_t(button)]), "DONE");
    if (ui_probe::enabled())
        ui_probe::capture("Export to ASM/DONE", button);
    if (clicked)
        runExport(button);
}

void ToolExportAsm::drawFormat()
{
    ImGui::TableNextRow();
    ImGui::TableSetColumnIndex(0);
    ImGui::TextUnformatted("Format");
    ImGui::TableSetColumnIndex(1);
    ImGui::SetNextItemWidth(200.0f);
    const bool opened = ImGui::BeginCombo("##Format", asm_export::formatName(format));
    capture("##Format");
    if (!opened)
        return;
    for (const asm_export::FormatInfo& info : asm_export::formats) {
        const bool chosen = ImGui::Selectable(info.name, info.format == format);
        if (ui_probe::enabled())
            ui_probe::capture((std::string("Export to ASM/Format/") + info.name).c_str());
        if (ImGui::IsItemHovered())
            ImGui::SetTooltip("%s", info.about);
        if (chosen && info.format != format) {
            format = info.format;
            document.setProperty("Export Format", asm_export::formatKey, info.name);
        }
    }
    ImGui::EndCombo();
}

// A prefix is stored as it is typed, as long as it can start a name; one
// active edit of the field is one step.
void ToolExportAsm::drawPrefix()
{
    ImGui::TableNextRow();
    ImGui::TableSetColumnIndex(0);
    ImGui::TextUnformatted("Prefix");
    ImGui::TableSetColumnIndex(1);
    char text[asm_export::maxPrefixLength + 1] = {};
    std::strncpy(text, prefixField.c_str(), sizeof text - 1);
    ImGui::SetNextItemWidth(200.0f);
    const bool edited = ImGui::InputText("##Prefix", text, sizeof text, ImGuiInputTextFlags_CallbackCharFilter,
                                         prefixCharacterFilter);
    capture("##Prefix");
    if (ImGui::IsItemActivated())
        document.beginStep("Export Prefix");
    if (edited) {
        prefixField = text;
        prefixRefusal = asm_export::prefixProblem(prefixField);
        if (prefixRefusal.empty())
            document.setProperty("Export Prefix", asm_export::prefixKey, prefixField);
    }
    if (ImGui::IsItemDeactivated()) {
        document.endStep();
        // A prefix that was not taken leaves the field: it shows what the export uses.
        if (!prefixRefusal.empty())
            prefixField = document.project().getDocString(asm_export::prefixKey);
    }
}

void ToolExportAsm::drawContent()
{
    if (ImGui::BeginTable("ExportAsmTable", 2)) {
        ImGui::TableNextRow();
        ImGui::TableSetColumnIndex(0);
        ImGui::TextUnformatted("Export Directory");
        ImGui::TableSetColumnIndex(1);
        char shown[100] = {};
        std::strncpy(shown, exportDirectory.c_str(), sizeof shown - 1);
        ImGui::SetNextItemWidth(200.0f);
        const bool problem = !directoryProblem.empty();
        if (problem)
            ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(1.0f, 0.35f, 0.35f, 1.0f));
        ImGui::InputText("##Export Directory", shown, sizeof shown, ImGuiInputTextFlags_ReadOnly);
        capture("##Export Directory");
        ImGui::SameLine();
        const bool choose = ImGui::SmallButton("...");
        capture("...");
        if (problem) {
            ImGui::SameLine();
            ImGui::TextUnformatted(directoryProblem.c_str());
            capture("directory problem");
            ImGui::PopStyleColor();
        }
        if (choose)
            openChooser();
        drawFormat();
        drawPrefix();
        ImGui::EndTable();
    }
    if (!prefixRefusal.empty())
        ImGui::TextColored(ImVec4(1.0f, 0.4f, 0.4f, 1.0f), "Prefix not taken: %s", prefixRefusal.c_str());

    pushButtonHue(hue());
    exportButton(0, "ALL Data");
    ImGui::PopStyleColor(3);
    ImGui::Separator();
    pushButtonHue(hue() + 0.1f);
    exportButton(1, "Palettes ONLY");
    exportButton(2, "Sprites Patterns");
    exportButton(3, "Sprites GFX");
    exportButton(4, "Animations");
    ImGui::PopStyleColor(3);
}

void ToolExportAsm::drawModalWindows()
{
    if (isOpen() && chooserOpen) {
        const DisplayContext& display = *DisplayContext::instance();
        const ImVec2 minSize(float(2 * display.width / 5), float(2 * display.height / 5));
        const ImVec2 maxSize(float(display.width) * 0.5f, float(display.height) * 0.5f);
        if (file_chooser::display(chooserKey, ImGuiWindowFlags_NoCollapse, minSize, maxSize)) {
            if (file_chooser::isOk()) {
                exportDirectory = exportDirectoryFromChooser(file_chooser::currentPath());
                document.setProperty("Export Directory", "exportDirectory", exportDirectory);
                checkDirectory();
            }
            file_chooser::close();
            chooserOpen = false;
        }
    }
}
