/*
 * Rebuilds the font atlas and the style sizes for an interface scale. Menus only leave a request
 * in ui_scale; applyRequested takes it between frames and passes it to apply, which does the whole
 * change.
 */
#include "app/ui_fonts.h"

#include <cstdio>

#include <imgui.h>

#include "app/core/ui_scale.h"

namespace ui_fonts {
namespace {

bool readable(const char* path)
{
    if (path == nullptr)
        return false;
    // The atlas aborts on a font file it cannot open: look first.
    FILE* file = std::fopen(path, "rb");
    if (file == nullptr)
        return false;
    std::fclose(file);
    return true;
}

void setStyleSizes(float factor)
{
    ImGuiStyle& style = ImGui::GetStyle();
    ImGuiStyle scaled;  // the default sizes
    // Scaling starts from the defaults, not from the style in use, so factors do not multiply: 1.5
    // followed by 2 gives 2, not 3.
    scaled.ScaleAllSizes(factor);
    // Only sizes change: the colours and flags already set stay.
    for (int i = 0; i < ImGuiCol_COUNT; ++i)
        scaled.Colors[i] = style.Colors[i];
    scaled.Alpha = style.Alpha;
    scaled.AntiAliasedLines = style.AntiAliasedLines;
    scaled.AntiAliasedLinesUseTex = style.AntiAliasedLinesUseTex;
    scaled.AntiAliasedFill = style.AntiAliasedFill;
    style = scaled;
}

}  // namespace

bool apply(int percent, const char* fontPath)
{
    ui_scale::setPercent(percent);
    const float size = ui_scale::fontSize(ui_scale::percent());
    ImGuiIO& io = ImGui::GetIO();
    // Clearing drops the previous scale's font, so ImFont pointers obtained earlier are no longer
    // valid.
    io.Fonts->Clear();
    bool vector = false;
    if (readable(fontPath)) {
        vector = io.Fonts->AddFontFromFileTTF(fontPath, size) != nullptr;
    }
    if (!vector) {
        ImFontConfig config;
        config.SizePixels = size;
        io.Fonts->AddFontDefault(&config);
    }
    io.Fonts->Build();
    setStyleSizes(ui_scale::factor());
    return vector;
}

bool applyRequested()
{
    const int percent = ui_scale::takeRequest();
    // Zero means that nothing was requested; the scale already in use needs no rebuild.
    if (percent == 0 || percent == ui_scale::percent())
        return false;
    apply(percent);
    return true;
}

}  // namespace ui_fonts
