/*
 * Turns raw VDP register values into a VdpState, and reads those values, the palette and stretches
 * of VRAM out of a running openMSX. readVdpState sends one Tcl command, checks the answer and
 * hands the registers to vdpStateOf, which needs no connection. There the mode bits pick a row of
 * the mode table, and a check that fails puts its reason in `refusal` and returns the fields set
 * so far. The three readers report a failed read through `error` with an empty result, and leave
 * `error` untouched on success.
 */
#include "emulator/vdp_state.h"

#include <sstream>

#include "emulator/openmsx_connection.h"

namespace openmsx_link {

namespace {

struct Mode {
    int key;  // M1 | M2 << 1 | M3 << 2 | M4 << 3 | M5 << 4
    int screen;
    const char* name;
    int spriteMode;
};

// The key is the sum of the set mode bits: GRAPHIC 4 has M3 and M4 set, so 4 + 8 = 12. A key that
// is not here, such as 3 (M1 and M2 together), is an undefined mode to vdpStateOf.
constexpr Mode modes[] = {
    {0, 1, "GRAPHIC 1", 1}, {1, 0, "TEXT 1", 0},     {2, 3, "MULTICOLOUR", 1}, {4, 2, "GRAPHIC 2", 1},
    {8, 4, "GRAPHIC 3", 2}, {9, 0, "TEXT 2", 0},     {12, 5, "GRAPHIC 4", 2},  {16, 6, "GRAPHIC 5", 2},
    {20, 7, "GRAPHIC 6", 2}, {28, 8, "GRAPHIC 7", 2},
};

std::string hex(int value)
{
    std::ostringstream out;
    out << std::hex << std::uppercase << value << "h";
    return out.str();
}

}  // namespace

VdpState vdpStateOf(const std::array<uint8_t, 64>& r, int vramSize)
{
    VdpState state;
    state.registers = r;
    state.vramSize = vramSize;
    // With 16 KB or less the machine counts as a TMS9918: M4, M5, R#8 and R#11 are then ignored,
    // so whatever the array holds there can't change the result.
    const bool tms = vramSize <= 16384;
    const int m1 = (r[1] >> 4) & 1, m2 = (r[1] >> 3) & 1;
    const int m3 = (r[0] >> 1) & 1, m4 = tms ? 0 : (r[0] >> 2) & 1, m5 = tms ? 0 : (r[0] >> 3) & 1;
    const int key = m1 | m2 << 1 | m3 << 2 | m4 << 3 | m5 << 4;
    const Mode* mode = nullptr;
    for (const Mode& candidate : modes)
        if (candidate.key == key)
            mode = &candidate;
    // Returning before `screen` is set leaves it at -1, which is how describe knows that there is
    // no mode to name.
    if (mode == nullptr) {
        state.refusal = "the VDP is in an undefined screen mode (M1-M5 = " + std::to_string(key) + ")";
        return state;
    }
    state.screen = mode->screen;
    state.modeName = mode->name;
    state.spriteMode = mode->spriteMode;
    state.large = (r[1] & 2) != 0;
    state.magnified = (r[1] & 1) != 0;
    state.spritesOff = !tms && (r[8] & 2) != 0;
    if (state.spriteMode == 0) {
        state.refusal = "SCREEN 0 (" + state.modeName + ") shows no sprites";
        return state;
    }
    if (tms) {
        // R#6 counts in steps of 2 KB and R#5 in steps of 128 bytes: R#6 = 07h gives 3800h, R#5 =
        // 36h gives 1B00h.
        state.patternBase = (r[6] & 0x07) << 11;
        state.attributeBase = (r[5] & 0x7F) << 7;
    } else {
        state.patternBase = (r[6] & 0x3F) << 11;
        const int base = (r[11] & 0x03) << 15 | r[5] << 7;
        if (state.spriteMode == 1) {
            state.attributeBase = base;
        } else {
            // The mask below sets A9 whatever the register holds, so a clear bit 2 must be caught
            // first, or the state would name a table where the register has none.
            if ((r[5] & 0x04) == 0) {
                state.refusal = "R#5 bit 2 is clear in sprite mode 2: the attribute table would share the colour table";
                return state;
            }
            // Example: R#11 = 0 and R#5 = EFh give base 7780h; clearing the low ten bits leaves
            // 7400h, so the attributes are at 7600h and the colours at 7400h.
            state.attributeBase = (base & ~0x3FF) | 0x200;
            state.colourBase = state.attributeBase - 512;
        }
    }
    // True when the table doesn't fit, with the reason left in `refusal`. A table may end exactly
    // where VRAM ends: 1F800h + 2048 = 131072 passes with 128 KB.
    auto outside = [&](const char* table, int address, int size) {
        if (address + size <= vramSize)
            return false;
        state.refusal = std::string("the ") + table + " table (" + hex(address) + ") lies outside the "
                        + std::to_string(vramSize / 1024) + " KB of VRAM";
        return true;
    };
    // The || stops at the first table that fails, so the refusal names that one. In sprite mode 1
    // colourBase is still -1 and its check is skipped. The base addresses stay set even when a
    // table is refused.
    if (outside("sprite pattern", state.patternBase, 2048) || outside("sprite attribute", state.attributeBase, 128)
        || (state.colourBase >= 0 && outside("sprite colour", state.colourBase, 512)))
        return state;
    return state;
}

std::string describe(const VdpState& state)
{
    // Without a known mode or without sprites the refusal is all there is to say; a state that was
    // never filled gives an empty text. A refusal over a table comes after the mode instead, in
    // brackets.
    if (state.screen < 0 || state.spriteMode == 0)
        return state.refusal;
    std::string text = "SCREEN " + std::to_string(state.screen) + ", sprite mode " + std::to_string(state.spriteMode)
                       + ", " + (state.large ? "16x16" : "8x8");
    if (state.magnified)
        text += ", magnified";
    if (state.spritesOff)
        text += ", sprites off";
    if (!state.refusal.empty())
        text += " (" + state.refusal + ")";
    return text;
}

VdpState readVdpState(Connection& connection, std::string& error)
{
    // The script answers with one list, the VRAM size and then the six registers. The loop below
    // must take the registers in the same order as this foreach.
    const Reply reply = connection.command(
        "set r [debug size VRAM]; foreach i {0 1 5 6 8 11} {lappend r [vdpreg $i]}; set r");
    if (!reply.ok) {
        error = "Can't read the VDP registers: " + reply.error();
        return {};
    }
    std::istringstream words(reply.text);
    int vramSize = 0;
    // Registers that are not asked for stay 0.
    std::array<uint8_t, 64> registers{};
    words >> vramSize;
    for (const int index : {0, 1, 5, 6, 8, 11}) {
        int value = -1;
        words >> value;
        // A missing or non-numeric word, the size included, puts the stream in a failed state that
        // shows up here; the range check keeps the cast to uint8_t from cutting a value short.
        if (!words || value < 0 || value > 255) {
            error = "openMSX answered the register read with \"" + reply.text + "\"";
            return {};
        }
        registers[size_t(index)] = uint8_t(value);
    }
    if (vramSize <= 0) {
        error = "openMSX says the VRAM has " + std::to_string(vramSize) + " bytes";
        return {};
    }
    // `error` covers the reading only: a state that was read well can still carry a refusal.
    return vdpStateOf(registers, vramSize);
}

std::vector<PaletteEntry> readPalette(Connection& connection, std::string& error)
{
    const Reply reply = connection.command("set p {}; for {set i 0} {$i < 16} {incr i} {lappend p [getcolor $i]}; set p");
    if (!reply.ok) {
        error = "Can't read the palette: " + reply.error();
        return {};
    }
    std::istringstream words(reply.text);
    std::vector<PaletteEntry> palette;
    std::string word;
    while (words >> word) {
        // Each colour must be three octal digits, such as "700"; this makes each subtraction below
        // give 0 to 7.
        if (word.size() != 3 || word.find_first_not_of("01234567") != std::string::npos) {
            error = "openMSX answered the palette read with \"" + reply.text + "\"";
            return {};
        }
        palette.push_back(packPaletteEntry(word[0] - '0', word[1] - '0', word[2] - '0'));
    }
    if (palette.size() != 16) {
        error = "openMSX gave " + std::to_string(palette.size()) + " palette colours";
        return {};
    }
    return palette;
}

std::vector<uint8_t> readVram(Connection& connection, int address, int size, std::string& error)
{
    const Reply reply = connection.command(readVramCommand(address, size));
    if (!reply.ok) {
        error = "Can't read VRAM: " + reply.error();
        return {};
    }
    std::optional<std::vector<uint8_t>> bytes = hexBytes(reply.text);
    // An answer that doesn't decode, or that has another length, is refused whole, so a result
    // that isn't empty covers the full range asked for.
    if (!bytes || bytes->size() != size_t(size)) {
        error = "openMSX's VRAM read gave " + std::to_string(reply.text.size()) + " hex digits for "
                + std::to_string(size) + " bytes";
        return {};
    }
    return *bytes;
}

}  // namespace openmsx_link
