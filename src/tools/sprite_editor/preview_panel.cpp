#include "tools/sprite_editor/preview_panel.h"

#include <algorithm>
#include <cstdio>

#include "app/ui_probe.h"
#include "tools/sprite_editor/core/composition.h"
#include "tools/sprite_editor/core/layer_edits.h"

namespace {

const Palette noPalette{};

constexpr ImGuiInputTextFlags numberFieldFlags =
    ImGuiInputTextFlags_CharsUppercase | ImGuiInputTextFlags_EnterReturnsTrue;

// A preview offset field: three characters showing the offset's integer part.
// True when Enter was pressed; `typed` then holds the value read.
bool offsetField(const char* id, float offset, int& typed)
{
    char text[4];
    std::snprintf(text, sizeof text, "%d", int(offset));
    ImGui::SetNextItemWidth(28);
    const bool entered = ImGui::InputText(id, text, sizeof text, numberFieldFlags);
    ui_probe::capture(id);
    if (entered)
        typed = readLeadingInt(text);
    return entered;
}

}  // namespace

PreviewPanel::PreviewPanel(Document& document, EditorState& state) : EditorPanel(document, state)
{
    pixelStacks.resize(pixelStackCount);
}

void PreviewPanel::reset()
{
    orDraw = true;
    showLayerCursor = true;
}

uint32_t PreviewPanel::composePixel(const PixelStack& stack) const
{
    const bool paletteChosen = state.currentPalette >= 1 && size_t(state.currentPalette) < project().palettes.size();
    const Palette& palette = paletteChosen ? project().palettes[size_t(state.currentPalette)] : noPalette;
    return ::composePixel(stack, orDraw, palette);
}

void PreviewPanel::centreOnLayer()
{
    if (const SpriteLayer* layer = layerAt(project().spritesGFX, state.currentGfx, state.currentLayer))
        ::centreOnLayer(*layer, zoom, offsetX, offsetY);
    else
        clampPreviewOffsets(zoom, offsetX, offsetY);
}

void PreviewPanel::draw()
{
    ImGui::TextUnformatted("Sprite GFX Preview");
    const std::vector<SpriteGfx>& list = project().spritesGFX;
    if (!EditorState::hasPaintablePalette(project()) || list.empty()) {
        const char* message = list.empty() ? "No Sprite GFX created.\nAdd one SPRITE GFX to preview it"
                                           : "No Palette to paint\nCreate one in PALETTES Window";
        ImGui::TextUnformatted(message);
        ui_probe::capture(message);
        ImGui::Dummy(ImVec2(256, 256));
        return;
    }

    ImGui::BeginChild("SpriteGFXPreview", ImVec2(256, 256), false);
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    render();
    drawLayerCursor(origin);
    ImGui::EndChild();

    drawZoomButtons();
    drawOffsets();
    if (zoom > 1) {
        ImGui::SameLine();
        drawMoveCross();
    }
    drawBackgroundColour();
}

void PreviewPanel::drawLayerCursor(ImVec2 origin)
{
    const SpriteLayer* layer = layerAt(project().spritesGFX, state.currentGfx, state.currentLayer);
    if (!showLayerCursor || layer == nullptr)
        return;
    ImDrawList* draw = ImGui::GetWindowDrawList();
    const float z = float(std::max(zoom, 1));
    const float side = 16 * z;
    const ImVec2 p(origin.x + (float(layer->x) - offsetX) * z, origin.y + (float(layer->y) - offsetY) * z);
    draw->AddRect(p, ImVec2(p.x + side, p.y + side), IM_COL32(0, 0, 255, 127));
    if (p.y + side - origin.y < 244) {
        char number[12];
        std::snprintf(number, sizeof number, "%02i", state.currentLayer);
        draw->AddText(ImVec2(p.x, p.y + side), ImGui::GetColorU32(ImGuiCol_Text), number);
    }
    if (layer->pattern == state.currentPattern && state.hoverX != -1 && state.hoverY != -1) {
        const ImVec2 q(p.x + float(state.hoverX) * z, p.y + float(state.hoverY) * z);
        draw->AddRectFilled(q, ImVec2(q.x + z, q.y + z), IM_COL32(63, 63, 63, 127));
        draw->AddRect(ImVec2(q.x - 1, q.y - 1), ImVec2(q.x + z + 1, q.y + z + 1), IM_COL32(255, 255, 255, 127));
    }
}

void PreviewPanel::drawZoomButtons()
{
    ImGui::Text("Current Zoom x%i", zoom);
    static constexpr struct {
        const char* label;
        int zoom;
    } zoomButtons[] = {{"x1", 1}, {"x2", 2}, {"x4", 4}, {"x8", 8}, {"x16", 16}};
    for (const auto& button : zoomButtons) {
        if (button.zoom != 1)
            ImGui::SameLine();
        if (ImGui::Button(button.label)) {
            zoom = button.zoom;
            if (button.zoom == 1) {
                offsetX = offsetY = 0;
            } else {
                centreOnLayer();
            }
        }
        ui_probe::capture(button.label);
    }
}

