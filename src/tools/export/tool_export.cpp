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

struct LayoutChoice {
    exporter::LayerLayout layout;
    const char* about;
};
constexpr LayoutChoice layoutChoices[] = {
    {exporter::LayerLayout::Offsets, "per layer x, y and pattern from the Sprite GFX's top left"},
    {exporter::LayerLayout::Sat,
     "the sprite attribute table's entries: per layer y - 1, x (around the anchor), pattern x 4, colour"},
};

constexpr const char* zx0About = "each data block packed with ZX0, its unpacked size beside it";
constexpr const char* zx0RefusedForBload = "off while the BLOAD header is on: BLOAD puts files into VRAM as they are";
constexpr const char* bloadRefusedForZx0 = "off while ZX0 is on: ZX0 files must be unpacked before they go into VRAM";

// The Base field takes digits only; the number is checked as it is stored.
int digitFilter(ImGuiInputTextCallbackData* data) { return data->EventChar >= '0' && data->EventChar <= '9' ? 0 : 1; }

std::string baseProblem(const SpriteGeometry& geometry)
{
    return "the pattern base is a number from 0 to " + std::to_string(geometry.patternsPerBank() - 1);
}

// A combo just wide enough for a choice `textWidth` wide, at any scale.
float comboWidth(float textWidth)
{
    return textWidth + ImGui::GetFrameHeight() + 2 * ImGui::GetStyle().FramePadding.x;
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
    // 392 x 241 (about 265 high while it shows why a value was not
    // taken), right of the Palettes, with room for a row above Project Properties.
    setFirstPosition(ImVec2(1420, 60));
    exportDirectory = document.project().getDocString("exportDirectory");
    lastStored = exportDirectory;
    prefixRefusal.clear();
    baseRefusal.clear();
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
    static const std::string layersKey = exporter::layersKey;
    static const std::string usedOnlyKey = exporter::usedOnlyKey;
    static const std::string baseKey = exporter::patternBaseKey;
    static const std::string bloadKey = exporter::bloadKey;
    static const std::string dosNamesKey = exporter::dosNamesKey;
    if (followed(lastLayers, project.docStringView(layersKey)))
        layers = exporter::layerLayoutNamed(lastLayers).value_or(exporter::LayerLayout::Offsets);
    if (followed(lastUsedOnly, project.docStringView(usedOnlyKey)))
        usedOnly = lastUsedOnly == "1";
    if (followed(lastBase, project.docStringView(baseKey)))
        baseField = std::to_string(exporter::patternBaseNamed(lastBase, geometryOf(project)).value_or(0));
    if (followed(lastBload, project.docStringView(bloadKey)))
        bload = lastBload == "1";
    if (followed(lastDosNames, project.docStringView(dosNamesKey)))
        dosNames = lastDosNames == "1";
    static const std::string compressionKey = exporter::compressKey;
    if (followed(lastCompression, project.docStringView(compressionKey)))
        zx0 = exporter::compressionNamed(lastCompression) == exporter::Compression::Zx0;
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
    float longest = 0.0f;
    for (const exporter::FormatInfo& info : exporter::formats)
        longest = std::max(longest, ImGui::CalcTextSize(info.name).x);
    ImGui::SetNextItemWidth(comboWidth(longest));
    const bool opened = ImGui::BeginCombo("##Format", exporter::formatName(format));
    capture("##Format");
    if (opened) {
        drawFormatChoices();
        ImGui::EndCombo();
    }
    ImGui::SameLine();
    drawBinFiles();
}

void ToolExport::drawFormatChoices()
{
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
    ImGui::SameLine();
    drawCompression();
}

// The layers' layout, and the pattern numbers they give.
void ToolExport::drawLayers()
{
    ImGui::TableNextRow();
    ImGui::TableSetColumnIndex(0);
    ImGui::TextUnformatted("Layers");
    ImGui::TableSetColumnIndex(1);
    float longest = 0.0f;
    for (const LayoutChoice& choice : layoutChoices)
        longest = std::max(longest, ImGui::CalcTextSize(exporter::layerLayoutName(choice.layout)).x);
    ImGui::SetNextItemWidth(comboWidth(longest));
    const bool opened = ImGui::BeginCombo("##Layers", exporter::layerLayoutName(layers));
    capture("##Layers");
    if (opened) {
        drawLayoutChoices();
        ImGui::EndCombo();
    }
    ImGui::SameLine();
    drawPatterns();
}

