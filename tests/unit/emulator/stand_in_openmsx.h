// A stand-in for openMSX's control connection in unit tests: the other end
// of a socket pair, served by a thread that answers each <command> with what
// a handler returns (an XML reply, or nothing). FakeMachine is a handler
// that keeps VRAM, VDP registers and a palette and understands the commands
// Korvane sends.
#pragma once

#include <array>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "emulator/live_link.h"
#include "emulator/openmsx_connection.h"
#include "emulator/openmsx_protocol.h"

namespace stand_in {

// The text is escaped so that a '<' or '&' in it cannot break the reply element.
inline std::string okReply(const std::string& text)
{
    return "<reply result=\"ok\">" + openmsx_link::xmlEscape(text) + "</reply>\n";
}
// The line break is added after escaping. Put through xmlEscape, its '&' would be escaped too and
// the reader would see the entity's text instead of a newline.
inline std::string errorReply(const std::string& text)
{
    return "<reply result=\"nok\">" + openmsx_link::xmlEscape(text) + "&#x0a;</reply>\n";
}

// The server thread owns `ours`: it alone reads, writes and closes it. The lock covers the
// received commands and the moment `ours` becomes -1, which other threads look at.
class StandInOpenmsx {
public:
    using Handler = std::function<std::string(const std::string& command)>;

    explicit StandInOpenmsx(Handler handler) : handler(std::move(handler))
    {
        int pair[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0)
            throw std::runtime_error("socketpair");
        ours = pair[1];
        theirs = pair[0];
        // Started last, when `ours` is set, because the thread uses it at once for its greeting.
        server = std::thread([this] { serve(); });
    }
    // Shutting the socket down ends the thread's blocking read. Without that, join would wait for
    // as long as the other end stayed open.
    ~StandInOpenmsx()
    {
        hangUp();
        server.join();
    }

    // The connection to it (the first call only).
    std::unique_ptr<openmsx_link::Connection> connect()
    {
        const int fd = theirs;
        // The descriptor now belongs to the returned connection, so it is forgotten here.
        theirs = -1;
        return openmsx_link::Connection::adopt(fd, 4242, "openMSX 4242");
    }
    // Shuts down but does not close, because the thread may be inside read on this descriptor. The
    // thread closes it itself, and the check under the lock keeps a closed descriptor from being
    // used here.
    void hangUp()
    {
        std::lock_guard<std::mutex> guard(lock);
        if (ours >= 0)
            ::shutdown(ours, SHUT_RDWR);
    }
    // Returns a copy, since the thread may append a command as soon as the lock is released.
    std::vector<std::string> commands() const
    {
        std::lock_guard<std::mutex> guard(lock);
        return received;
    }
    // Korvane closed its end.
    bool ended() const
    {
        std::lock_guard<std::mutex> guard(lock);
        return ours < 0;
    }

private:
    void serve()
    {
        send("<openmsx-output>\n");
        std::string buffer;
        char chunk[4096];
        for (;;) {
            const ssize_t n = ::read(ours, chunk, sizeof chunk);
            if (n <= 0)
                break;
            buffer.append(chunk, size_t(n));
            // A read can end in the middle of a command or bring several at once. Complete
            // commands are taken off the front one by one, and an unfinished one waits in the
            // buffer for the next read.
            for (;;) {
                const size_t open = buffer.find("<command>");
                const size_t close = buffer.find("</command>");
                if (open == std::string::npos || close == std::string::npos)
                    break;
                // 9 is the length of the opening tag, and the 10 below is that of the closing tag.
                const std::string command = openmsx_link::xmlUnescape(buffer.substr(open + 9, close - open - 9));
                buffer.erase(0, close + 10);
                {
                    // The lock is released before the handler runs, so a slow handler does not
                    // hold up commands() or hangUp(). The command is already listed by the time
                    // its reply goes out.
                    std::lock_guard<std::mutex> guard(lock);
                    received.push_back(command);
                }
                // An empty string from the handler sends nothing, which is how a test leaves a
                // command unanswered.
                send(handler(command));
            }
        }
        std::lock_guard<std::mutex> guard(lock);
        ::close(ours);
        ours = -1;
    }
    // A stream socket may take only part of the text, so the rest is sent in further rounds.
    // MSG_NOSIGNAL turns a closed peer into an error return where SIGPIPE would end the test
    // program.
    void send(const std::string& text)
    {
        size_t sent = 0;
        while (sent < text.size()) {
            const ssize_t n = ::send(ours, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
            if (n <= 0)
                return;
            sent += size_t(n);
        }
    }

    Handler handler;
    mutable std::mutex lock;
    std::vector<std::string> received;
    int ours = -1;
    int theirs = -1;
    std::thread server;
};

// VRAM, registers and palette, changed and read by the commands Korvane
// sends; anything else is an error reply.
struct FakeMachine {
    std::vector<uint8_t> vram = std::vector<uint8_t>(131072, 0);
    std::array<uint8_t, 64> registers{};
    std::array<std::string, 16> palette;
    // Counts writes to VRAM piece by piece, so two writes joined in one command count as two.
    // Palette changes are not counted.
    int writeCommands = 0;
    // Commands are handled on the server thread, so a test that looks at the machine while it is
    // being served needs this lock.
    std::mutex lock;

