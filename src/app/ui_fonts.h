// The font and the style sizes of the interface at a scale.
#pragma once

namespace ui_fonts {

// DejaVu Sans, from fonts-dejavu-core.
inline constexpr const char* defaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Makes `percent` (a choice of ui_scale) the scale in use: rebuilds the font
// atlas with the vector font at `fontPath` rendered at the scale's text size
// (the built-in font at that size when the file cannot be read) and sets the
// style's sizes for the scale. Returns whether the vector font was used. Call
// it outside a frame; the renderer must then upload the font texture again.
bool apply(int percent, const char* fontPath = defaultFontPath);

// Applies the scale the interface asked for since the last call, if any and
// if it differs from the one in use; true when the fonts were rebuilt.
bool applyRequested();

}  // namespace ui_fonts
