// The sprite editor alone on screen, with helpers to reach its canvas and to
// read back what a window drew (text glyphs, filled colours).
#pragma once

#include <cstdio>
#include <string>

#include "gui/headless.h"
#include "gui/pattern_print.h"
#include "tools/sprite_editor/tool_sprite_editor.h"

class PatternEditingTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        for (ToolBase* tool : app->tools)
            if (tool != &program->spriteEditor)
                tool->setOpen(false);
        moveMouse(ImVec2(1900, 1070));  // nowhere
        frames(3);                      // auto-sized windows settle in a few frames
    }

    ToolSpriteEditor& editor() { return program->spriteEditor; }
    SpritePattern& pattern(int index) { return project().patterns[size_t(index)]; }
    SpritePattern& current() { return pattern(editor().state.currentPattern); }

    ImVec2 cellCentre(int x, int y) const
    {
        const ImVec2 origin = program->spriteEditor.canvas.origin;
        return ImVec2(origin.x + 15.0f * x + 7.5f, origin.y + 15.0f * y + 7.5f);
    }

    // One frame with the mouse at `pos` and the buttons as given.
    void frameWithMouse(ImVec2 pos, bool left, bool right = false)
    {
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = pos;
        io.MouseDown[0] = left;
        io.MouseDown[1] = right;
        frame();
    }

    void releaseMouse()
    {
        ImGuiIO& io = ImGui::GetIO();
        io.MouseDown[0] = io.MouseDown[1] = false;
        frame();
    }

    // The project is marked unsaved in the frame after an edit.
    bool unsavedAfterNextFrame()
    {
        frame();
        return project().unsaved;
    }

    // A pattern with no symmetry, distinct line colours and a few OR bits.
    static SpritePattern asymmetricPattern()
    {
        SpritePattern p = SpritePattern::blank();
        for (int x = 0; x < 16; ++x)
            for (int y = 0; y < 16; ++y)
                p.setPixel(x, y, (x * 7 + y * 3 + x * y) % 5 == 0 ? 1 : 0);
        p.setPixel(0, 0, 1);
        p.setPixel(1, 0, 1);
        for (int y = 0; y < 16; ++y) {
            p.lineColour[size_t(y)] = (y * 5 + 1) % 16;
            p.lineOr[size_t(y)] = y % 3 == 0;
        }
        return p;
    }

    static ImGuiWindow* windowNamed(const std::string& fragment)
    {
        ImGuiContext& g = *ImGui::GetCurrentContext();
        for (ImGuiWindow* w : g.Windows)
            if (w->Active && std::string(w->Name).find(fragment) != std::string::npos)
                return w;
        return nullptr;
    }

    // The visible characters a window drew this frame inside `rect` (the whole
    // window when rect is empty), in drawing order; blanks draw nothing.
    static std::string drawnText(const ImGuiWindow* window, ui_probe::Rect rect = {})
    {
        std::string text;
        if (window == nullptr)
            return text;
        const ImFont* font = ImGui::GetFont();
        const bool anywhere = rect.max.x <= rect.min.x;
        const ImVector<ImDrawVert>& v = window->DrawList->VtxBuffer;
        for (int i = 0; i + 2 < v.Size; ++i) {
            if (!anywhere && (v[i].pos.x < rect.min.x - 1 || v[i].pos.y < rect.min.y - 1 ||
                              v[i].pos.x > rect.max.x + 1 || v[i].pos.y > rect.max.y + 1))
                continue;
            for (const ImFontGlyph& glyph : font->Glyphs)
                if (glyph.Visible && v[i].uv.x == glyph.U0 && v[i].uv.y == glyph.V0 && v[i + 1].uv.x == glyph.U1 &&
                    v[i + 1].uv.y == glyph.V0 && v[i + 2].uv.x == glyph.U1 && v[i + 2].uv.y == glyph.V1) {
                    text += char(glyph.Codepoint);
                    break;
                }
        }
        return text;
    }

    // Vertices of a window's draw list in `colour` (a filled rectangle has four).
    static int verticesInColour(const ImGuiWindow* window, ImU32 colour)
    {
        int count = 0;
        if (window != nullptr)
            for (const ImDrawVert& vertex : window->DrawList->VtxBuffer)
                if (vertex.col == colour)
                    ++count;
        return count;
    }

    // Vertices of `colour` drawn by `window` inside `rect`.
    static int verticesInColourWithin(const ImGuiWindow* window, ImU32 colour, const ui_probe::Rect& rect)
    {
        int count = 0;
        if (window != nullptr)
            for (const ImDrawVert& vertex : window->DrawList->VtxBuffer)
                if (vertex.col == colour && vertex.pos.x >= rect.min.x && vertex.pos.x <= rect.max.x
                    && vertex.pos.y >= rect.min.y && vertex.pos.y <= rect.max.y)
                    ++count;
        return count;
    }

    static std::string tooltipText() { return drawnText(windowNamed("##Tooltip_")); }

    static std::string twoDigits(int n)
    {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%02i", n);
        return buffer;
    }
};
