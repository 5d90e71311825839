// The preview's view of each Sprite GFX: every one keeps its own offsets, so
// switching to another and back finds each where it was left.
#pragma once

#include <optional>
#include <vector>

struct PreviewOffsets {
    float x = 0.0f, y = 0.0f;
    bool operator==(const PreviewOffsets&) const = default;
};

class PreviewViews {
public:
    // The offsets kept for Sprite GFX `gfx`, or null when it was never shown.
    const PreviewOffsets* find(int gfx) const;
    void keep(int gfx, PreviewOffsets offsets);
    // Sprite GFX `gfx` left the list: the views of the later ones move down one place.
    void erase(int gfx);
    void clear() { byGfx.clear(); }

private:
    std::vector<std::optional<PreviewOffsets>> byGfx;
};
