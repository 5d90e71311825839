// A control connection with one openMSX: over a socket pair that is the
// standard input and output of a process started with `-control stdio`, or
// over the local socket of one already running. Commands are sent one at a
// time and each waits for its reply with a time-out; a reply that comes after
// its time-out is recognised and dropped. A lost connection (the emulator
// quit) is noticed by the next command or check() and told once through
// takeLostNotice(). The calls may come from several threads: one command runs
// at a time.
#pragma once

#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

#include "emulator/openmsx_protocol.h"

namespace openmsx_link {

// Generous: a busy machine running tests in parallel is slow to answer.
inline constexpr std::chrono::milliseconds defaultTimeout{20000};

struct Reply {
    bool ok = false;       // openMSX answered result="ok"
    std::string text;      // the reply, or openMSX's error message
    std::string failure;   // no reply at all (time-out, lost connection), else empty
    bool answered() const { return failure.empty(); }
    // The message to show when !ok: openMSX's error or the failure.
    std::string error() const { return failure.empty() ? text : failure; }
};

// A running openMSX that listens on a control socket.
struct SocketEntry {
    pid_t pid = 0;
    std::string path;
};

// The folder openMSX makes its sockets in: $TMPDIR (or /tmp) followed by
// "/openmsx-USER". `temporaryBase` replaces $TMPDIR when not empty.
std::string socketFolder(const std::string& temporaryBase = {});

// The folder may be used: it is a folder (not a link) of this user that
// nobody else may write to. Else `why` says why not.
bool socketFolderIsSafe(const std::string& folder, std::string* why = nullptr);

// The sockets "socket.PID" in that folder that belong to this user and whose
// process still runs, by process id. Empty when the folder is missing or
// not safe (`why` then says so).
std::vector<SocketEntry> listSockets(const std::string& temporaryBase = {}, std::string* why = nullptr);

class Connection;

// Connects to the openMSX named by `choice`: a process id of listSockets, a
// socket path, or "" for the only one running (an error names them all when
// there are several).
std::unique_ptr<Connection> connectChoice(const std::string& choice, std::string& error,
                                          const std::string& temporaryBase = {});

class Connection {
public:
    // Starts `arguments` (program first) with "-control stdio" added; the
    // child's standard error goes to `logPath` when given, else is inherited.
    static std::unique_ptr<Connection> start(const std::vector<std::string>& arguments, std::string& error,
                                             const std::string& logPath = {});
    // Connects to a socket listed by listSockets (or any path). Refuses a
    // socket whose folder is not safe.
    static std::unique_ptr<Connection> connectSocket(const std::string& path, std::string& error,
                                                     bool checkFolder = true);
    // Over a file descriptor the caller opened (tests: a stand-in emulator
    // on a socket pair). The connection owns it.
    static std::unique_ptr<Connection> adopt(int fd, pid_t pid, std::string label);

    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    Reply command(const std::string& tcl, std::chrono::milliseconds timeout = defaultTimeout);

    // Whether the connection still holds, without sending a command (reads
    // and drops what openMSX sent by itself). Never blocks: while another
    // thread runs a command, it says what is known.
    bool check();
    bool lost() const;
    // The message of a lost connection, given once; nothing before or after.
    std::optional<std::string> takeLostNotice();

    pid_t pid() const { return processId; }
    bool startedHere() const { return started; }
    // "openMSX 12345" (or the label given to adopt).
    const std::string& label() const { return name; }

    // For a started emulator: asks it to exit and waits for it (at most
    // `timeout`, then ends it). For a socket: closes the connection only.
    void close(std::chrono::milliseconds timeout = std::chrono::milliseconds(10000));

private:
    Connection(int fd, pid_t processId, pid_t child, std::string name);
    bool sendAll(const std::string& bytes);
    void markLost(const std::string& why);
    // Reads what is there within `timeout`; false when the connection ended.
    bool readSome(std::chrono::milliseconds timeout);
    void reap(bool wait);

    mutable std::mutex lock;
    int fd = -1;
    pid_t processId = 0;
    pid_t child = -1;
    bool started = false;
    std::string name;
    OutputParser parser;
    int staleReplies = 0;
    bool isLost = false;
    bool noticeGiven = false;
    std::string lostWhy;
};

}  // namespace openmsx_link
