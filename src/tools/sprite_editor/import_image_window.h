// The "Import Image" window: a modal over the editor with the options of an
// import (the palette to match or a new one, a frame size for a sheet and the
// frames to take, the background colours, the match's tolerance, colour
// reduction) and, before anything changes, the picture beside what the
// import makes of it, with the changed pixels marked, and what it makes or
// why it cannot. "Import" makes it one step of the history.
#pragma once

#include <string>
#include <vector>

#include "app/tool_base.h"
#include "editor/import_session.h"
#include "tools/sprite_editor/editor_panel.h"
#include "tools/sprite_editor/picture_view.h"

class ImportImageWindow : public EditorPanel, public ModalWindow {
public:
    ImportImageWindow(Document& document, EditorState& state) : EditorPanel(document, state) {}

    // Reads the picture and opens the window; false with the reason when the
    // file cannot be read.
    bool begin(const std::string& path, std::string& error);
    void begin(Picture picture, std::string name);

    // Draws the window while an import is open. True in the frame the import
    // was made.
    bool draw();
    bool showing() const { return session.active(); }

    ImportSession session;
    // The frames of the last import, for an animation of a sheet.
    std::vector<AnimationFrame> lastFrames;

protected:
    bool wantsToShow() const override { return session.active(); }
    const char* popupName() const override;
    void drawContent() override;

private:
    void drawPaletteChoice();
    void drawFrameChoice();
    void drawColourChoices();
    void drawBackgroundChoices();
    void drawFrameGrid();
    void drawPictures();
    void drawPreview();
    std::string paletteLabel(int index) const;

    PictureView sourceView;
    PictureView resultView;
    bool imported = false;  // in the frame the import was made
};