// The offsets are the view's, not the project's: typing one changes no data.
void PreviewPanel::drawOffsets()
{
    ImGui::BeginGroup();
    ImGui::Checkbox("OR Draw", &orDraw);
    ui_probe::capture("OR Draw");
    ImGui::Checkbox("Layer & Cursor", &showLayerCursor);
    ui_probe::capture("Layer & Cursor");
    ImGui::TextUnformatted("Offset X:");
    ImGui::SameLine();
    int typed = 0;
    if (offsetField("##XOffsetPrev", offsetX, typed)) {
        offsetX = float(typed);
        clampPreviewOffsets(zoom, offsetX, offsetY);
    }
    ImGui::SameLine();
    ImGui::TextUnformatted("Y:");
    ImGui::SameLine();
    if (offsetField("##YOffsetPrev", offsetY, typed)) {
        offsetY = float(typed);
        clampPreviewOffsets(zoom, offsetX, offsetY);
    }
    ImGui::EndGroup();
}

void PreviewPanel::drawMoveCross()
{
    ImGui::BeginGroup();
    if (ImGui::BeginTable("MoveBG", 3)) {
        const float limit = float(maxLayerOffset);
        ImGui::TableNextRow();
        ImGui::TableSetColumnIndex(1);
        if (ImGui::ArrowButton("UP", ImGuiDir_Up) && offsetY > 0)
            offsetY -= 1;
        ui_probe::capture("MoveBG/UP");
        ImGui::TableNextRow();
        ImGui::TableSetColumnIndex(0);
        if (ImGui::ArrowButton("Left", ImGuiDir_Left) && offsetX > 0)
            offsetX -= 1;
        ui_probe::capture("MoveBG/Left");
        const ImVec2 arrow = ImGui::GetItemRectSize();
        ImGui::TableSetColumnIndex(1);
        if (ImGui::Button("C", arrow))
            centreOnLayer();
        ui_probe::capture("MoveBG/C");
        ImGui::TableSetColumnIndex(2);
        if (ImGui::ArrowButton("Right", ImGuiDir_Right) && offsetX < limit)
            offsetX += 1;
        ui_probe::capture("MoveBG/Right");
        ImGui::TableNextRow();
        ImGui::TableSetColumnIndex(1);
        if (ImGui::ArrowButton("Down", ImGuiDir_Down) && offsetY < limit)
            offsetY += 1;
        ui_probe::capture("MoveBG/Down");
        ImGui::EndTable();
    }
    ImGui::EndGroup();
}

void PreviewPanel::drawBackgroundColour()
{
    float colour[4] = {
        float(background & 0xFF) / 255.0f,
        float((background >> 8) & 0xFF) / 255.0f,
        float((background >> 16) & 0xFF) / 255.0f,
        float((background >> 24) & 0xFF) / 255.0f,
    };
    constexpr ImGuiColorEditFlags backgroundFlags =
        ImGuiColorEditFlags_NoInputs | ImGuiColorEditFlags_NoSidePreview | ImGuiColorEditFlags_DisplayRGB;
    if (ImGui::ColorEdit4("Background Color", colour, backgroundFlags)) {
        uint32_t packed = 0;
        for (int i = 0; i < 4; ++i) {
            const float channel = std::clamp(colour[i], 0.0f, 1.0f);
            packed |= uint32_t(channel * 255.0f + 0.5f) << (8 * i);
        }
        background = packed;
    }
    ui_probe::capture("Background Color");
}

void PreviewPanel::renderOnionSkin(ImVec2 origin)
{
    const SpriteGfx* gfx = gfxAt(project().spritesGFX, state.onionGfx);
    if (gfx == nullptr)
        return;
    composeStacks(*gfx, project().sprites, onionStacks, onionFilled);
    const float z = float(std::max(zoom, 1));
    for (const int32_t cell : onionFilled) {
        const float left = origin.x + (float(cell / spriteSpaceSize) - offsetX) * z;
        const float top = origin.y + (float(cell % spriteSpaceSize) - offsetY) * z;
        const uint32_t colour = (composePixel(onionStacks[size_t(cell)]) & 0x00FFFFFFu) | 0x50000000u;
        ImGui::GetWindowDrawList()->AddRectFilled(ImVec2(left, top), ImVec2(left + z, top + z), colour);
    }
}

void PreviewPanel::render()
{
    ImDrawList* draw = ImGui::GetWindowDrawList();
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    draw->AddRectFilled(origin, ImVec2(origin.x + 256, origin.y + 256), background);
    const std::vector<SpriteGfx>& list = project().spritesGFX;
    if (!list.empty()) {
        renderOnionSkin(origin);
        if (const SpriteGfx* gfx = gfxAt(list, state.previewGfx()))
            composeStacks(*gfx, project().sprites, pixelStacks, filledStacks);
        else
            clearStacks(pixelStacks, filledStacks);
        const float z = float(std::max(zoom, 1));
        // Every filled cell is drawn; the child window clips what lies off view.
        for (const int32_t cell : filledStacks) {
            const float left = origin.x + (float(cell / spriteSpaceSize) - offsetX) * z;
            const float top = origin.y + (float(cell % spriteSpaceSize) - offsetY) * z;
            draw->AddRectFilled(ImVec2(left, top), ImVec2(left + z, top + z), composePixel(pixelStacks[size_t(cell)]));
        }
    }
    ImGui::SetCursorScreenPos(ImVec2(origin.x, origin.y + 256));
}
