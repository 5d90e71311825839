// Live push: the project's patterns, the colour lines of a Sprite GFX and the
// palette written into a connected machine at the addresses its VDP registers
// name, as few commands as the change needs.
//
// The push keeps a shadow of what it knows the machine's sprite pattern and
// colour tables hold (read once when the target is prepared) and writes only
// the bytes that differ, one `debug write_block` per run of changed bytes
// (runs a few bytes apart are joined; a single byte is a `debug write`), all
// of them in one command, so one push is one round trip. Nothing but the
// pattern table, the colour lines of the planes that show the Sprite GFX and
// the palette is written; the attribute table is only read.
//
// The project's pattern N is the machine's 16x16 pattern N (8x8 patterns 4N
// to 4N + 3), 32 bytes at the pattern table base + 32 N: the bank of 64
// fills the 2 KB table.
#pragma once

#include <array>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "emulator/vdp_state.h"
#include "project/project.h"

namespace openmsx_link {

class Connection;

inline constexpr int patternTableSize = 2048;
inline constexpr int colourTableSize = 512;
inline constexpr int attributeTableSize = 128;
inline constexpr int bankBytes = 32;

struct VramWrite {
    int address = 0;
    std::vector<uint8_t> bytes;
    bool operator==(const VramWrite&) const = default;
};

// The 32 bytes of a 16x16 pattern: the left column's 16 lines, then the right's.
std::array<uint8_t, 32> patternBytes(const SpritePattern& pattern);
// The 2 KB pattern table of a bank (patterns past 64 are not in it).
std::vector<uint8_t> patternTable(const std::vector<SpritePattern>& patterns);
// A mode 2 colour table byte of line `y`: the line colour and CC from the
// pattern, EC and IC (bits 7 and 5) kept from `old`.
uint8_t colourByte(const SpritePattern& pattern, int y, uint8_t old);

// The writes that turn `old` into `now` (both `size` bytes from `base`):
// changed runs less than `joinGap` unchanged bytes apart become one.
std::vector<VramWrite> differences(int base, const uint8_t* old, const uint8_t* now, size_t size, int joinGap = 8);

// One Tcl command doing every write (empty for none).
std::string writesCommand(const std::vector<VramWrite>& writes);

// The planes (attribute table order, before the end mark) whose pattern is a
// project pattern: pattern index for each plane, -1 for the planes after the
// end mark.
std::vector<int> planePatterns(const VdpState& state, const uint8_t* attributes);

// The `setcolor` command for the entries of `now` that differ from `old`
// (all of them when `old` is empty); empty when none.
std::string paletteCommand(const std::vector<PaletteEntry>& old, const std::vector<PaletteEntry>& now);

struct PushResult {
    bool ok = true;
    std::string error;       // why not
    int bytes = 0;           // VRAM bytes written
    int writes = 0;          // runs written
    int colours = 0;         // palette entries written
    VdpState state;          // the machine's registers as the push found them
};

// What to push. A field left empty is not pushed.
struct PushJob {
    std::optional<std::vector<SpritePattern>> patterns;
    // Which of `patterns` to write (the edited ones); all when empty.
    std::optional<std::vector<bool>> changed;
    std::optional<SpriteGfx> gfx;          // its colour lines (the patterns come from `patterns` or the last push)
    std::optional<Palette> palette;
    // Read the registers and tables again first (the game may have moved or
    // rewritten them).
    bool refresh = false;
};

// The connected machine as a push target: its registers and the shadows of
// its tables. Not thread-safe on its own (LivePusher runs it on one thread).
class PushTarget {
public:
    explicit PushTarget(Connection& connection) : connection(connection) {}

    // Reads the registers and the tables; false with error() when the machine
    // can't take sprites.
    bool prepare();
    const VdpState& state() const { return vdp; }
    const std::string& error() const { return failure; }

    PushResult push(const PushJob& job);

private:
    Connection& connection;
    VdpState vdp;
    std::vector<uint8_t> patternShadow;
    std::vector<uint8_t> colourShadow;
    std::vector<PaletteEntry> paletteShadow;
    std::vector<SpritePattern> lastPatterns;
    std::string failure;
    bool prepared = false;
};

// Runs pushes beside the frame loop: submit() never waits for the emulator.
// Jobs submitted while one is under way are merged (the newest of each kind
// wins) and sent together when it ends. `report` is called on the worker
// thread after each push.
class LivePusher {
public:
    LivePusher(Connection& connection, std::function<void(const PushResult&)> report = {});
    ~LivePusher();
    LivePusher(const LivePusher&) = delete;
    LivePusher& operator=(const LivePusher&) = delete;

    void submit(PushJob job);
    // Waits until every submitted job is pushed (tests, the command line).
    void flush();
    // The last push's result.
    PushResult lastResult() const;
    uint64_t pushes() const;

private:
    void run();
    PushTarget target;
    std::function<void(const PushResult&)> report;
    mutable std::mutex lock;
    std::condition_variable wake;
    std::condition_variable idle;
    PushJob pending;
    bool hasPending = false;
    bool busy = false;
    bool stopping = false;
    PushResult result;
    uint64_t count = 0;
    std::thread worker;
};

}  // namespace openmsx_link
