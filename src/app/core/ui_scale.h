// The interface scale: the choices of the "View" menu, the default taken from
// the display's density, and the scale in use, which panels multiply their
// fixed sizes by.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>

class Settings;

namespace ui_scale {

inline constexpr std::array<int, 5> choices = {100, 125, 150, 200, 300};
// A display of this many dots per inch shows the interface at 100%.
inline constexpr float baseDpi = 96.0f;
// The text height at 100%, in pixels.
inline constexpr float baseFontSize = 13.0f;

// The largest choice not above the display's density (with 5% to spare, so a
// 140-dpi panel is 150%); 100% when the density is unknown or low.
int defaultPercent(float dpi);
// A stored or typed percentage as the nearest choice.
int nearestChoice(int percent);

namespace detail {
// The factor of the scale in use; read through factor().
extern float currentFactor;
// std::round (halves away from zero) without a library call, for the sizes
// panels ask for many times a frame.
inline float roundHalfAway(float value)
{
    if (!(std::fabs(value) < 8388608.0f))  // 2^23 and above are whole already; NaN stays NaN
        return value;
    const float whole = float(int32_t(value));
    const float rest = value - whole;
    const float rounded = rest >= 0.5f ? whole + 1.0f : rest <= -0.5f ? whole - 1.0f : whole;
    return std::copysign(rounded, value);  // -0.3 rounds to -0, as std::round does
}
}  // namespace detail

// The scale in use, 100 at start.
int percent();
inline float factor() { return detail::currentFactor; }
void setPercent(int percent);
// `pixels` at 100%, at the scale in use.
inline float px(float pixels) { return detail::roundHalfAway(pixels * factor()); }

float fontSize(int percent);

// The scale to start with: the one kept in `settings` (as the nearest choice),
// else the display's default.
int startPercent(const Settings& settings, float dpi);
void storePercent(Settings& settings, int percent);

// A change asked for during a frame (the "View" menu), made before the next
// one, when the fonts may be rebuilt. takeRequest returns 0 when none waits.
void request(int percent);
int takeRequest();

}  // namespace ui_scale
