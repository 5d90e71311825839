// The editor's import of a picture, from the chosen file to the step in the
// history: the options the import window edits, the plan they give (made
// again only when they change), and the import carried out as one step.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "document/apply_import.h"
#include "document/document.h"
#include "editor/editor_state.h"
#include "msx/picture.h"
#include "msx/picture_import.h"

struct ImportChoices {
    int palette = 1;           // the palette to match, 1 .. palettes - 1
    bool newPalette = false;   // make one from the picture instead
    bool sheet = false;        // cut the picture into frames of frameWidth x frameHeight
    int frameWidth = 16;
    int frameHeight = 16;
    bool approximate = false;
    bool makeAnimation = true;  // a sheet also makes an animation of its frames
    bool operator==(const ImportChoices&) const = default;
};

// The frame side of a sheet that a picture larger than sprite space most
// likely is: a row or column of square frames as tall (or wide) as the
// picture. Nothing when the picture fits sprite space or is no such strip.
std::optional<int> guessedSheetFrame(int width, int height);

class ImportSession {
public:
    // Reads the PNG at `path` and starts with `currentPalette` chosen; false
    // with the reason when the file cannot be read (nothing starts then).
    bool start(const std::string& path, int currentPalette, std::string& error);
    void start(Picture picture, std::string name, int currentPalette);
    void cancel();
    bool active() const { return isActive; }

    ImportChoices choices;
    const Picture& picture() const { return source; }
    const std::string& name() const { return baseName; }

    // The plan for the current choices.
    const picture_import::Plan& plan(const Project& project);
    // What the window shows of it.
    const std::vector<std::string>& preview(const Project& project);

    // Imports as one step of the history, makes the first new Sprite GFX
    // current (and the palette it is in), and ends the session; a sheet with
    // makeAnimation on also adds an animation of its frames in that step.
    // False, with nothing changed, when the picture cannot be imported.
    // `frames` gets the frames of a sheet.
    bool commit(Document& document, EditorState& state,
                std::vector<AnimationFrame>* frames = nullptr);

private:
    picture_import::Options options() const;
    void addSheetAnimation(Document& document, const picture_import::Plan& made) const;

    bool isActive = false;
    Picture source;
    std::string baseName;
    bool planned = false;
    ImportChoices plannedChoices;
    picture_import::Plan cached;
    std::vector<std::string> lines;
};
