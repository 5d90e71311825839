/*
 * Builds the palettes a project can get and removes listed ones, never the one at index 0.
 */
#include "msx/preset_palettes.h"

#include <string>

Palette addedPalette(size_t paletteCount)
{
    // Parentheses matter: braces would make two entries, 16 and 0x5505.
    return Palette{"NONAME" + std::to_string(paletteCount), std::vector<PaletteEntry>(16, 0x5505)};
}

bool erasePalette(std::vector<Palette>& palettes, int index)
{
    if (index < 1 || size_t(index) >= palettes.size())
        return false;
    // Later palettes move down one, so indices held above `index` go stale.
    palettes.erase(palettes.begin() + index);
    return true;
}

const std::vector<Palette>& presetPalettes()
{
    // Built on the first call and shared by later ones.
    static const std::vector<Palette> presets = {
        {"MSX1",
         {0x0000, 0x0000, 0x2205, 0x3306, 0x2502, 0x3703, 0x5102, 0x2706, 0x6202, 0x7303, 0x6306, 0x6406, 0x1104,
          0x5503, 0x6606, 0x7707}},
        {"MSX2-KETRA",
         {0x0000, 0x1101, 0x2104, 0x5106, 0x0402, 0x0704, 0x4101, 0x3706, 0x5201, 0x7203, 0x7105, 0x7307, 0x2102,
          0x6502, 0x5505, 0x7707}},
        {"MSX2-KETRA2",
         {0x0000, 0x0201, 0x3104, 0x5206, 0x1402, 0x2704, 0x2101, 0x4706, 0x5101, 0x6203, 0x5204, 0x7306, 0x2102,
          0x5402, 0x6405, 0x7707}},
    };
    return presets;
}
