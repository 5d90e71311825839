// The interface scale: the choices of the "View" menu, the default taken from
// the display's density, and the scale in use, which panels multiply their
// fixed sizes by.
#pragma once

#include <array>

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

// The scale in use, 100 at start.
int percent();
float factor();
void setPercent(int percent);
// `pixels` at 100%, at the scale in use.
float px(float pixels);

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
