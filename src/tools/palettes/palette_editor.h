// The palette row (16 colour buttons) with its colour editor popups, and test
// support for it: while a PaletteRowProbe lives, the rows drawn record entry
// i's button in ui_probe as "<key>#i". The probe costs nothing while ui_probe
// is disabled.
#pragma once

#include <vector>

#include "project/project.h"

// What the colour editor popup of a row did in this frame.
struct ColourEdit {
    int index = -1;          // the entry whose popup is open, -1 for none
    PaletteEntry word = 0;   // the entry's new word, when `changed`
    bool changed = false;    // a slider moved
    bool dragStarted = false;
    bool dragEnded = false;
};

// Draws the buttons of `entries` (at most 16); returns the clicked index or
// -1. With `edit`, a click opens that entry's colour editor popup and the
// popup reports into *edit; the entries themselves are never written.
int paletteRow(const std::vector<PaletteEntry>& entries, ColourEdit* edit);

class PaletteRowProbe {
public:
    explicit PaletteRowProbe(const char* key);
    PaletteRowProbe(const char* key, int row);  // key + " " + row, one per palette
    ~PaletteRowProbe();
    PaletteRowProbe(const PaletteRowProbe&) = delete;
    PaletteRowProbe& operator=(const PaletteRowProbe&) = delete;
};
