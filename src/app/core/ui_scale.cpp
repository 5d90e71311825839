/*
 * Holds the scale in use as one of the fixed choices, along with its factor for the inline
 * readers. Percentages that are set, stored, read back or requested go through nearestChoice
 * first. A request waits apart until takeRequest hands it over and clears it; the caller then
 * applies it with setPercent.
 */
#include "app/core/ui_scale.h"

#include <cmath>
#include <cstdlib>

#include "app/core/settings_file.h"

namespace ui_scale {
namespace {
int current = 100;
int requested = 0;
}

float detail::currentFactor = 1.0f;

int defaultPercent(float dpi)
{
    // Written as a negated test so that NaN is refused too.
    if (!(dpi > 0.0f) || !std::isfinite(dpi))
        return choices.front();
    // 140 dpi is 145.8%, raised to about 153, so 150 is chosen; without the 5% it would be 125.
    const float wanted = dpi / baseDpi * 100.0f * 1.05f;
    int best = choices.front();
    for (int choice : choices)
        if (float(choice) <= wanted)
            best = choice;
    return best;
}

int nearestChoice(int percent)
{
    int best = choices.front();
    // A tie keeps the smaller choice: 175 gives 150, not 200.
    for (int choice : choices)
        if (std::abs(choice - percent) < std::abs(best - percent))
            best = choice;
    return best;
}

int percent() { return current; }
void setPercent(int percent)
{
    current = nearestChoice(percent);
    detail::currentFactor = float(current) / 100.0f;
}

float fontSize(int percent) { return std::round(baseFontSize * float(nearestChoice(percent)) / 100.0f); }

int startPercent(const Settings& settings, float dpi)
{
    if (const std::optional<long long> kept = settings.getInteger(settings_keys::uiScale, 1, 1000))
        return nearestChoice(int(*kept));
    return defaultPercent(dpi);
}

void storePercent(Settings& settings, int percent) { settings.setInteger(settings_keys::uiScale, nearestChoice(percent)); }

void request(int percent) { requested = nearestChoice(percent); }

int takeRequest()
{
    const int percent = requested;
    requested = 0;
    return percent;
}

}  // namespace ui_scale
