#include "tools/export/tool_export.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <imgui_stdlib.h>

#include "app/core/ui_scale.h"
#include "app/display_context.h"
#include "app/file_chooser.h"
#include "app/ui_probe.h"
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

ToolExport::ToolExport(Document& document)
    : document(document), exportDirectory(document.project().getDocString("exportDirectory")),
      lastStored(exportDirectory)
{
    followDocument();
}

void ToolExport::init()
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
void ToolExport::followDocument()
{
    static const std::string directoryKey = "exportDirectory";
    static const std::string formatKey = exporter::formatKey;
    static const std::string prefixKey = exporter::prefixKey;
    const Project& project = document.project();
    if (followed(lastStored, project.docStringView(directoryKey)))
        exportDirectory = lastStored;
    if (followed(lastFormat, project.docStringView(formatKey)))
        format = exporter::formatNamed(lastFormat).value_or(exporter::Format::Asm);
    if (followed(lastPrefix, project.docStringView(prefixKey)))
        prefixField = lastPrefix;
}

void ToolExport::update()
{
    followDocument();
    // A folder may go or come back while the window shows it: looked at twice a second.
    if (isOpen() && (checkedDirectory != exportDirectory || ++framesSinceCheck >= 30))
        checkDirectory();
    for (float& fade : doneFade)
        if (fade > 0.0f)
            fade = fade - 0.02f < 0.0f ? 0.0f : fade - 0.02f;
}

bool ToolExport::animating() const
{
    return std::any_of(doneFade.begin(), doneFade.end(), [](float fade) { return fade > 0.0f; });
}

std::string ToolExport::targetDirectory() const
{
    return exporter::resolveExportDirectory(exportDirectory, document.project().fileName);
}

void ToolExport::checkDirectory()
{
    // Where the export goes is worked out again only when it can have changed.
    const std::string& fileName = document.project().fileName;
    if (checkedDirectory != exportDirectory || checkedFileName != fileName) {
        checkedDirectory = exportDirectory;
        checkedFileName = fileName;
        checkedTarget = targetDirectory();
        checkedTargetPath = checkedTarget.empty() ? "." : checkedTarget;
    }
    framesSinceCheck = 0;
    directoryProblem = exporter::directoryProblem(checkedTargetPath);
}

// The stored directory stays as it is, also when it is missing: the chooser
// starts at the nearest folder that exists.
void ToolExport::openChooser()
{
    const std::string start = exporter::chooserStart(targetDirectory());
    // A request refused while another chooser shows leaves nothing to wait for.
    chooserOpen = file_chooser::open(chooserKey, chooserTitle, "", start, 1, file_chooser::flagModal);
}

void ToolExport::runExport(int button)
{
    static constexpr exporter::DataSet sets[] = {exporter::DataSet::All, exporter::DataSet::Palettes,
                                                   exporter::DataSet::Patterns, exporter::DataSet::Gfx,
                                                   exporter::DataSet::Anims};
    checkDirectory();
    if (!directoryProblem.empty()) {
        doneFade[size_t(button)] = 0.0f;
        raiseError(exporter::directoryRefusal(checkedTarget, directoryProblem));
        return;
    }
    const Project& project = document.project();
    const exporter::WriteResult result = exporter::exportData(
        exporter::inputFrom(project), sets[button], exporter::optionsFrom(project), checkedTarget);
    if (result.code == 0) {
        doneFade[size_t(button)] = 1.0f;
        // A stage left in the folder whose moves were not the export's own was removed unused.
        if (!result.discardedStage.empty())
            raiseDone("Exported into " + checkedTarget + "\n" + result.discardedStage);
    } else {
        doneFade[size_t(button)] = 0.0f;
        raiseError(exporter::exportErrorMessage(result));
    }
}