    FakeMachine() { palette.fill("000"); }

    std::string handle(const std::string& command)
    {
        std::lock_guard<std::mutex> guard(lock);
        // rfind from position 0 is a test for a prefix; what follows it in the command is not
        // looked at. The reply is the VRAM size and then registers 0, 1, 5, 6, 8 and 11, separated
        // by spaces.
        if (command.rfind("set r [debug size VRAM]", 0) == 0) {
            std::string text = std::to_string(vram.size());
            for (const int i : {0, 1, 5, 6, 8, 11})
                text += " " + std::to_string(registers[size_t(i)]);
            return okReply(text);
        }
        if (command.rfind("set p {}", 0) == 0) {
            std::string text;
            for (const std::string& colour : palette)
                text += (text.empty() ? "" : " ") + colour;
            return okReply(text);
        }
        int address = 0, size = 0;
        if (std::sscanf(command.c_str(), "binary scan [debug read_block VRAM %d %d] H* h; set h", &address, &size) == 2) {
            if (address < 0 || size < 0 || size_t(address + size) > vram.size())
                return errorReply("out of range");
            return okReply(openmsx_link::hexText(vram.data() + address, size_t(size)));
        }
        // Writes joined by "; ".
        std::stringstream parts(command);
        std::string part;
        std::vector<std::string> pieces;
        size_t start = 0;
        // Collects the text before each separator; the last piece, or the whole command if there
        // is no separator, is added after the loop.
        for (size_t at; (at = command.find("; ", start)) != std::string::npos; start = at + 2)
            pieces.push_back(command.substr(start, at - start));
        pieces.push_back(command.substr(start));
        for (const std::string& piece : pieces) {
            // Holds the 8191 digits the format below allows plus the terminating zero, so one
            // block write carries at most 4095 whole bytes.
            char hex[8192];
            int value = 0, index = 0;
            char rgb[8];
            if (std::sscanf(piece.c_str(), "debug write_block VRAM %d [binary format H* %8191[0-9a-f]]", &address, hex)
                == 2) {
                const auto bytes = openmsx_link::hexBytes(hex);
                if (!bytes)
                    return errorReply("bad hex");
                std::copy(bytes->begin(), bytes->end(), vram.begin() + address);
                ++writeCommands;
            } else if (std::sscanf(piece.c_str(), "debug write VRAM %d %d", &address, &value) == 2) {
                vram[size_t(address)] = uint8_t(value);
                ++writeCommands;
            } else if (std::sscanf(piece.c_str(), "setcolor %d %7s", &index, rgb) == 2) {
                palette[size_t(index)] = rgb;
            } else {
                // Pieces before the bad one have already been carried out and stay so; those after
                // it are skipped.
                return errorReply("invalid command name \"" + piece + "\"");
            }
        }
        return okReply("");
    }
};

// An emulator Run on MSX2 starts (through the link's starter): a fake
// machine in SCREEN 5 that also powers on, exits and takes cartridges (or
// refuses them).
struct StartedStandIn {
    std::vector<std::string> arguments;
    bool refuseCartridges = false;
    FakeMachine machine;
    // Declared last because its thread calls handle, which uses the members above. They are built
    // before the thread starts and destroyed after it has been joined. The handler keeps `this`,
    // so the object must stay at its address.
    StandInOpenmsx emulator{[this](const std::string& command) { return handle(command); }};

    StartedStandIn()
    {
        machine.registers[0] = 0x06;
        machine.registers[1] = 0x62;
        machine.registers[5] = 0xEF;
        machine.registers[6] = 0x0F;
    }
    std::string handle(const std::string& command)
    {
        if (command == "unset renderer; set power on" || command == "exit")
            return okReply("");
        if (command.rfind("carta eject; carta ", 0) == 0)
            return refuseCartridges ? errorReply("no cartridge slot") : okReply("");
        return machine.handle(command);
    }
    // The ROM files the cartridge commands named, in order.
    std::vector<std::string> cartridges() const
    {
        std::vector<std::string> paths;
        for (const std::string& command : emulator.commands()) {
            const size_t hex = command.find("H* ");
            if (command.rfind("carta eject; carta ", 0) != 0 || hex == std::string::npos)
                continue;
            const size_t end = command.find(']', hex);
            // The file name is sent as hex digits between "H* " and the next ']'. One that does
            // not decode becomes "?", so the later names keep their positions.
            const auto bytes = openmsx_link::hexBytes(command.substr(hex + 3, end - hex - 3));
            paths.push_back(bytes ? std::string(bytes->begin(), bytes->end()) : "?");
        }
        return paths;
    }
};

// The starter of a link that starts stand-ins, kept in `started`.
inline openmsx_link::Link::Starter standInStarter(std::vector<std::unique_ptr<StartedStandIn>>& started)
{
    return [&started](const std::vector<std::string>& arguments, std::string&) {
        started.push_back(std::make_unique<StartedStandIn>());
        started.back()->arguments = arguments;
        return started.back()->emulator.connect();
    };
}

}  // namespace stand_in
