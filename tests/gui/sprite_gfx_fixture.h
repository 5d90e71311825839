// Helpers for the headless tests of the Sprite GFX column, the layer table and
// the preview.
#pragma once

#include <cstring>
#include <string>

#include "gui/pattern_editing_fixture.h"
#include "msx/composition.h"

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

    // Whether the preview drew a fill of `colour` over the centre of
    // sprite-space pixel (x, y) at the current zoom and offsets, whatever
    // rectangle drew it and whatever lies on top (a warning mark).
    bool previewShows(int x, int y, ImU32 colour)
    {
        ImGuiWindow* window = preview();
        if (window == nullptr)
            return false;
        const ImVec2 o = previewOrigin();
        const PreviewPanel& view = editor().preview;
        const float z = view.pixelSide();
        const ImVec2 c(o.x + (float(x) - view.offsetX + 0.5f) * z, o.y + (float(y) - view.offsetY + 0.5f) * z);
        // AddRectFilled's four corners: top left, top right, bottom right, bottom left.
        const ImVector<ImDrawVert>& v = window->DrawList->VtxBuffer;
        for (int i = 0; i + 3 < v.Size; ++i)
            if (v[i].col == colour && v[i + 2].col == colour && v[i + 1].pos.y == v[i].pos.y
                && v[i + 1].pos.x == v[i + 2].pos.x && v[i + 3].pos.x == v[i].pos.x && v[i + 3].pos.y == v[i + 2].pos.y
                && v[i].pos.x <= c.x && c.x < v[i + 2].pos.x && v[i].pos.y <= c.y && c.y < v[i + 2].pos.y)
                return true;
        return false;
    }

    // Pattern `index` with pixel (x, y) set on line y of colour `code`.
    void setPixel(int index, int x, int y, int code, bool orBit)
    {
        SpritePattern& p = project().patterns.at(size_t(index));
        p.setPixel(x, y, 1);
        p.lineColour[size_t(y)] = code;
        p.lineOr[size_t(y)] = orBit;
    }

    const PixelStack& stackAt(int x, int y) { return editor().preview.composed().stacks.at(size_t(stackIndex(x, y))); }
};
