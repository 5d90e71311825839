// The editor's link with one openMSX, without a GUI: connect to a running
// one or start one on a ROM (through -control stdio, so it is connected at
// once), the state shown in the menu, live pushes beside the frame loop,
// capture into the document, and a lost connection told once.
//
// Frame by frame the editor calls poll() (never blocks: the connection is
// checked without a command, pushes run on the pusher's thread) and, while
// "Live" is on, editFinished() once no gesture is open; it submits what
// changed since the last push.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "emulator/live_push.h"
#include "emulator/openmsx_connection.h"
#include "emulator/run_decision.h"
#include "emulator/vdp_state.h"
#include "project/project.h"

class Document;

namespace openmsx_link {

// The ROM Run on MSX2 gives the emulator: Korvane's ROM of the Sprite GFX,
// for the default geometry with the bank's numbering (see bankLayout).
struct RunRom {
    std::string rom;
    std::string error;        // why it could not be built, else empty
    bool bankLayout = false;  // live pushes reach the patterns it shows
    std::string liveRefusal;  // why they do not, when they do not
};
RunRom runRomFor(const SpriteGfx& gfx, const std::vector<SpritePattern>& patterns, const Palette& palette,
                 const SpriteGeometry& geometry = spriteGeometry);

// A Tcl word that is exactly `text` whatever it holds (a path).
std::string tclLiteral(const std::string& text);

class Link {
public:
    // Starts an emulator from its argument list (program first); the
    // connection, or null with `error` set. Tests put a stand-in here.
    using Starter = std::function<std::unique_ptr<Connection>(const std::vector<std::string>&, std::string& error)>;

    Link() = default;
    ~Link();
    Link(const Link&) = delete;
    Link& operator=(const Link&) = delete;

    // The running emulators that can be connected to.
    std::vector<SocketEntry> candidates(std::string* why = nullptr) const;
    // Connects to `choice` (see connectChoice); "" when connected, else why not.
    std::string connect(const std::string& choice);
    // Takes a connection made elsewhere (tests: a stand-in).
    std::string adopt(std::unique_ptr<Connection> connection);
    // Run on MSX2: builds the ROM of `gfx` and shows it on the emulator an
    // earlier run started when that one still runs the machine `geometry`
    // needs (the cartridge replaced, the machine reset); else starts openMSX
    // on it with -control stdio (ending the earlier one of the other machine)
    // and connects. "" when shown, else why not.
    std::string runRom(const SpriteGfx& gfx, const std::vector<SpritePattern>& patterns, const Palette& palette,
                       const std::string& temporaryBase = {}, const SpriteGeometry& geometry = spriteGeometry);
    Starter starter = [](const std::vector<std::string>& arguments, std::string& error) {
        return Connection::start(arguments, error);
    };
    // The machine of the emulator runRom started and still holds, else "".
    const std::string& runMachine() const { return startedMachine; }
    // Closes the connection (an emulator started here is left running).
    void disconnect();

    bool connected() const { return connection != nullptr; }
    // The process id of the emulator connected to, 0 when none.
    pid_t emulatorPid() const { return connection ? connection->pid() : 0; }
    // "Connected: openMSX 12345, SCREEN 5, sprite mode 2, 16x16", or "Not connected".
    std::string status() const;
    std::optional<VdpState> state() const;

    // Once a frame: notices a lost connection (the emulator quit) and asks for
    // a fresh reading of the registers about once a second. Returns the
    // messages to show, each once (a lost connection, a failed push).
    std::vector<std::string> poll();

    // Live: while on, editFinished pushes.
    bool live = false;
    // With it, the colour lines of the current Sprite GFX go along.
    bool pushGfx = true;
    // Submits the patterns edited since the last call (and the colour lines
    // of Sprite GFX `gfx` when pushGfx and it or its patterns changed, -1 for
    // none). The first call after Live comes on only takes the project as it
    // is as the baseline: switching Live on writes no pattern. Nothing when
    // Live is off or not connected. Returns whether something was submitted.
    bool editFinished(const Project& project, int gfx);
    // "Push Palette": the palette's colours into the machine's palette.
    bool pushPalette(const Palette& palette);
    // One empty command and its reply: the connection's round trip (false
    // when not connected or it failed).
    bool ping();
    // Waits for the pushes submitted so far (tests, benchmarks).
    void flush();
    uint64_t pushes() const;

    // "Capture Sprites": reads the machine's sprites and adds them to the
    // document as one step. Returns the note ("28 planes, ...") in `note`;
    // "" when done, else why not.
    std::string capture(Document& document, std::string& note);

private:
    void report(const PushResult& result);
    std::optional<HeldEmulator> held();
    std::string startRun(const RunRom& rom, const char* machine, const std::string& temporaryBase);
    std::string reloadRun(const RunRom& rom);
    void stopRun();
    void useRom(const RunRom& rom);
    void requestRefresh();

    std::unique_ptr<Connection> connection;
    std::unique_ptr<LivePusher> pusher;
    std::string romFolder;
    std::string romPath;          // the ROM the emulator runRom started shows
    std::string startedMachine;
    int romLoads = 0;
    mutable std::mutex lock;  // guards what the pusher's thread reports
    std::optional<VdpState> vdp;
    std::vector<std::string> messages;
    std::string lastPushError;
    std::optional<std::vector<SpritePattern>> sentPatterns;
    std::optional<SpriteGfx> sentGfx;
    std::chrono::steady_clock::time_point lastRefresh{};
    bool patternsPushable = true;   // the machine numbers patterns as the bank does
    bool patternsRefusalSaid = false;
    std::string patternsRefusal;
};

}  // namespace openmsx_link
