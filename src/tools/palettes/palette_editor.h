// Test support for the palette row: while a PaletteRowProbe lives, the rows
// drawn record entry i's button in ui_probe as "<key>#i". Costs nothing while
// ui_probe is disabled.
#pragma once

class PaletteRowProbe {
public:
    explicit PaletteRowProbe(const char* key);
    PaletteRowProbe(const char* key, int row);  // key + " " + row, one per palette
    ~PaletteRowProbe();
    PaletteRowProbe(const PaletteRowProbe&) = delete;
    PaletteRowProbe& operator=(const PaletteRowProbe&) = delete;
};
