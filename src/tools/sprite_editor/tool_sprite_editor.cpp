#include "tools/sprite_editor/tool_sprite_editor.h"

#include <algorithm>

#include "app/ui_probe.h"
#include "tools/sprite_editor/core/pattern_ops.h"
#include "tools/sprite_editor/texture_loader.h"

namespace {

// Display colour of entry `index` of `palette`; a colour number outside the
// palette (only a hand-edited file holds one) shows as black.
uint32_t entryRgba(const Palette& palette, int32_t index)
{
    if (index < 0 || size_t(index) >= palette.entries.size())
        return paletteEntryToRgba(0);
    return paletteEntryToRgba(palette.entries[size_t(index)]);
}

}  // namespace

ToolSpriteEditor::ToolSpriteEditor()
{
    spriteGridTexture = loadGridTexture(GridKind::Sprite, spriteGridWidth, spriteGridHeight, spriteGridChannels);
    patternGridTexture = loadGridTexture(GridKind::Pattern, patternGridWidth, patternGridHeight, patternGridChannels);
    project = Project::instance();
    patterns = &project->sprites;
    ensureSixtyFourPatterns();
    spriteGfxList = &project->spritesGFX;
    for (SpritePattern& pattern : *patterns)
        pattern = SpritePattern::blank();
    clipboard = SpritePattern::blank();
    pixelStacks.resize(pixelStackCount);
}

ToolSpriteEditor::~ToolSpriteEditor() = default;

void ToolSpriteEditor::ensureSixtyFourPatterns()
{
    if (patterns->size() > size_t(patternCount))
        patterns->resize(patternCount);
    while (patterns->size() < size_t(patternCount))
        patterns->push_back(SpritePattern{});
}

void ToolSpriteEditor::clampCurrentPalette()
{
    const int32_t count = int32_t(project->palettes.size());
    if (count == 0) {
        currentPalette = 1;
        return;
    }
    if (currentPalette > count - 1) {
        currentPalette = count - 1;
        if (currentPalette == 0)
            currentPalette = 1;
    }
    if (currentPalette < 1)
        currentPalette = 1;
}

void ToolSpriteEditor::refreshLineRgba()
{
    if (currentPalette < 1 || size_t(currentPalette) >= project->palettes.size())
        return;
    const Palette& palette = project->palettes[size_t(currentPalette)];
    for (SpritePattern& pattern : *patterns)
        for (int y = 0; y < 16; ++y)
            pattern.lineRgba[y] = entryRgba(palette, pattern.lineColour[y]);
    paintColour = entryRgba(palette, paintColourIndex);
}

void ToolSpriteEditor::init()
{
    title = "Sprite Editor";
    windowFlags = ImGuiWindowFlags_NoResize | ImGuiWindowFlags_AlwaysAutoResize;
    hue = 0.4f;
    open = true;
    currentGfx = 0;
    currentLayer = 0;
    // A mark or question about the project being replaced must not act on the new one.
    exchangeSource = -1;
    deleteGfxPending = false;
    if (project->fileName.empty()) {
        currentPattern = 0;
        hoverX = hoverY = -1;
        patterns->clear();
        ensureSixtyFourPatterns();
        spriteGfxList->clear();
        for (SpritePattern& pattern : *patterns)
            pattern = SpritePattern::blank();
    } else if (!spriteGfxList->empty() && !spriteGfxList->front().layers.empty()) {
        currentPattern = std::clamp(spriteGfxList->front().layers.front().pattern, 0, patternCount - 1);
    }
    currentPattern = std::clamp(currentPattern, 0, patternCount - 1);
    clampCurrentPalette();
    paintColour = 0;
    orDraw = true;
    showLayerCursor = true;
    if (hasPaintablePalette())
        refreshLineRgba();
}

void ToolSpriteEditor::clampSelection()
{
    currentPattern = std::clamp(currentPattern, 0, patternCount - 1);
    const int32_t gfxCount = int32_t(spriteGfxList->size());
    currentGfx = gfxCount == 0 ? 0 : std::clamp(currentGfx, 0, gfxCount - 1);
    const int32_t layerCount = gfxCount == 0 ? 0 : int32_t((*spriteGfxList)[size_t(currentGfx)].layers.size());
    currentLayer = layerCount == 0 ? 0 : std::clamp(currentLayer, 0, layerCount - 1);
}

