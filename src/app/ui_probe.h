// Where labelled widgets were drawn, recorded only while enabled (headless
// tests enable it to find buttons by name; the program never does).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <imgui.h>

namespace ui_probe {
struct Rect {
    ImVec2 min, max;
    ImVec2 centre() const { return ImVec2((min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f); }
};

void setEnabled(bool on);
bool enabled();
// Records the last item's rectangle under `key`.
void capture(const char* key);
void capture(const char* key, int index);  // key + "#" + index, for rows drawn in a loop
// Records a rectangle that is not an item (a cell of a drawn map) under key + "#" + index.
void captureRect(const char* key, int index, ImVec2 min, ImVec2 max);
std::optional<Rect> find(const std::string& key);
// Where an item was drawn in the window that holds it (the innermost one: a
// child region has its own scrolling), so that a test can tell whether
// scrolling brings it into view.
struct Holder {
    std::string window;  // the window's name ("Sprite Editor", "Sprite Editor/Bank_1234")
    std::string root;    // the tool window it is in
    Rect inner;          // the window's visible inner part, on the screen
    ImVec2 scroll, scrollMax;
    // The text the item shows, when the key's last part is its label (a
    // button, a check box); empty otherwise.
    std::string label;
};
struct Entry {
    std::string key;
    Rect rect;
    Holder holder;
};
// Every rectangle recorded since the last clear with its key, in no particular order.
std::vector<Entry> all();
void clear();
}  // namespace ui_probe
