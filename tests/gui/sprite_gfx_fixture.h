// Helpers for the headless tests of the Sprite GFX column, the layer table and
// the preview.
#pragma once

#include <cstring>
#include <string>

#include "gui/pattern_editing_fixture.h"
#include "tools/sprite_editor/core/composition.h"

class SpriteGfxTest : public PatternEditingTest {
protected:
    std::vector<SpriteGfx>& gfxList() { return project().spritesGFX; }
    SpriteGfx& currentGfx() { return gfxList().at(size_t(editor().state.currentGfx)); }
    const Palette& palette() { return project().palettes.at(size_t(editor().state.currentPalette)); }

    // Lets a change made in the last frame reach the project, then clears the flag.
    void markSaved()
    {
        frame();
        project().unsaved = false;
    }

    void addGfx(int pattern = 0)
    {
        editor().state.currentPattern = pattern;
        clickItem("ADD SPRITE GFX");
    }

    // Clicks a text field, replaces its text and presses Enter.
    void enter(const std::string& field, const char* text)
    {
        clickItem(field);
        selectAll();
        typeText(text);
        pressKey(keys::Return);
    }

    void selectAll()
    {
        setKey(keys::LeftCtrl, true);
        pressKey(keys::A);
        setKey(keys::LeftCtrl, false);
        frame();
    }

    // Is the widget recorded in the last frame? (The probe keeps old entries.)
    bool drawnNow(const std::string& key)
    {
        ui_probe::clear();
        frame();
        return ui_probe::find(key).has_value();
    }

    // The preview child window, whether or not it was drawn in the last frame.
    static ImGuiWindow* preview()
    {
        for (ImGuiWindow* window : ImGui::GetCurrentContext()->Windows)
            if (std::strstr(window->Name, "/SpriteGFXPreview_") != nullptr)
                return window;
        return nullptr;
    }
    ImVec2 previewOrigin()
    {
        ImGuiWindow* window = preview();
        return window != nullptr ? window->DC.CursorStartPos : ImVec2(-1000, -1000);
    }

    // Whether the last frame filled the rectangle min..max with `colour` in `window`.
    static bool filledRect(ImGuiWindow* window, ImVec2 min, ImVec2 max, ImU32 colour)
    {
        if (window == nullptr)
            return false;
        const ImVector<ImDrawVert>& v = window->DrawList->VtxBuffer;
        for (int i = 0; i + 3 < v.Size; ++i)
            if (v[i].col == colour && v[i + 2].col == colour && v[i].pos.x == min.x && v[i].pos.y == min.y &&
                v[i + 2].pos.x == max.x && v[i + 2].pos.y == max.y && v[i + 1].pos.x == max.x && v[i + 1].pos.y == min.y)
                return true;
        return false;
    }

    // The preview square of sprite-space pixel (x, y) at the current zoom and offsets.
    bool previewShows(int x, int y, ImU32 colour)
    {
        const ImVec2 o = previewOrigin();
        const PreviewPanel& view = editor().preview;
        const float z = float(view.zoom);
        const ImVec2 min(o.x + (float(x) - view.offsetX) * z, o.y + (float(y) - view.offsetY) * z);
        return filledRect(preview(), min, ImVec2(min.x + z, min.y + z), colour);
    }

    // Pattern `index` with pixel (x, y) set on line y of colour `code`.
    void setPixel(int index, int x, int y, int code, bool orBit)
    {
        SpritePattern& p = project().sprites.at(size_t(index));
        p.setPixel(x, y, 1);
        p.lineColour[size_t(y)] = code;
        p.lineOr[size_t(y)] = orBit;
    }

    const PixelStack& stackAt(int x, int y) { return editor().preview.composed.stacks.at(size_t(stackIndex(x, y))); }
};
