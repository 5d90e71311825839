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
    int frameWidth = spriteGeometry.patternSide;
    int frameHeight = spriteGeometry.patternSide;
    bool approximate = false;
    bool makeAnimation = true;  // a sheet also makes an animation of its frames
    int tolerance = picture_import::levelTolerance;
    bool transparentTopLeft = false;  // the top-left pixel's colour is background
    std::vector<picture_import::Rgb> backgroundColours;  // opaque colours that are background too
    bool keepMagenta = false;         // (255, 0, 255) is a colour, not background
    bool reduce = false;              // with newPalette: any number of colours brought to 15
    bool dither = false;
    std::vector<int> skippedFrames;   // frames of the sheet left out (counted from 1)
    bool operator==(const ImportChoices&) const = default;
};

// What the import makes, as a picture of the same size as the source: each
// made Sprite GFX composed with the chip's rules at its frame's place, and
// where that differs from the picture (a colour moved to the palette or
// reduced).
struct ImportResult {
    Picture picture;               // blank when the plan is refused
    std::vector<uint8_t> changed;  // 1 per pixel that differs from the picture, row-major
    int changedPixels = 0;
};

// The frame side of a sheet that a picture larger than sprite space most
// likely is: a row or column of square frames as tall (or wide) as the
// picture. Nothing when the picture fits sprite space or is no such strip.
std::optional<int> guessedSheetFrame(int width, int height);

// The frame size a sheet most likely has: the square cells of a strip, else
// the first of the usual sprite sizes that cuts the picture into whole
// frames, else the picture's largest common square.
int likelyFrameSide(int width, int height);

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
    // The made Sprite GFX composed in place, for the picture beside the source.
    const ImportResult& result(const Project& project);
    // Counts up each time the source or the result is made anew.
    uint64_t sourceVersion() const { return sourceMade; }
    uint64_t resultVersion() const { return resultCount; }
    // The colour of source pixel (x, y) taken as background, or dropped
    // again when it already is.
    void toggleBackgroundAt(int x, int y);
    // The frames a sheet is cut into (0 when the frame size does not fit).
    int frameCount() const;
    bool frameSkipped(int number) const;
    void setFrameSkipped(int number, bool skipped);
    // Ticks "Sprite sheet" with the frame size the picture most likely has.
    void chooseSheet(bool sheet);

    // Imports as one step of the history, makes the first new Sprite GFX
    // current (and the palette it is in), and ends the session; a sheet with
    // makeAnimation on also adds an animation of its frames in that step.
    // False, with nothing changed, when the picture cannot be imported.
    // `frames` gets the frames of a sheet.
    bool commit(Document& document, EditorState& state,
                std::vector<AnimationFrame>* frames = nullptr);

private:
    picture_import::Options options() const;
    picture_import::Background background() const;
    void addSheetAnimation(Document& document, const picture_import::Plan& made) const;

    bool isActive = false;
    Picture source;
    std::string baseName;
    bool planned = false;
    ImportChoices plannedChoices;
    picture_import::Plan cached;
    std::vector<std::string> lines;
    bool resultMade = false;
    ImportResult made;
    uint64_t sourceMade = 0;
    uint64_t resultCount = 0;
};
