/*
 * Weighs red, green and blue into one brightness, ignoring alpha, and splits at 128.
 */
#include "app/core/contrast.h"

uint32_t contrastingColour(uint32_t rgba)
{
    const float r = float(rgba & 0xFF), g = float((rgba >> 8) & 0xFF), b = float((rgba >> 16) & 0xFF);
    const float luma = 0.299f * r + 0.587f * g + 0.114f * b;
    return luma >= 128.0f ? opaqueBlack : opaqueWhite;
}
