/*
 * Records the screen rectangles of drawn items by key while enabled, for lookup through find or
 * all. An entry stays until it is overwritten or cleared, so an item no longer drawn keeps its
 * last rectangle.
 */
#include "app/ui_probe.h"

#include <unordered_map>

namespace ui_probe {
namespace {
bool isEnabled = false;
std::unordered_map<std::string, Rect>& items()
{
    static std::unordered_map<std::string, Rect> map;
    return map;
}
}  // namespace

void setEnabled(bool on) { isEnabled = on; }
bool enabled() { return isEnabled; }

// Reads the last item submitted to ImGui, so it must be called before another item follows.
void capture(const char* key)
{
    if (isEnabled)
        items()[key] = Rect{ImGui::GetItemRectMin(), ImGui::GetItemRectMax()};
}

void capture(const char* key, int index)
{
    // The key "Tools/item" with index 3 is stored as "Tools/item#3", which is what find expects.
    if (isEnabled)
        items()[std::string(key) + "#" + std::to_string(index)] = Rect{ImGui::GetItemRectMin(), ImGui::GetItemRectMax()};
}

void captureRect(const char* key, int index, ImVec2 min, ImVec2 max)
{
    if (isEnabled)
        items()[std::string(key) + "#" + std::to_string(index)] = Rect{min, max};
}

std::optional<Rect> find(const std::string& key)
{
    auto it = items().find(key);
    if (it == items().end())
        return std::nullopt;
    return it->second;
}

std::vector<Entry> all()
{
    std::vector<Entry> entries;
    entries.reserve(items().size());
    for (const auto& [key, rect] : items())
        entries.push_back({key, rect});
    return entries;
}

void clear() { items().clear(); }
}  // namespace ui_probe
