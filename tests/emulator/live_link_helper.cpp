// The live-link test's own steps, through Korvane's control connection:
//
//   live_link_helper command PID TCL        prints the reply (exit 1 on an error reply)
//   live_link_helper wait PID SECONDS       waits that long in emulated time
//   live_link_helper dump PID FILE          writes the whole VRAM to FILE
//   live_link_helper vramdiff BEFORE AFTER START-END...
//                                           fails when a byte outside the ranges differs
//   live_link_helper stdio ROM               starts openMSX on ROM with -control stdio,
//                                           waits for the ROM, captures through the
//                                           pipe, then ends the emulator by killing it
//                                           and checks the loss is told once
//   live_link_helper runtwice PROJECT GFX PALETTE DIR
//                                           Run on MSX2 of GFX, then again with the
//                                           pattern of its first layer changed: checks
//                                           that one openMSX ran both, writes
//                                           DIR/first.png, DIR/second.png (raw
//                                           screenshots) and DIR/edited.vedrak, then
//                                           ends the emulator
//   live_link_helper edit IN OUT GFX PALETTE
//                                           writes IN with the pattern of GFX's first
//                                           layer turned upside down and changed, and
//                                           the colour of its first line given other levels
//
// PID is a process id (its socket is found under $TMPDIR) or a socket path.

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "emulator/live_link.h"
#include "emulator/msx_launcher.h"
#include "emulator/openmsx_connection.h"
#include "emulator/sprite_capture.h"
#include "emulator/vdp_state.h"
#include "document/document.h"
#include "project/project.h"

using namespace openmsx_link;

