/*
 * Derives every OR table from orCode and turns palette words into luminosities, which
 * twoColourEntries can take to put the brighter code of a pair first.
 */
#include "msx/or_colours.h"

#include <utility>

namespace or_colours {

FullTable fullTable()
{
    FullTable table{};
    for (int r = 0; r < codeCount; ++r)
        for (int c = 0; c < codeCount; ++c)
            table[size_t(r)][size_t(c)] = orCode(r, c);
    return table;
}

TwoColourList twoColourEntries(const Luminosities* luminosity)
{
    TwoColourList list{};
    size_t next = 0;
    for (int d : firstCodes)
        for (int e = d; e < codeCount; ++e) {
            const int o = orCode(d, e);
            // A pair is listed only when its OR differs from both codes: 1 and 2 give 3 and are
            // listed, 1 and 3 give 3 and are not. This also drops e == d. The size test keeps
            // `next` inside the fixed array.
            if (o == d || o == e || next >= list.size())
                continue;
            TwoColourEntry& entry = list[next++];
            entry.first = d;
            entry.second = e;
            entry.shown = {d, e, o};
            // Only a strictly brighter second code moves ahead.
            if (luminosity != nullptr && (*luminosity)[size_t(e)] > (*luminosity)[size_t(d)])
                std::swap(entry.shown[0], entry.shown[1]);
        }
    return list;
}

float luminosity(PaletteEntry word)
{
    // The shifts below rely on red being in the low byte, then green, then blue.
    const uint32_t rgba = paletteEntryToRgba(word);
    const float r = float(rgba & 0xFF) / 255.0f;
    const float g = float((rgba >> 8) & 0xFF) / 255.0f;
    const float b = float((rgba >> 16) & 0xFF) / 255.0f;
    return 0.299f * r + 0.587f * g + 0.114f * b;
}

Luminosities paletteLuminosities(const Palette& palette)
{
    Luminosities result{};
    for (size_t k = 0; k < result.size(); ++k)
        result[k] = luminosity(k < palette.entries.size() ? palette.entries[k] : 0);
    return result;
}

}  // namespace or_colours
