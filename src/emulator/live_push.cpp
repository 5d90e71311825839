/*
 * Turns project patterns, colour lines and palettes into the few VRAM and palette writes that
 * bring a running machine up to date. PushTarget holds shadows of what the machine was last known
 * to contain, compares them with the wanted contents and sends the differences as one command.
 * LivePusher runs it on a thread of its own: submit merges waiting jobs into one, the worker takes
 * that job and pushes it with the lock released, and then reports the result. The shadows follow
 * the machine only after a command succeeds.
 */
#include "emulator/live_push.h"

#include <algorithm>

#include "emulator/openmsx_connection.h"
#include "emulator/openmsx_protocol.h"

namespace openmsx_link {

// A sprite's bytes run down its left half first, then down its right half, with the leftmost pixel
// in the top bit. Pixel (9, 2) is column 1, x 1, so it sets 0x40 in byte 16 + 2 = 18.
std::array<uint8_t, 32> patternBytes(const SpritePattern& pattern)
{
    std::array<uint8_t, 32> bytes{};
    for (int column = 0; column < 2; ++column)
        for (int y = 0; y < 16; ++y) {
            uint8_t value = 0;
            for (int x = 0; x < 8; ++x)
                if (pattern.pixel(column * 8 + x, y) == 1)
                    value |= uint8_t(0x80 >> x);
            bytes[size_t(column * 16 + y)] = value;
        }
    return bytes;
}

std::vector<uint8_t> patternTable(const std::vector<SpritePattern>& patterns)
{
    // Slots past the last pattern stay zero, and patterns past the last slot are left out.
    std::vector<uint8_t> table(patternTableSize, 0);
    for (size_t i = 0; i < patterns.size() && i < size_t(patternTableSize / bankBytes); ++i) {
        const std::array<uint8_t, 32> bytes = patternBytes(patterns[i]);
        std::copy(bytes.begin(), bytes.end(), table.begin() + std::ptrdiff_t(i * bankBytes));
    }
    return table;
}

uint8_t colourByte(const SpritePattern& pattern, int y, uint8_t old)
{
    // Bits 7 and 5 stay as the machine has them, since the project's lines give only the colour
    // code and the OR bit. An old 0xA3 with code 5 and OR set becomes 0xE5.
    const int code = std::clamp(pattern.lineColour[size_t(y)], 0, 15);
    return uint8_t((old & 0xA0) | (pattern.lineOr[size_t(y)] ? 0x40 : 0) | code);
}

std::vector<VramWrite> differences(int base, const uint8_t* old, const uint8_t* now, size_t size, int joinGap)
{
    std::vector<VramWrite> writes;
    size_t i = 0;
    while (i < size) {
        if (old[i] == now[i]) {
            ++i;
            continue;
        }
        // A run goes on while fewer than `joinGap` equal bytes lie before the next change, which
        // saves a write at the cost of resending those bytes. With a gap of 4, changes at 10 and
        // 14 become one write of five bytes; changes at 10 and 15 become two writes.
        size_t end = i + 1;  // one past the last changed byte of the run
        for (size_t j = end; j < size && j < end + size_t(std::max(joinGap, 1)); ++j)
            if (old[j] != now[j])
                end = j + 1;
        // The loop above only looks one gap ahead: keep extending.
        for (;;) {
            size_t next = end;
            for (size_t j = end; j < size && j < end + size_t(std::max(joinGap, 1)); ++j)
                if (old[j] != now[j])
                    next = j + 1;
            if (next == end)
                break;
            end = next;
        }
        writes.push_back({base + int(i), std::vector<uint8_t>(now + i, now + end)});
        i = end;
    }
    return writes;
}

std::string writesCommand(const std::vector<VramWrite>& writes)
{
    std::string command;
    for (const VramWrite& write : writes) {
        if (!command.empty())
            command += "; ";
        command += writeVramCommand(write.address, write.bytes.data(), write.bytes.size());
    }
    return command;
}

std::vector<int> planePatterns(const VdpState& state, const uint8_t* attributes)
{
    // Planes from the end mark on keep -1, as the VDP does not show them.
    std::vector<int> planes(32, -1);
    for (int plane = 0; plane < 32; ++plane) {
        const uint8_t* attribute = attributes + 4 * plane;
        if (attribute[0] == state.endMark())
            break;
        planes[size_t(plane)] = attribute[2] / 4;
    }
    return planes;
}

std::string paletteCommand(const std::vector<PaletteEntry>& old, const std::vector<PaletteEntry>& now)
{
    std::string command;
    for (size_t i = 0; i < now.size() && i < 16; ++i) {
        // An entry the old palette lacks counts as changed, so an empty old palette sends all the
        // new colours.
        if (i < old.size() && old[i] == now[i])
            continue;
        if (!command.empty())
            command += "; ";
        const PaletteEntry word = now[i];
        command += "setcolor " + std::to_string(i) + " " + std::to_string(paletteRed(word))
                   + std::to_string(paletteGreen(word)) + std::to_string(paletteBlue(word));
    }
    return command;
}

bool PushTarget::prepare()
{
    // Stays false until the required reads have succeeded, so a push after a failure starts over
    // from the registers instead of comparing with half-read shadows.
    prepared = false;
    failure.clear();
    vdp = readVdpState(connection, failure);
    if (!failure.empty())
        return false;
    if (!vdp.usable()) {
        failure = "Can't push to " + connection.label() + ": " + vdp.refusal;
        return false;
    }
    patternShadow = readVram(connection, vdp.patternBase, patternTableSize, failure);
    if (!failure.empty())
        return false;
    colourShadow.clear();
    if (vdp.spriteMode == 2) {
        colourShadow = readVram(connection, vdp.colourBase, colourTableSize, failure);
        if (!failure.empty())
            return false;
    }
    std::string paletteError;
    // A palette that can't be read does not stop pattern and colour pushes: its error stays in
    // this function.
    paletteShadow = vdp.vramSize > 16384 ? readPalette(connection, paletteError) : std::vector<PaletteEntry>{};
    prepared = true;
    return true;
}

PushResult PushTarget::push(const PushJob& job)
{
    PushResult result;
    // A refresh rereads the registers and shadows even when they seem current, as the running
    // program may have changed them. A job with nothing else then ends at the empty command below.
    if (job.refresh)
        prepared = false;
    if (!prepared && !prepare()) {
        result.ok = false;
        result.error = failure;
        result.state = vdp;
        return result;
    }
    result.state = vdp;
    std::vector<VramWrite> writes;
    std::vector<uint8_t> newPatterns = patternShadow, newColours = colourShadow;
    if (job.patterns) {
        // Kept for a later job that brings a Sprite GFX without patterns.
        lastPatterns = *job.patterns;
        const std::vector<uint8_t> table = patternTable(*job.patterns);
        // Without a mask every slot is taken from the table, the zero ones too; with one, unmarked
        // slots keep the machine's bytes and so yield no write.
        for (size_t slot = 0; slot < size_t(patternTableSize / bankBytes); ++slot)
            if (!job.changed || (slot < job.changed->size() && (*job.changed)[slot]))
                std::copy(table.begin() + std::ptrdiff_t(slot * bankBytes),
                          table.begin() + std::ptrdiff_t((slot + 1) * bankBytes),
                          newPatterns.begin() + std::ptrdiff_t(slot * bankBytes));
        const std::vector<VramWrite> changed =
            differences(vdp.patternBase, patternShadow.data(), newPatterns.data(), patternTableSize);
        writes.insert(writes.end(), changed.begin(), changed.end());
    }
    if (job.gfx && vdp.spriteMode == 2) {
        std::string error;
        // Colour lines belong to planes, not patterns, so the attributes are read anew to see
        // which pattern each plane shows now.
        const std::vector<uint8_t> attributes = readVram(connection, vdp.attributeBase, attributeTableSize, error);
        if (!error.empty()) {
            result.ok = false;
            result.error = error;
            return result;
        }
        std::vector<bool> shown(size_t(patternTableSize / bankBytes), false);
        for (const SpriteLayer& layer : job.gfx->layers)
            if (layer.visible && layer.pattern >= 0 && size_t(layer.pattern) < shown.size())
                shown[size_t(layer.pattern)] = true;
        const std::vector<int> planes = planePatterns(vdp, attributes.data());
        for (int plane = 0; plane < 32; ++plane) {
            const int index = planes[size_t(plane)];
            if (index < 0 || !shown[size_t(index)] || size_t(index) >= lastPatterns.size())
                continue;
            const SpritePattern& pattern = lastPatterns[size_t(index)];
            const int quadrant = vdp.large ? 0 : attributes[size_t(4 * plane + 2)] & 3;
            for (int y = 0; y < 16; ++y) {
                const int line = vdp.large ? y : (quadrant & 1) * 8 + (y & 7);
                uint8_t& byte = newColours[size_t(16 * plane + y)];
                byte = colourByte(pattern, line, byte);
            }
        }
        const std::vector<VramWrite> changed =
            differences(vdp.colourBase, colourShadow.data(), newColours.data(), colourTableSize);
        writes.insert(writes.end(), changed.begin(), changed.end());
    }
    std::string command = writesCommand(writes);
    std::vector<PaletteEntry> newPalette = paletteShadow;
    if (job.palette && vdp.vramSize > 16384) {
        newPalette = job.palette->entries;
        newPalette.resize(16, 0);
        const std::string colours = paletteCommand(paletteShadow, newPalette);
        for (size_t i = 0; i < 16; ++i)
            result.colours += i >= paletteShadow.size() || paletteShadow[i] != newPalette[i] ? 1 : 0;
        if (!colours.empty()) {
            if (!command.empty())
                command += "; ";
            command += colours;
        }
    }
    for (const VramWrite& write : writes)
        result.bytes += int(write.bytes.size());
    result.writes = int(writes.size());
    // With no difference the emulator gets no command at all.
    if (command.empty())
        return result;
    const Reply reply = connection.command(command);
    if (!reply.ok) {
        // What the machine holds is not known any more: read it again next time.
        prepared = false;
        result.ok = false;
        result.error = "The push to " + connection.label() + " failed: " + reply.error();
        return result;
    }
    // Only now does the machine surely hold the new contents; storing them earlier would hide a
    // failed write from the next comparison.
    patternShadow = std::move(newPatterns);
    colourShadow = std::move(newColours);
    paletteShadow = std::move(newPalette);
    return result;
}

// The thread may enter run() at once, so the members it uses must be constructed before `worker`.
LivePusher::LivePusher(Connection& connection, std::function<void(const PushResult&)> report)
    : target(connection), report(std::move(report)), worker([this] { run(); })
{
}

// Waits for a push under way, but a job still pending is dropped.
LivePusher::~LivePusher()
{
    {
        std::lock_guard<std::mutex> guard(lock);
        stopping = true;
    }
    wake.notify_all();
    worker.join();
}

void LivePusher::submit(PushJob job)
{
    {
        std::lock_guard<std::mutex> guard(lock);
        if (job.patterns) {
            // The edited patterns of both jobs (all when either writes all).
            if (!job.changed || (pending.patterns && !pending.changed)) {
                // No mask means all slots, and a later partial job must not narrow a full write
                // still waiting.
                pending.changed.reset();
            } else if (!pending.patterns) {
                pending.changed = std::move(job.changed);
            } else {
                // Both jobs have masks here. {0, 1} and {1, 0, 0} merge to {1, 1, 0}, so an edit
                // of the replaced job is still sent, with the newest patterns.
                std::vector<bool>& mask = *pending.changed;
                mask.resize(std::max(mask.size(), job.changed->size()), false);
                for (size_t i = 0; i < job.changed->size(); ++i)
                    mask[i] = mask[i] || (*job.changed)[i];
            }
            pending.patterns = std::move(job.patterns);
        }
        if (job.gfx)
            pending.gfx = std::move(job.gfx);
        if (job.palette)
            pending.palette = std::move(job.palette);
        pending.refresh = pending.refresh || job.refresh;
        hasPending = true;
    }
    wake.notify_all();
}

void LivePusher::flush()
{
    std::unique_lock<std::mutex> guard(lock);
    idle.wait(guard, [this] { return !hasPending && !busy; });
}

PushResult LivePusher::lastResult() const
{
    std::lock_guard<std::mutex> guard(lock);
    return result;
}

uint64_t LivePusher::pushes() const
{
    std::lock_guard<std::mutex> guard(lock);
    return count;
}

void LivePusher::run()
{
    std::unique_lock<std::mutex> guard(lock);
    for (;;) {
        wake.wait(guard, [this] { return stopping || hasPending; });
        if (stopping)
            return;
        PushJob job = std::move(pending);
        // Moved-from optionals still count as set, so without this reset the next submit would
        // merge into a job already taken.
        pending = {};
        hasPending = false;
        busy = true;
        guard.unlock();
        // The lock is free during the push and the report, so submit never waits for the emulator.
        // `busy` keeps flush waiting until both are done.
        const PushResult done = target.push(job);
        if (report)
            report(done);
        guard.lock();
        result = done;
        // Failed pushes and refreshes count too.
        ++count;
        busy = false;
        idle.notify_all();
    }
}

}  // namespace openmsx_link
