#include "emulator/live_link.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "document/document.h"
#include "emulator/msx_launcher.h"
#include "emulator/sprite_capture.h"
#include "export/export_files.h"
#include "msx/exact_composition.h"
#include "msx/rom_builder.h"

namespace openmsx_link {

namespace {

// Korvane's ROM gives plane i pattern slot i. A live push writes pattern N
// at slot N, so the ROM the link starts shows the bank as the project numbers
// it: each plane takes its layer's pattern number and the first 32 slots (the
// ROM's loader copies 32) hold bank patterns 0 to 31. False (the ROM left as
// built) when a shown layer uses a pattern past 31.
bool toBankLayout(std::string& rom, const SpriteGfx& gfx, const std::vector<SpritePattern>& patterns)
{
    std::vector<int> numbers;
    for (const SpriteLayer& layer : gfx.layers)
        if (shownPattern(layer, patterns) != nullptr)
            numbers.push_back(layer.pattern);
    for (const int number : numbers)
        if (number >= spriteGeometry.planeCount)
            return false;
    for (size_t plane = 0; plane < numbers.size(); ++plane)
        rom[msx_rom::attributesOffset + 4 * plane + 2] = char(4 * numbers[plane]);
    for (size_t slot = 0; slot < size_t(spriteGeometry.planeCount); ++slot) {
        const std::array<uint8_t, 32> bytes =
            slot < patterns.size() ? patternBytes(patterns[slot]) : std::array<uint8_t, 32>{};
        for (size_t i = 0; i < bytes.size(); ++i)
            rom[msx_rom::patternsOffset + 32 * slot + i] = char(bytes[i]);
    }
    return true;
}

}  // namespace

Link::~Link() { disconnect(); }

std::vector<SocketEntry> Link::candidates(std::string* why) const
{
    std::vector<SocketEntry> found = listSockets({}, why);
    // The emulator this link holds is not offered again.
    if (connection)
        std::erase_if(found, [&](const SocketEntry& entry) { return entry.pid == connection->pid(); });
    return found;
}

std::string Link::connect(const std::string& choice)
{
    std::string error;
    std::unique_ptr<Connection> made = connectChoice(choice, error);
    if (!made)
        return error;
    return adopt(std::move(made));
}

std::string Link::adopt(std::unique_ptr<Connection> made)
{
    disconnect();
    std::string error;
    const VdpState read = readVdpState(*made, error);
    if (!error.empty())
        return "Can't use " + made->label() + ": " + error;
    connection = std::move(made);
    {
        std::lock_guard<std::mutex> guard(lock);
        vdp = read;
        messages.clear();
        lastPushError.clear();
    }
    sentPatterns.reset();
    sentGfx.reset();
    patternsPushable = true;
    patternsRefusalSaid = false;
    lastRefresh = std::chrono::steady_clock::now();
    pusher = std::make_unique<LivePusher>(*connection, [this](const PushResult& result) { report(result); });
    return {};
}

RunRom runRomFor(const SpriteGfx& gfx, const std::vector<SpritePattern>& patterns, const Palette& palette,
                 const SpriteGeometry& geometry)
{
    msx_rom::Result built = msx_rom::buildRom(gfx, patterns, palette, geometry);
    if (!built.error.empty())
        return {{},
                std::string(geometry.spriteMode == 1 ? "Can't build the MSX1 ROM: " : "Can't build the MSX2 ROM: ")
                    + built.error,
                false,
                {}};
    RunRom rom{std::move(built.rom), {}, false, {}};
    // Live pushes write 16x16 patterns of sprite mode 2 by the bank's numbers.
    const bool pushable = geometry.spriteMode == 2 && geometry.patternSide == spriteGeometry.patternSide
                          && geometry.magnification == 1;
    if (!pushable)
        rom.liveRefusal = "Live is off for this emulator: live pushes write 16x16 sprites of sprite mode 2, and this "
                          "project has sprites of another kind.";
    else if (!(rom.bankLayout = toBankLayout(rom.rom, gfx, patterns)))
        rom.liveRefusal = "Live is off for this emulator: its ROM shows a pattern past number 31, in a slot of "
                          "its own, where a push would not reach it. Run it again from patterns 0 to 31.";
    return rom;
}

std::string tclLiteral(const std::string& text)
{
    return "[encoding convertfrom utf-8 [binary format H* "
           + hexText(reinterpret_cast<const uint8_t*>(text.data()), text.size()) + "]]";
}

std::optional<HeldEmulator> Link::held()
{
    if (!connection)
        return std::nullopt;
    const bool alive = connection->check() && !connection->lost();
    return HeldEmulator{!startedMachine.empty(), alive, startedMachine};
}

std::string Link::runRom(const SpriteGfx& gfx, const std::vector<SpritePattern>& patterns, const Palette& palette,
                         const std::string& temporaryBase, const SpriteGeometry& geometry)
{
    const RunRom rom = runRomFor(gfx, patterns, palette, geometry);
    if (!rom.error.empty())
        return rom.error;
    const char* machine = msx_run::machineFor(geometry);
    switch (decideRun(held(), machine)) {
    case RunStep::Reload:
        if (reloadRun(rom).empty())
            return {};
        // It did not take the ROM: a new one takes its place.
        stopRun();
        break;
    case RunStep::Restart:
        stopRun();
        break;
    case RunStep::Start:
        break;
    }
    return startRun(rom, machine, temporaryBase);
}

std::string Link::startRun(const RunRom& rom, const char* machine, const std::string& temporaryBase)
{
    const msx_run::Found emulator = msx_run::findEmulator();
    if (emulator.program.empty())
        return emulator.error;
    std::string root = temporaryBase;
    if (root.empty()) {
        const char* tmp = std::getenv("TMPDIR");
        root = tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
    }
    std::string pattern = root + "/korvane-live-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr)
        return "Can't create a temporary folder in " + root + ": " + std::strerror(errno);
    const std::string folder = pattern, path = folder + "/sprite.rom";
    auto removeRom = [&] {
        ::unlink(path.c_str());
        ::rmdir(folder.c_str());
    };
    const exporter::WriteResult written = exporter::writeFiles({{path, rom.rom}});
    if (written.code != 0) {
        ::rmdir(folder.c_str());
        return exporter::errorMessage(written);
    }
    std::string error;
    std::unique_ptr<Connection> started = starter(msx_run::emulatorArguments(emulator.program, path, machine), error);
    if (!started) {
        removeRom();
        return error;
    }
    // Started with -control, openMSX shows no window and waits for its
    // controller to power the machine: the default renderer opens its window.
    const Reply power = started->command("unset renderer; set power on");
    if (!power.ok) {
        started->close();
        removeRom();
        return "openMSX did not start the machine: " + power.error()
               + ". If it says a machine or system ROM is missing, install the Debian package cbios.";
    }
    const std::string adopted = adopt(std::move(started));
    if (!adopted.empty()) {
        removeRom();
        return adopted;
    }
    romFolder = folder;
    romPath = path;
    startedMachine = machine;
    useRom(rom);
    return {};
}

// Replaces the cartridge of the emulator runRom started and resets the
// machine; the ROM goes to a file of its own, as openMSX may keep what it
// read from a name.
std::string Link::reloadRun(const RunRom& rom)
{
    const std::string path = romFolder + "/sprite-" + std::to_string(++romLoads) + ".rom";
    const exporter::WriteResult written = exporter::writeFiles({{path, rom.rom}});
    if (written.code != 0)
        return exporter::errorMessage(written);
    const Reply reply = connection->command("carta eject; carta " + tclLiteral(path) + "; reset");
    if (!reply.ok) {
        ::unlink(path.c_str());
        return reply.error();
    }
    ::unlink(romPath.c_str());
    romPath = path;
    useRom(rom);
    return {};
}

// Ends the emulator runRom started (it is asked to exit, and made to).
void Link::stopRun()
{
    pusher.reset();
    if (connection)
        connection->close();
    disconnect();
}

// The machine shows a new ROM: Live starts again from what the project holds.
void Link::useRom(const RunRom& rom)
{
    sentPatterns.reset();
    sentGfx.reset();
    patternsPushable = rom.bankLayout;
    patternsRefusal = rom.liveRefusal;
    patternsRefusalSaid = false;
}

void Link::disconnect()
{
    pusher.reset();
    connection.reset();
    if (!romFolder.empty()) {
        ::unlink(romPath.c_str());
        ::rmdir(romFolder.c_str());
        romFolder.clear();
        romPath.clear();
    }
    startedMachine.clear();
    std::lock_guard<std::mutex> guard(lock);
    vdp.reset();
}

std::string Link::status() const
{
    if (!connection)
        return "Not connected";
    std::lock_guard<std::mutex> guard(lock);
    std::string text = "Connected: " + connection->label();
    if (vdp)
        text += ", " + describe(*vdp);
    return text;
}

std::optional<VdpState> Link::state() const
{
    std::lock_guard<std::mutex> guard(lock);
    return vdp;
}

void Link::report(const PushResult& result)
{
    std::lock_guard<std::mutex> guard(lock);
    if (result.state.vramSize > 0)
        vdp = result.state;
    // A failing push is said once, until a push succeeds again.
    if (!result.ok && result.error != lastPushError)
        messages.push_back(result.error);
    lastPushError = result.ok ? std::string() : result.error;
}

void Link::requestRefresh()
{
    PushJob job;
    job.refresh = true;
    pusher->submit(std::move(job));
}

std::vector<std::string> Link::poll()
{
    std::vector<std::string> said;
    if (connection) {
        connection->check();
        if (std::optional<std::string> notice = connection->takeLostNotice()) {
            said.push_back(*notice);
            disconnect();
        } else if (std::chrono::steady_clock::now() - lastRefresh > std::chrono::seconds(1)) {
            lastRefresh = std::chrono::steady_clock::now();
            requestRefresh();
        }
    }
    std::lock_guard<std::mutex> guard(lock);
    said.insert(said.end(), messages.begin(), messages.end());
    messages.clear();
    return said;
}

bool Link::editFinished(const Project& project, int gfx)
{
    if (!live || !connection) {
        sentPatterns.reset();
        sentGfx.reset();
        return false;
    }
    if (!patternsPushable) {
        if (!patternsRefusalSaid) {
            patternsRefusalSaid = true;
            std::lock_guard<std::mutex> guard(lock);
            messages.push_back(patternsRefusal);
        }
        return false;
    }
    PushJob job;
    if (!sentPatterns) {
        // Live has just come on (or the link is new): what the project holds
        // now is the baseline; only the edits from here on are written.
        sentPatterns = project.patterns;
    } else if (*sentPatterns != project.patterns) {
        std::vector<bool> changed(project.patterns.size(), false);
        for (size_t i = 0; i < project.patterns.size(); ++i)
            changed[i] = i >= sentPatterns->size() || (*sentPatterns)[i] != project.patterns[i];
        sentPatterns = project.patterns;
        job.patterns = project.patterns;
        job.changed = std::move(changed);
    }
    if (pushGfx && gfx >= 0 && size_t(gfx) < project.spritesGFX.size()) {
        const SpriteGfx& shown = project.spritesGFX[size_t(gfx)];
        // Colour lines come from the patterns: a pattern change sends them too.
        if (job.patterns || !sentGfx || *sentGfx != shown) {
            sentGfx = shown;
            job.gfx = shown;
            if (!job.patterns) {
                // The colour lines come from these; no pattern is written.
                job.patterns = project.patterns;
                job.changed = std::vector<bool>(project.patterns.size(), false);
            }
        }
    }
    if (!job.patterns && !job.gfx)
        return false;
    pusher->submit(std::move(job));
    return true;
}

bool Link::pushPalette(const Palette& palette)
{
    if (!connection)
        return false;
    PushJob job;
    job.palette = palette;
    pusher->submit(std::move(job));
    return true;
}

bool Link::ping() { return connection && connection->command("").ok; }

void Link::flush()
{
    if (pusher)
        pusher->flush();
}

uint64_t Link::pushes() const { return pusher ? pusher->pushes() : 0; }

std::string Link::capture(Document& document, std::string& note)
{
    if (!connection)
        return "Not connected to openMSX";
    std::string error;
    const CaptureTables tables = readCaptureTables(*connection, error);
    if (!error.empty())
        return error;
    const Capture captured = captureFrom(tables);
    if (!captured.error.empty())
        return captured.error;
    if (std::string refused = addCapture(document, captured); !refused.empty())
        return refused;
    note = captured.note;
    return {};
}

}  // namespace openmsx_link
