/*
 * Keeps one process-wide map from key to rectangle and holding window. A capture call right after
 * a widget reads ImGui's last item and stores it, replacing an earlier entry of the same key; find
 * and all read the map back. Disabling stops new records but keeps the old ones, so only clear
 * empties the map.
 */
#include "app/ui_probe.h"

#include <unordered_map>

#include <imgui_internal.h>

namespace ui_probe {
namespace {
bool isEnabled = false;
struct Recorded {
    Rect rect;
    Holder holder;
};
std::unordered_map<std::string, Recorded>& items()
{
    static std::unordered_map<std::string, Recorded> map;
    return map;
}

// With no context or no current window the holder stays empty, which record takes as the sign to
// skip the label lookup.
Holder currentHolder()
{
    Holder holder;
    const ImGuiWindow* window = ImGui::GetCurrentContext() != nullptr ? ImGui::GetCurrentWindowRead() : nullptr;
    if (window == nullptr)
        return holder;
    holder.window = window->Name;
    holder.root = window->RootWindow != nullptr ? window->RootWindow->Name : window->Name;
    holder.inner = Rect{window->InnerRect.Min, window->InnerRect.Max};
    holder.scroll = window->Scroll;
    holder.scrollMax = window->ScrollMax;
    return holder;
}

// The key's last part is the item's label when it gives the item's ID.
std::string shownLabel(const std::string& key)
{
    const ImGuiContext& g = *ImGui::GetCurrentContext();
    if (g.CurrentWindow == nullptr || g.LastItemData.ID == 0)
        return {};
    // Tries the whole key, then the part after its last slash: for "Tool/Save##2" the second try
    // hashes "Save##2" and, on a match, gives "Save". GetID uses the current ID stack, so the
    // capture must run under the one the item was drawn with.
    for (const size_t start : {size_t(0), key.rfind('/') == std::string::npos ? size_t(0) : key.rfind('/') + 1}) {
        const std::string candidate = key.substr(start);
        if (ImGui::GetID(candidate.c_str()) == g.LastItemData.ID)
            return candidate.substr(0, candidate.find("##"));
    }
    return {};
}

void record(std::string key, Rect rect)
{
    Holder holder = currentHolder();
    if (!holder.window.empty())
        holder.label = shownLabel(key);
    items()[std::move(key)] = Recorded{rect, std::move(holder)};
}
}  // namespace

void setEnabled(bool on) { isEnabled = on; }
bool enabled() { return isEnabled; }

void capture(const char* key)
{
    if (isEnabled)
        record(key, Rect{ImGui::GetItemRectMin(), ImGui::GetItemRectMax()});
}

void capture(const char* key, int index)
{
    if (isEnabled)
        record(std::string(key) + "#" + std::to_string(index), Rect{ImGui::GetItemRectMin(), ImGui::GetItemRectMax()});
}

void captureRect(const char* key, int index, ImVec2 min, ImVec2 max)
{
    // No label is looked up, as the last item is not what this rectangle shows.
    if (isEnabled)
        items()[std::string(key) + "#" + std::to_string(index)] = Recorded{Rect{min, max}, currentHolder()};
}

std::optional<Rect> find(const std::string& key)
{
    auto it = items().find(key);
    if (it == items().end())
        return std::nullopt;
    return it->second.rect;
}

std::vector<Entry> all()
{
    std::vector<Entry> entries;
    entries.reserve(items().size());
    for (const auto& [key, recorded] : items())
        entries.push_back({key, recorded.rect, recorded.holder});
    return entries;
}

void clear() { items().clear(); }
}  // namespace ui_probe
