// Common frame of every tool window: title, flags, colour theme, open flag,
// the three message popups and the changed flag.
#pragma once

#include <string>
#include <vector>

#include "project/project.h"

class ToolBase {
public:
    ToolBase() = default;
    virtual ~ToolBase() = default;

    // Slot 0: the palette row (16 colour buttons); returns the clicked index or -1.
    virtual int editPalette(std::vector<PaletteEntry>& entries, bool openEditor);
    virtual void init() {}
    virtual void update();
    virtual void draw();

    void pushToolColours() const;
    static void popToolColours();
    void raiseError(const std::string& text);
    void raiseDone(const std::string& text);
    void raiseAttention(const std::string& text);

    std::string title = "No Tool Title";
    int windowFlags = 0;
    float hue = 0.0f;
    bool open = false;
    bool showError = false;
    bool showDone = false;
    bool showAttention = false;
    bool attentionAnswered = false;
    bool attentionAccepted = false;
    std::string errorText;
    std::string doneText;
    std::string attentionText;
    bool changed = false;

protected:
    void colourEditorPopup(const char* popupId, PaletteEntry* word);

private:
    bool beginMessagePopup(const char* name);
    void captureButton(const char* name) const;
};

void openOrFocus(ToolBase& tool);

// Call right before beginning a tool window: gives the window its place in the
// first layout (side by side, under the main menu bar) when no settings file
// has placed it yet. A window the layout does not know keeps the library's place.
void placeOnFirstUse(const char* windowName);

// Pushes the three button colours for hue h; pop them with ImGui::PopStyleColor(3).
void pushButtonHue(float h);