namespace {

// Ends the program with status 1 when no connection can be made, so callers use the result without
// a null check. runTwice calls connectChoice itself instead, because it has to retry and must
// still kill its emulator when it gives up.
std::unique_ptr<Connection> connect(const char* choice)
{
    std::string error;
    std::unique_ptr<Connection> connection = connectChoice(choice, error);
    if (!connection) {
        std::fprintf(stderr, "live_link_helper: %s\n", error.c_str());
        std::exit(1);
    }
    return connection;
}

// A file that can't be opened reads as an empty string, not as an error. vramdiff relies on this:
// it refuses an empty BEFORE, and an AFTER of another size.
std::string readAll(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Waits `seconds` of emulated time.
bool waitEmulated(Connection& connection, const std::string& seconds)
{
    // The flag is cleared in the same command that sets the timer, so a 1 left by an earlier wait
    // can't end this one. `after time` counts emulated seconds, so the host time this takes
    // depends on the emulator's speed.
    Reply reply = connection.command("set ::korvane_waited 0; after time " + seconds + " {set ::korvane_waited 1}");
    // Polls at most 1200 times with 50 ms between, which is at least 60 seconds of host time. An
    // error reply ends the loop at once and is reported below.
    for (int i = 0; reply.ok && reply.text != "1" && i < 1200; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        reply = connection.command("set ::korvane_waited");
    }
    if (!reply.ok || reply.text != "1") {
        std::fprintf(stderr, "live_link_helper: the emulated time did not pass: %s\n", reply.error().c_str());
        return false;
    }
    return true;
}

// Korvane's ROM writes "KRVN" at C000h once its tables are set.
bool waitForRom(Connection& connection)
{
    Reply ready;
    // Gives up after 1200 tries 100 ms apart, two minutes or a little more. An error reply leaves
    // the loop early and then fails the text check below.
    for (int i = 0; i < 1200; ++i) {
        // Tcl's format turns the four peeked bytes into characters, so one reply holds the whole
        // mark and can be compared as text.
        ready = connection.command("format %c%c%c%c [peek 0xc000] [peek 0xc001] [peek 0xc002] [peek 0xc003]");
        if (!ready.ok || ready.text == "KRVN")
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (ready.text != "KRVN") {
        std::fprintf(stderr, "live_link_helper: the ROM did not get ready: %s\n", ready.error().c_str());
        return false;
    }
    return true;
}

// The child processes of this one whose program is openmsx.
std::vector<pid_t> openmsxChildren()
{
    std::vector<pid_t> children;
    DIR* proc = ::opendir("/proc");
    if (proc == nullptr)
        return children;
    while (const dirent* entry = ::readdir(proc)) {
        // atoi gives 0 for names that are not numbers, such as "self" or "meminfo", so only
        // process directories get past the next test.
        const pid_t pid = pid_t(std::atoi(entry->d_name));
        if (pid <= 0)
            continue;
        // A process that ends while it is read fails the read with ESRCH
        // (which an ifstream would throw): it is no longer running.
        const int fd = ::open(("/proc/" + std::string(entry->d_name) + "/stat").c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        char buffer[1024];
        // Reads one byte less than the buffer holds; the text is then built from the count read,
        // so the buffer needs no terminator of its own.
        const ssize_t n = ::read(fd, buffer, sizeof buffer - 1);
        ::close(fd);
        if (n <= 0)
            continue;
        const std::string text(buffer, size_t(n));
        // The program name stands in parentheses and may hold spaces or parentheses itself, so it
        // runs from the first '(' to the last ')'. In "12 (a) b) S 7" the name is "a) b".
        const size_t open = text.find('('), close = text.rfind(')');
        if (open == std::string::npos || close == std::string::npos)
            continue;
        char state = 0;
        int parent = 0;
        // The state letter and the parent's process id follow the name: "S 7" in the example above
        // gives state S and parent 7.
        if (std::sscanf(text.c_str() + close + 1, " %c %d", &state, &parent) != 2)
            continue;
        // A child that has ended but has not been waited for stays in /proc with state Z. Counting
        // it would keep the wait for the emulator's end in runTwice from finishing.
        if (parent == ::getpid() && state != 'Z' && text.substr(open + 1, close - open - 1) == "openmsx")
            children.push_back(pid);
    }
    ::closedir(proc);
    return children;
}

// Run on MSX2 twice through one link, as the editor's buttons do.
int runTwice(const char* projectPath, int gfxNumber, int paletteIndex, const std::string& dir)
{
    // The edit below goes through the document, and both runs read the document's project, so the
    // second run gets the changed pattern without a reload.
    Project loaded;
    Document document(loaded);
    if (document.load(projectPath) != 0) {
        std::fprintf(stderr, "live_link_helper: can't load %s\n", projectPath);
        return 1;
    }
    // GFX counts from 1, so it is lowered by one; the palette number is used as the index as it
    // stands. GFX 0 becomes -1, which as a size_t is larger than any list and fails the range
    // check below.
    const size_t gfx = size_t(gfxNumber - 1), palette = size_t(paletteIndex);
    if (gfx >= document.project().spritesGFX.size() || document.project().spritesGFX[gfx].layers.empty()
        || palette >= document.project().palettes.size()) {
        std::fprintf(stderr, "live_link_helper: no such Sprite GFX or palette\n");
        return 1;
    }
    Link link;
    std::unique_ptr<Connection> watch;
    // Kills each openMSX this process started, found through /proc, so that a failed run leaves no
    // emulator behind. It works before `watch` is connected too, and its 1 is the exit status.
    auto fail = [&](const std::string& why) {
        std::fprintf(stderr, "live_link_helper: %s\n", why.c_str());
        for (const pid_t child : openmsxChildren())
            ::kill(child, SIGKILL);
        return 1;
    };
    // Gives an empty string on success and otherwise the reason. The project is looked up on each
    // call, so the same lambda serves before and after the edit.
    auto run = [&] {
        const Project& shown = document.project();
        return link.runRom(shown.spritesGFX[gfx], shown.patterns, shown.palettes[palette], {},
                           geometryOf(shown));
    };
    // Needs `watch` to be connected. The 0.3 emulated seconds at normal speed let the picture be
    // drawn after the ROM has set its tables.
    auto screenshot = [&](const std::string& name) {
        // Frames are drawn at the normal speed only.
        if (!waitForRom(*watch) || !watch->command("set throttle on").ok || !waitEmulated(*watch, "0.3"))
            return false;
        // tclLiteral quotes the path so that Tcl takes it as one word. Throttling goes off again
        // afterwards, so that the next start of the ROM need not run at normal speed; if the
        // screenshot fails, Tcl stops before that part.
        const Reply taken = watch->command("screenshot -raw " + tclLiteral(dir + "/" + name) + "; set throttle off");
        if (!taken.ok)
            std::fprintf(stderr, "live_link_helper: screenshot: %s\n", taken.error().c_str());
        return taken.ok;
    };

    if (const std::string refused = run(); !refused.empty())
        return fail("the first run failed: " + refused);
    // Kept to prove later that the second run went to this same process.
    const pid_t first = link.emulatorPid();
    std::string error;
    // A second connection, through the emulator's socket, watches it; the
    // screen's levels as screenshot.tcl sets them.
    for (int i = 0; i < 600 && !watch; ++i) {
        // The socket may not be there yet just after the start, so a failed attempt is repeated,
        // up to 600 times 100 ms apart. `error` keeps the reason of the last one.
        watch = connectChoice(std::to_string(first), error);
        if (!watch)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (!watch)
        return fail("no socket of openMSX " + std::to_string(first) + ": " + error);
    // Neutral gamma, brightness and contrast and an identity colour matrix keep the screenshot's
    // colours at the palette's own levels. They are set once, which is enough for both screenshots
    // because both runs must share one emulator.
    if (const Reply set = watch->command(
            "set throttle off; set mute on; set gamma 1.0; set brightness 0.0; set contrast 0.0; "
            "set color_matrix {{1 0 0} {0 1 0} {0 0 1}}");
        !set.ok)
        return fail("openMSX did not take the settings: " + set.error());
    if (!screenshot("first.png"))
        return fail("no first screenshot");

    // Layers may share a pattern, so the edit can change more of the picture than the first layer.
    const int index = document.project().spritesGFX[gfx].layers[0].pattern;
    // Swaps 0 and 1 in the upper 8 of the 16 lines. All 128 pixels there change whatever the
    // pattern held, so even a blank one looks different in the second run.
    document.editPattern("Edit", index, [](SpritePattern& pattern) {
        for (int x = 0; x < 16; ++x)
            for (int y = 0; y < 8; ++y)
                pattern.setPixel(x, y, 1 - pattern.pixel(x, y));
    });
    // The first run's "KRVN" is still in memory. Without clearing its first byte, waitForRom could
    // accept the old mark and the second screenshot could show the first run.
    if (!watch->command("poke 0xc000 0").ok)
        return fail("could not clear the ROM's mark");
    if (const std::string refused = run(); !refused.empty())
        return fail("the second run failed: " + refused);
    // The link's process id alone would not show an extra emulator started beside the first, so
    // the children are counted as well: there must be exactly one, and it must be the first.
    const std::vector<pid_t> running = openmsxChildren();
    if (link.emulatorPid() != first || running.size() != 1 || running[0] != first)
        return fail("the second run did not use the emulator the first started (" + std::to_string(running.size())
                    + " openMSX running)");
    if (!screenshot("second.png"))
        return fail("no second screenshot");
    // Saved with the edit in it, so the file matches second.png, while the project given on the
    // command line matches first.png.
    if (document.save(dir + "/edited.vedrak") != 0)
        return fail("can't write the edited project");
    std::printf("openMSX %d showed both runs; pattern %d changed\n", int(first), index);
    // The reply is not looked at, since the emulator ends on this command. The loop below gives it
    // about 10 seconds to go before the link is dropped.
    watch->command("exit");
    for (int i = 0; i < 200 && !openmsxChildren().empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    link.disconnect();
    return 0;
}

}  // namespace

// Each mode needs its exact number of arguments, except vramdiff, which takes any number of
// ranges. A known word with the wrong count matches no branch and ends at the usage line with
// status 2.
int main(int argc, char** argv)
{
    const std::string what = argc > 1 ? argv[1] : "";
    if (what == "command" && argc == 4) {
        // The connection is a temporary that closes at the end of this statement; the reply is
        // kept for the output and the exit status.
        const Reply reply = connect(argv[2])->command(argv[3]);
        std::printf("%s\n", reply.ok ? reply.text.c_str() : reply.error().c_str());
        return reply.ok ? 0 : 1;
    }
    if (what == "wait" && argc == 4) {
        std::unique_ptr<Connection> connection = connect(argv[2]);
        Reply reply = connection->command("set ::korvane_waited 0; after time " + std::string(argv[3])
                                          + " {set ::korvane_waited 1}");
        for (int i = 0; reply.ok && reply.text != "1" && i < 1200; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            reply = connection->command("set ::korvane_waited");
        }
        if (!reply.ok || reply.text != "1") {
            std::fprintf(stderr, "live_link_helper: the emulated time did not pass: %s\n", reply.error().c_str());
            return 1;
        }
        return 0;
    }
    if (what == "dump" && argc == 4) {
        std::unique_ptr<Connection> connection = connect(argv[2]);
        std::string error;
        // Failure is told through `error`, not the returned state, so the VRAM is read only while
        // `error` is empty. The state supplies the size, so the dump covers the whole VRAM of the
        // machine in use.
        const VdpState state = readVdpState(*connection, error);
        const std::vector<uint8_t> vram = error.empty() ? readVram(*connection, 0, state.vramSize, error)
                                                        : std::vector<uint8_t>{};
        if (!error.empty()) {
            std::fprintf(stderr, "live_link_helper: %s\n", error.c_str());
            return 1;
        }
        std::ofstream(argv[3], std::ios::binary).write(reinterpret_cast<const char*>(vram.data()),
                                                       std::streamsize(vram.size()));
        return 0;
    }
    if (what == "vramdiff" && argc >= 4) {
        const std::string before = readAll(argv[2]), after = readAll(argv[3]);
        if (before.empty() || before.size() != after.size()) {
            std::fprintf(stderr, "live_link_helper: the dumps differ in size\n");
            return 1;
        }
        std::vector<std::pair<long, long>> allowed;
        for (int i = 4; i < argc; ++i) {
            const std::string range = argv[i];
            const size_t dash = range.find('-');
            // Both ends are hexadecimal and belong to the range: 7400-75FF allows 512 bytes.
            // Without a dash, npos + 1 wraps to 0 and both ends read the whole text, so 7A00
            // allows that single byte.
            allowed.push_back({std::strtol(range.substr(0, dash).c_str(), nullptr, 16),
                               std::strtol(range.substr(dash + 1).c_str(), nullptr, 16)});
        }
        int outside = 0, inside = 0;
        for (size_t i = 0; i < before.size(); ++i) {
            if (before[i] == after[i])
                continue;
            bool ok = false;
            for (const auto& [first, last] : allowed)
                ok = ok || (long(i) >= first && long(i) <= last);
            if (ok) {
                ++inside;
                continue;
            }
            // Only the first 20 changes are listed, but all are counted, and the count decides the
            // exit status.
            if (++outside <= 20)
                std::printf("  VRAM %05zXh changed from %02X to %02X\n", i, unsigned(uint8_t(before[i])),
                            unsigned(uint8_t(after[i])));
        }
        std::printf("%d VRAM bytes changed inside the sprite tables, %d outside\n", inside, outside);
        return outside == 0 ? 0 : 1;
    }
    if (what == "stdio" && argc == 3) {
        std::string error;
        const msx_run::Found emulator = msx_run::findEmulator();
        // Without an emulator program nothing is started, and the reason is taken from the search
        // result instead of from start().
        std::unique_ptr<Connection> connection =
            emulator.program.empty() ? nullptr
                                     : Connection::start(msx_run::emulatorArguments(emulator.program, argv[2]), error);
        if (emulator.program.empty())
            error = emulator.error;
        if (!connection) {
            std::fprintf(stderr, "live_link_helper: %s\n", error.c_str());
            return 1;
        }
        auto fail = [&](const std::string& why) {
            std::fprintf(stderr, "live_link_helper: %s\n", why.c_str());
            ::kill(connection->pid(), SIGKILL);
            return 1;
        };
        if (!connection->command("set throttle off; set mute on; set power on").ok)
            return fail("openMSX did not take the first command");
        // The ROM writes "KRVN" at C000h when its tables are set.
        Reply ready;
        for (int i = 0; i < 1200; ++i) {
            ready = connection->command("format %c%c%c%c [peek 0xc000] [peek 0xc001] [peek 0xc002] [peek 0xc003]");
            if (!ready.ok || ready.text == "KRVN")
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        if (ready.text != "KRVN")
            return fail("the ROM did not get ready: " + ready.error());
        // The tables are decoded only if they could be read. Either step can fail with its own
        // message, so the failure text joins both.
        const CaptureTables tables = readCaptureTables(*connection, error);
        const Capture capture = error.empty() ? captureFrom(tables) : Capture{};
        if (!error.empty() || !capture.error.empty())
            return fail("the capture through -control stdio failed: " + error + capture.error);
        std::printf("%s through -control stdio: %s\n", connection->label().c_str(), capture.note.c_str());
        ::kill(connection->pid(), SIGKILL);
        // SIGKILL gives the emulator no chance to say goodbye, so the connection has to notice the
        // loss by itself. check() is polled for about 30 seconds at most.
        for (int i = 0; i < 600 && connection->check(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const std::optional<std::string> notice = connection->takeLostNotice();
        // The first call must have given a notice and this second one must give none; a notice
        // that came twice would fail here.
        if (!notice || connection->takeLostNotice())
            return fail("the end of the emulator was not told exactly once");
        if (connection->command("vdpreg 0").answered())
            return fail("a command after the loss was answered");
        std::printf("%s\n", notice->c_str());
        return 0;
    }
    if (what == "runtwice" && argc == 6)
        return runTwice(argv[2], std::atoi(argv[3]), std::atoi(argv[4]), argv[5]);
    if (what == "edit" && argc == 6) {
        Project project;
        Document document(project);
        if (document.load(argv[2]) != 0) {
            std::fprintf(stderr, "live_link_helper: can't load %s\n", argv[2]);
            return 1;
        }
        const size_t gfx = size_t(std::atoi(argv[4]) - 1), palette = size_t(std::atoi(argv[5]));
        const Project& shown = document.project();
        if (gfx >= shown.spritesGFX.size() || shown.spritesGFX[gfx].layers.empty() || palette >= shown.palettes.size()) {
            std::fprintf(stderr, "live_link_helper: no such Sprite GFX or palette\n");
            return 1;
        }
        const int index = shown.spritesGFX[gfx].layers[0].pattern;
        document.editPattern("Edit", index, [](SpritePattern& pattern) {
            const SpritePattern old = pattern;
            for (int x = 0; x < 16; ++x)
                for (int y = 0; y < 16; ++y)
                    pattern.setPixel(x, y, y < 8 ? 1 - old.pixel(x, 15 - y) : old.pixel(x, 15 - y));
        });
        // Keeps the code within entries 1 to 15, so a first line of colour 0 changes entry 1 and
        // entry 0 is left alone.
        const int code = std::clamp(shown.patterns[size_t(index)].lineColour[0], 1, 15);
        document.editPalettes("Edit", int(palette), [&](std::vector<Palette>& palettes) {
            std::vector<PaletteEntry>& entries = palettes[palette].entries;
            // The levels farthest from every other colour of the palette.
            int best = -1;
            // Only a starting value: `best` begins at -1 and no distance is below 0, so the first
            // candidate tried replaces it.
            PaletteEntry chosen = entries[size_t(code)];
            for (int r = 0; r < 8; ++r)
                for (int g = 0; g < 8; ++g)
                    for (int b = 0; b < 8; ++b) {
                        const PaletteEntry word = packPaletteEntry(r, g, b);
                        // Leaving out the present levels makes sure that the colour really
                        // changes, even when they are already the farthest ones.
                        if (word == entries[size_t(code)])
                            continue;
                        // Larger than any real distance, which is at most 3 * 7 * 7 = 147.
                        int nearest = 1 << 30;
                        for (size_t other = 0; other < 16; ++other) {
                            if (int(other) == code)
                                continue;
                            const int dr = r - paletteRed(entries[other]), dg = g - paletteGreen(entries[other]),
                                      db = b - paletteBlue(entries[other]);
                            nearest = std::min(nearest, dr * dr + dg * dg + db * db);
                        }
                        // Takes the candidate whose closest neighbour is farthest away; on a tie
                        // the first one found stays, so the same palette gives the same result.
                        // With the 15 other entries black, (7, 7, 7) wins with 147; if that is the
                        // present colour, (6, 7, 7) wins with 36 + 49 + 49 = 134.
                        if (nearest > best) {
                            best = nearest;
                            chosen = word;
                        }
                    }
            entries[size_t(code)] = chosen;
        });
        if (document.save(argv[3]) != 0) {
            std::fprintf(stderr, "live_link_helper: can't write %s\n", argv[3]);
            return 1;
        }
        std::printf("pattern %d changed, colour %d changed\n", index, code);
        return 0;
    }
    std::fprintf(stderr, "usage: see live_link_helper.cpp\n");
    return 2;
}