void ToolExport::exportButton(int button, const char* label)
{
    const bool clicked = ImGui::Button(label, ImVec2(ui_scale::px(buttonSize.x), ui_scale::px(buttonSize.y)));
    capture(label);
    ImGui::SameLine();
    ImGui::TextColored(ImVec4(0.0f, 1.0f, 0.0f, doneFade[size_t(button)]), "DONE");
    if (ui_probe::enabled())
        ui_probe::capture("Export to ASM/DONE", button);
    if (clicked)
        runExport(button);
}

void ToolExport::drawFormat()
{
    ImGui::TableNextRow();
    ImGui::TableSetColumnIndex(0);
    ImGui::TextUnformatted("Format");
    ImGui::TableSetColumnIndex(1);
    ImGui::SetNextItemWidth(200.0f);
    const bool opened = ImGui::BeginCombo("##Format", exporter::formatName(format));
    capture("##Format");
    if (!opened)
        return;
    for (const exporter::FormatInfo& info : exporter::formats) {
        const bool chosen = ImGui::Selectable(info.name, info.format == format);
        if (ui_probe::enabled())
            ui_probe::capture((std::string("Export to ASM/Format/") + info.name).c_str());
        if (ImGui::IsItemHovered())
            ImGui::SetTooltip("%s", info.about);
        if (chosen && info.format != format) {
            format = info.format;
            document.setProperty("Export Format", exporter::formatKey, info.name);
        }
    }
    ImGui::EndCombo();
}

// A typed directory is stored as it is typed, one active edit one step; a
// relative one is shown with the folder it names beside the project's file.
void ToolExport::drawDirectory()
{
    ImGui::SetNextItemWidth(200.0f);
    const bool problem = !directoryProblem.empty();
    if (problem)
        ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(1.0f, 0.35f, 0.35f, 1.0f));
    const bool edited = ImGui::InputText("##Export Directory", &exportDirectory);
    capture("##Export Directory");
    if (ImGui::IsItemActivated())
        document.beginStep("Export Directory");
    if (edited) {
        document.setProperty("Export Directory", "exportDirectory", exportDirectory);
        lastStored = exportDirectory;
    }
    if (ImGui::IsItemDeactivated())
        document.endStep();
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
    if (checkedTarget != exportDirectory) {
        ImGui::TextDisabled("= %s", checkedTarget.c_str());
        capture("target directory");
    }
}

// A prefix is stored as it is typed, as long as it can start a name; one
// active edit of the field is one step.
void ToolExport::drawPrefix()
{
    ImGui::TableNextRow();
    ImGui::TableSetColumnIndex(0);
    ImGui::TextUnformatted("Prefix");
    ImGui::TableSetColumnIndex(1);
    char text[exporter::maxPrefixLength + 1] = {};
    std::strncpy(text, prefixField.c_str(), sizeof text - 1);
    ImGui::SetNextItemWidth(200.0f);
    const bool edited = ImGui::InputText("##Prefix", text, sizeof text, ImGuiInputTextFlags_CallbackCharFilter,
                                         prefixCharacterFilter);
    capture("##Prefix");
    if (ImGui::IsItemActivated())
        document.beginStep("Export Prefix");
    if (edited) {
        prefixField = text;
        prefixRefusal = exporter::prefixProblem(prefixField);
        if (prefixRefusal.empty())
            document.setProperty("Export Prefix", exporter::prefixKey, prefixField);
    }
    if (ImGui::IsItemDeactivated()) {
        document.endStep();
        // A prefix that was not taken leaves the field: it shows what the export uses.
        if (!prefixRefusal.empty())
            prefixField = document.project().getDocString(exporter::prefixKey);
    }
}

void ToolExport::drawContent()
{
    if (ImGui::BeginTable("ExportAsmTable", 2)) {
        ImGui::TableNextRow();
        ImGui::TableSetColumnIndex(0);
        ImGui::TextUnformatted("Export Directory");
        ImGui::TableSetColumnIndex(1);
        drawDirectory();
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

void ToolExport::drawModalWindows()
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