void ToolSpriteEditor::update()
{
    ToolBase::update();
    ensureSixtyFourPatterns();
    clampSelection();
    if (hasPaintablePalette()) {
        clampCurrentPalette();
        refreshLineRgba();
    }
}

void ToolSpriteEditor::draw()
{
    ToolBase::draw();
    if (open) {
        clampCurrentPalette();
        clampSelection();
        beginToolWindow();
        constexpr ImGuiTableFlags bordersAll = ImGuiTableFlags_Borders;
        if (ImGui::BeginTable("Sprite Editor Table", 4, bordersAll)) {
            ImGui::TableNextRow();
            ImGui::TableNextColumn();
            drawDesignColumn();
            ImGui::TableNextColumn();
            drawLineOrTable();
            ImGui::TableNextColumn();
            drawSpriteGfxColumn();
            ImGui::TableNextColumn();
            drawSpriteGfxPreview();
            ImGui::EndTable();
        }
        drawPatternEditorTable();
        endToolWindow();
        finishGfxDeletion();
    }
    drawOrColoursTable();
}

void ToolSpriteEditor::drawDesignColumn()
{
    ImGui::TextUnformatted("Sprite Design");
    ImGui::TextUnformatted(spriteGfxList->empty() ? "Grid Brightness" : "Preview Opacity");
    ImGui::SameLine();
    ImGui::SetNextItemWidth(130);
    ImGui::SliderFloat("##BlendGrid", &gridOpacity, 0.25f, 1.0f, "");
    ImVec2 hovered(0, 0);
    drawCanvas(hovered);
    ImGui::TextUnformatted("LEFT CONTROL KEY hides PATTERN");
    ImGui::Text("X:%02i  Y:%02i\n\nPattern %02i", int(hovered.x), int(hovered.y), currentPattern);
    ImGui::SameLine();
    ImGui::BeginGroup();
    drawPaintColour();
    ImGui::SameLine();
    drawClipboard();
    ImGui::EndGroup();

    ImGui::BeginGroup();
    drawFlipInvert();
    ImGui::EndGroup();
    ImGui::SameLine();
    ImGui::BeginGroup();
    drawDisplace();
    ImGui::EndGroup();
    ImGui::SameLine();
    ImGui::BeginGroup();
    if (ImGui::Button("Clear") && currentPatternRecord() != nullptr) {
        pattern_ops::clearPixels(*currentPatternRecord());
        changed = true;
    }
    ui_probe::capture("Clear");
    if (hasPaintablePalette()) {
        if (ImGui::Button("Show OR\nColors Table"))
            showOrTable = !showOrTable;
        ui_probe::capture("Show OR\nColors Table");
    } else {
        showOrTable = false;
    }
    ImGui::EndGroup();
}

void ToolSpriteEditor::drawPatternEditorTable()
{
    if (!ImGui::BeginTable("Pattern Editor Table", 2))
        return;
    ImGui::TableNextRow();
    ImGui::TableNextColumn();
    ImGui::BeginGroup();
    paletteSelector();
    ImGui::EndGroup();
    ImGui::SameLine();
    ImGui::TextUnformatted("\nLeft Click to\nExchange Patterns");
    drawPatternsBank();
    ImGui::TableNextColumn();
    drawProjectButtons();
    ImGui::EndTable();
}

void ToolSpriteEditor::drawProjectButtons()
{
    const ImVec2 small(100, 20), wide(204, 20);
    auto button = [this](const char* label, ImVec2 size, PendingAction action) {
        if (ImGui::Button(label, size))
            requestPendingAction(pendingAction, action);
        ui_probe::capture(label);
    };
    button("Save Project", small, PendingAction::SaveProject);
    ImGui::SameLine(112);
    button("Load Project", small, PendingAction::LoadProject);
    button("Save Patterns", wide, PendingAction::SavePatterns);
    button("Load Patterns", wide, PendingAction::LoadPatterns);
    button("Save Sprites GFX", wide, PendingAction::SaveGfx);
    button("Load Sprites GFX", wide, PendingAction::LoadGfx);
    pushButtonHue(0.8f);
    button("EXPORT TO ASM", wide, PendingAction::OpenExportAsm);
    ImGui::PopStyleColor(3);
}