void ToolExport::drawLayoutChoices()
{
    for (const LayoutChoice& choice : layoutChoices) {
        const char* name = exporter::layerLayoutName(choice.layout);
        const bool chosen = ImGui::Selectable(name, choice.layout == layers);
        if (ui_probe::enabled())
            ui_probe::capture((std::string("Export to ASM/Layers/") + name).c_str());
        if (ImGui::IsItemHovered())
            ImGui::SetTooltip("%s", choice.about);
        if (chosen && choice.layout != layers) {
            layers = choice.layout;
            document.setProperty("Export Layers", exporter::layersKey, name);
        }
    }
}

void ToolExport::optionCheckbox(const char* label, bool& value, const char* step, const char* key)
{
    if (ImGui::Checkbox(label, &value))
        document.setProperty(step, key, value ? "1" : "0");
    capture(label);
}

void ToolExport::drawPatterns()
{
    optionCheckbox("Used patterns only", usedOnly, "Export Used Patterns", exporter::usedOnlyKey);
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("only the patterns some Sprite GFX shows, numbered in the order of first use");
    ImGui::SameLine();
    ImGui::TextUnformatted("Base");
    capture("Base");
    ImGui::SameLine();
    drawPatternBase();
}

// A base is stored as it is typed while it is a pattern of the bank; one
// active edit of the field is one step.
void ToolExport::drawPatternBase()
{
    char text[5] = {};
    std::strncpy(text, baseField.c_str(), sizeof text - 1);
    ImGui::SetNextItemWidth(ImGui::CalcTextSize("000").x + 2 * ImGui::GetStyle().FramePadding.x);
    const bool edited =
        ImGui::InputText("##Base", text, sizeof text, ImGuiInputTextFlags_CallbackCharFilter, digitFilter);
    capture("##Base");
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("added to every pattern number the layers give");
    if (ImGui::IsItemActivated())
        document.beginStep("Export Pattern Base");
    if (edited) {
        baseField = text;
        const SpriteGeometry& geometry = geometryOf(document.project());
        const std::optional<int> base = exporter::patternBaseNamed(baseField, geometry);
        baseRefusal = base ? "" : baseProblem(geometry);
        if (base)
            document.setProperty("Export Pattern Base", exporter::patternBaseKey, std::to_string(*base));
    }
    if (ImGui::IsItemDeactivated()) {
        document.endStep();
        // A base that was not taken leaves the field: it shows what the export uses.
        if (!baseRefusal.empty()) {
            baseField = std::to_string(
                exporter::patternBaseNamed(document.project().getDocString(exporter::patternBaseKey),
                                           geometryOf(document.project()))
                    .value_or(0));
            baseRefusal.clear();
        }
    }
}

// ZX0 and the BLOAD header exclude each other in the bin format, the only
// one the header applies to: there a box that is off takes no click while
// the other is on, and says why. A box that is on always takes one, so a
// file holding both can be put right.
void ToolExport::drawCompression()
{
    const bool refused = !zx0 && bload && format == exporter::Format::Bin;
    ImGui::BeginDisabled(refused);
    if (ImGui::Checkbox("ZX0", &zx0))
        document.setProperty("Export Compression", exporter::compressKey,
                             exporter::compressionName(zx0 ? exporter::Compression::Zx0 : exporter::Compression::None));
    capture("ZX0");
    ImGui::EndDisabled();
    if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
        ImGui::SetTooltip("%s", refused ? zx0RefusedForBload : zx0About);
}

// The header and the names are the bin format's; the other formats keep them for later.
void ToolExport::drawBinFiles()
{
    const bool bin = format == exporter::Format::Bin;
    ImGui::BeginDisabled(!bin);
    const bool bloadRefused = !bload && zx0;
    ImGui::BeginDisabled(bloadRefused);
    optionCheckbox("BLOAD header", bload, "Export BLOAD Header", exporter::bloadKey);
    ImGui::EndDisabled();
    if (bin && bloadRefused && ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
        ImGui::SetTooltip("%s", bloadRefusedForZx0);
    ImGui::SameLine();
    optionCheckbox("8.3 names", dosNames, "Export 8.3 Names", exporter::dosNamesKey);
    ImGui::EndDisabled();
}

void ToolExport::drawRefusals()
{
    if (!prefixRefusal.empty())
        ImGui::TextColored(ImVec4(1.0f, 0.4f, 0.4f, 1.0f), "Prefix not taken: %s", prefixRefusal.c_str());
    if (!baseRefusal.empty())
        ImGui::TextColored(ImVec4(1.0f, 0.4f, 0.4f, 1.0f), "Base not taken: %s", baseRefusal.c_str());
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
        drawLayers();
        ImGui::EndTable();
    }
    drawRefusals();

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
