/*
 * Controls an openMSX process over a stream socket, sending Tcl commands and taking the replies
 * from a parser fed with the received bytes. A connection begins with an emulator spawned here, a
 * control socket found in the user's folder or a descriptor handed in, and in each case the
 * opening text is sent before any command. One mutex covers a command from its writing to its
 * reply, so commands from several threads run one after another. A lost connection stays lost: the
 * first reason is kept and later commands fail at once. Only an emulator started here is told to
 * exit and, if it lingers, terminated.
 */
#include "emulator/openmsx_connection.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace openmsx_link {

namespace {

using Clock = std::chrono::steady_clock;

std::string userName()
{
    if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_name != nullptr)
        return entry->pw_name;
    return {};
}

// Signal 0 only tests whether the process exists, and EPERM means it does but belongs to someone
// else. The pid > 0 test matters because kill() takes 0 and negative numbers as process groups.
bool processRuns(pid_t pid) { return pid > 0 && (::kill(pid, 0) == 0 || errno == EPERM); }

std::string seconds(std::chrono::milliseconds time)
{
    // Rounds to the nearest tenth and leaves out a zero tenth: 250 ms gives 3 tenths, "0.3 s", and
    // 1960 ms gives 20 tenths, "2 s".
    const long long tenths = (time.count() + 50) / 100;
    return std::to_string(tenths / 10) + (tenths % 10 != 0 ? "." + std::to_string(tenths % 10) : "") + " s";
}

}  // namespace

std::string socketFolder(const std::string& temporaryBase)
{
    std::string base = temporaryBase;
    if (base.empty()) {
        const char* tmp = std::getenv("TMPDIR");
        base = tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
    }
    // The name comes from the user database, not the environment. Without an entry there the
    // folder name ends at the hyphen.
    return base + "/openmsx-" + userName();
}

// Every test must pass, and `why` gets the first that fails. lstat() looks at the entry itself, so
// a symbolic link is refused even when it leads to a folder. Only write permission for group and
// others counts; they may have read permission.
bool socketFolderIsSafe(const std::string& folder, std::string* why)
{
    struct stat info {};
    auto refuse = [&](const std::string& reason) {
        if (why != nullptr)
            *why = reason;
        return false;
    };
    if (::lstat(folder.c_str(), &info) != 0)
        return refuse(folder + " does not exist: no openMSX of this user is running");
    if (!S_ISDIR(info.st_mode))
        return refuse(folder + " is not a folder");
    if (info.st_uid != ::getuid())
        return refuse(folder + " belongs to another user");
    if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return refuse(folder + " may be written by other users");
    return true;
}

std::vector<SocketEntry> listSockets(const std::string& temporaryBase, std::string* why)
{
    std::vector<SocketEntry> found;
    const std::string folder = socketFolder(temporaryBase);
    if (!socketFolderIsSafe(folder, why))
        return found;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) {
        if (why != nullptr)
            *why = "Can't read " + folder + ": " + std::strerror(errno);
        return found;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const std::string file = entry->d_name;
        // Takes "socket." followed by one to ten characters, which the next test limits to digits:
        // "socket.1234" gives process 1234, while "socket." alone (7 characters) is skipped.
        if (file.rfind("socket.", 0) != 0 || file.size() == 7 || file.size() > 17)
            continue;
        const std::string number = file.substr(7);
        if (number.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const pid_t pid = pid_t(std::strtol(number.c_str(), nullptr, 10));
        const std::string path = folder + "/" + file;
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0 || !S_ISSOCK(info.st_mode) || info.st_uid != ::getuid())
            continue;
        if (!processRuns(pid))
            continue;  // left behind by an openMSX that crashed
        found.push_back({pid, path});
    }
    ::closedir(dir);
    // readdir() has no fixed order; sorting makes the list, and the message that names several
    // emulators, come out by process id.
    std::sort(found.begin(), found.end(), [](const SocketEntry& a, const SocketEntry& b) { return a.pid < b.pid; });
    if (found.empty() && why != nullptr)
        *why = "No openMSX of this user is running with a control socket";
    return found;
}

std::unique_ptr<Connection> connectChoice(const std::string& choice, std::string& error,
                                          const std::string& temporaryBase)
{
    // A choice of digits only is a process id, any other text is a socket path, and an empty one
    // means the single emulator that is running.
    const bool number = !choice.empty() && choice.find_first_not_of("0123456789") == std::string::npos;
    if (!choice.empty() && !number)
        return Connection::connectSocket(choice, error);
    std::string why;
    const std::vector<SocketEntry> sockets = listSockets(temporaryBase, &why);
    if (number) {
        // Ids are compared as text, so "0123" does not match process 123.
        for (const SocketEntry& entry : sockets)
            if (std::to_string(entry.pid) == choice)
                return Connection::connectSocket(entry.path, error);
        error = "No openMSX with process id " + choice + " listens on a control socket of this user"
                + (why.empty() ? "" : " (" + why + ")");
        return nullptr;
    }
    if (sockets.size() == 1)
        return Connection::connectSocket(sockets[0].path, error);
    if (sockets.empty()) {
        error = why;
        return nullptr;
    }
    error = "Several openMSX are running; name one with its process id:";
    for (const SocketEntry& entry : sockets) {
        error += ' ';
        error += std::to_string(entry.pid);
    }
    return nullptr;
}

// `child` is set only for an emulator spawned here and drops to -1 once it is reaped; `started`
// keeps its value, so close() can still tell whose emulator it was.
Connection::Connection(int fd, pid_t processId, pid_t child, std::string name)
    : fd(fd), processId(processId), child(child), started(child > 0), name(std::move(name))
{
}

std::unique_ptr<Connection> Connection::start(const std::vector<std::string>& arguments, std::string& error,
                                              const std::string& logPath)
{
    if (arguments.empty()) {
        error = "No program to start";
        return nullptr;
    }
    int pair[2];
    // Both ends are close-on-exec, so the emulator inherits only the copies that dup2 makes as its
    // stdin and stdout. This process closes its own pair[1] after the spawn; while it was open,
    // the end of the emulator would not show up as end of file on pair[0].
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) {
        error = std::string("Can't make a control connection: ") + std::strerror(errno);
        return nullptr;
    }
    std::vector<std::string> all = arguments;
    all.insert(all.end(), {"-control", "stdio"});
    // `all` must not change from here until the spawn, as argv points into its strings.
    std::vector<char*> argv;
    for (std::string& argument : all)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pair[1], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pair[1], STDOUT_FILENO);
    if (!logPath.empty())
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    // posix_spawn() does not search PATH, so the first argument has to be a path to the program.
    const int status = posix_spawn(&pid, all[0].c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pair[1]);
    if (status != 0) {
        ::close(pair[0]);
        error = "Can't start " + all[0] + ": " + std::strerror(status);
        return nullptr;
    }
    std::unique_ptr<Connection> connection(new Connection(pair[0], pid, pid, "openMSX " + std::to_string(pid)));
    // A child that ended at once is a connection lost at once: told like any other.
    connection->sendAll(std::string(controlOpening));
    return connection;
}

std::unique_ptr<Connection> Connection::connectSocket(const std::string& path, std::string& error, bool checkFolder)
{
    const size_t slash = path.rfind('/');
    if (checkFolder) {
        std::string why;
        if (!socketFolderIsSafe(slash == std::string::npos ? "." : path.substr(0, slash), &why)) {
            error = "Won't connect to " + path + ": " + why;
            return nullptr;
        }
    }
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    // The path needs room for its null byte, so a length equal to the size of sun_path is already
    // too long.
    if (path.size() >= sizeof address.sun_path) {
        error = "The socket path " + path + " is too long";
        return nullptr;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0 || ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        // The message is made before close(), which could change errno.
        error = "Can't connect to " + path + ": " + std::strerror(errno);
        if (fd >= 0)
            ::close(fd);
        return nullptr;
    }
    const std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    pid_t pid = 0;
    // The process id is read from the file name and stays 0 for other names, in which case the
    // label shows the path. -1 is passed as the child: this emulator is not ours to reap.
    if (file.rfind("socket.", 0) == 0)
        pid = pid_t(std::strtol(file.c_str() + 7, nullptr, 10));
    std::unique_ptr<Connection> connection(
        new Connection(fd, pid, -1, pid > 0 ? "openMSX " + std::to_string(pid) : "openMSX at " + path));
    if (!connection->sendAll(std::string(controlOpening))) {
        error = "Can't write to " + path;
        return nullptr;
    }
    return connection;
}

// Takes over `fd`, which the destructor closes. A failed write is not reported here; it leaves the
// connection marked as lost.
std::unique_ptr<Connection> Connection::adopt(int fd, pid_t pid, std::string label)
{
    std::unique_ptr<Connection> connection(new Connection(fd, pid, -1, std::move(label)));
    connection->sendAll(std::string(controlOpening));
    return connection;
}

Connection::~Connection()
{
    if (fd >= 0)
        ::close(fd);
    reap(false);
    // Destroying the connection neither ends the emulator nor waits for it. The thread gets a copy
    // of the process id because this object is gone by the time the emulator ends.
    if (child > 0) {
        // Still running: a thread of its own reaps it when it ends.
        const pid_t running = child;
        std::thread([running] {
            int status = 0;
            while (::waitpid(running, &status, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    }
}

// With `wait` false this returns at once. A result of 0 means still running; after any other,
// `child` becomes -1, so that the number, which the system may give to a new process, is not
// waited for or signalled again.
void Connection::reap(bool wait)
{
    if (child <= 0)
        return;
    int status = 0;
    pid_t done;
    do
        done = ::waitpid(child, &status, wait ? 0 : WNOHANG);
    while (done < 0 && errno == EINTR);
    if (done != 0)
        child = -1;
}

bool Connection::sendAll(const std::string& bytes)
{
    size_t sent = 0;
    while (sent < bytes.size()) {
        // send() may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a write to a
        // closed peer into an error, where SIGPIPE would by default end this program.
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            markLost(std::string("writing failed: ") + std::strerror(errno));
            return false;
        }
        sent += size_t(n);
    }
    return true;
}

void Connection::markLost(const std::string& why)
{
    // Later failures often follow from the first, so only the first reason is kept. The lock is
    // not taken here: callers such as command() already hold it, and taking it twice would
    // deadlock.
    if (isLost)
        return;
    isLost = true;
    lostWhy = why;
    reap(false);
}

// True does not mean that bytes came in: a timeout or an interrupted call returns true as well.
// Callers therefore loop and test the parser or their own deadline.
bool Connection::readSome(std::chrono::milliseconds timeout)
{
    pollfd entry {fd, POLLIN, 0};
    const int ready = ::poll(&entry, 1, int(std::max<long long>(0, timeout.count())));
    if (ready < 0)
        return errno == EINTR;
    if (ready == 0)
        return true;
    char buffer[65536];
    // MSG_DONTWAIT keeps this from blocking if the data that poll() announced can't be read after
    // all.
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
    if (n < 0 && (errno == EINTR || errno == EAGAIN))
        return true;
    if (n <= 0) {
        markLost(n == 0 ? "the emulator closed the connection" : std::string("reading failed: ") + std::strerror(errno));
        return false;
    }
    parser.feed(std::string_view(buffer, size_t(n)));
    if (parser.broken()) {
        markLost("it sent something that is not openMSX's control protocol");
        return false;
    }
    return true;
}

Reply Connection::command(const std::string& tcl, std::chrono::milliseconds timeout)
{
    // Held until the reply or the timeout, since replies are matched to commands by their order
    // alone.
    std::lock_guard<std::mutex> guard(lock);
    if (isLost)
        return {false, {}, "The connection to " + name + " is lost"};
    if (!sendAll(commandElement(tcl)))
        return {false, {}, "The connection to " + name + " is lost: " + lostWhy};
    const Clock::time_point deadline = Clock::now() + timeout;
    for (;;) {
        // Elements already parsed are used up before more is read, and those that are not replies
        // are dropped.
        while (std::optional<Element> element = parser.next()) {
            if (element->kind != Element::Kind::Reply)
                continue;
            // After one timeout the count is 1, so the next command drops the first reply it meets
            // and returns the second.
            if (staleReplies > 0) {
                --staleReplies;
                continue;
            }
            return {element->ok, std::move(element->text), {}};
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            ++staleReplies;  // its reply, when it comes, belongs to no one
            return {false, {}, name + " did not answer within " + seconds(timeout)};
        }
        // Each wait lasts at most one second and never beyond the deadline: with 2500 ms left it
        // waits up to 1000 ms, then works out the rest again.
        if (!readSome(std::min(left, std::chrono::milliseconds(1000))))
            return {false, {}, "The connection to " + name + " is lost: " + lostWhy};
    }
}

bool Connection::check()
{
    // try_to_lock keeps this call from waiting behind a slow command.
    std::unique_lock<std::mutex> guard(lock, std::try_to_lock);
    if (!guard.owns_lock())
        return true;  // a command is under way: it will notice
    if (isLost)
        return false;
    while (readSome(std::chrono::milliseconds(0))) {
        pollfd entry {fd, POLLIN, 0};
        if (::poll(&entry, 1, 0) <= 0)
            break;
    }
    while (parser.next()) {
    }
    // An emulator can end without the socket having shown it yet, so the process itself is asked
    // as well.
    if (!isLost && child > 0) {
        int status = 0;
        if (::waitpid(child, &status, WNOHANG) == child) {
            child = -1;
            markLost("the emulator ended");
        }
    }
    return !isLost;
}

bool Connection::lost() const
{
    std::lock_guard<std::mutex> guard(lock);
    return isLost;
}

// Gives the message once per connection; later calls return nothing.
std::optional<std::string> Connection::takeLostNotice()
{
    std::lock_guard<std::mutex> guard(lock);
    if (!isLost || noticeGiven)
        return std::nullopt;
    noticeGiven = true;
    return "The connection to " + name + " was lost (" + lostWhy + ").";
}

void Connection::close(std::chrono::milliseconds timeout)
{
    const bool ours = started;
    // Must run before the lock is taken below, because lost() and command() each take it
    // themselves.
    if (ours && !lost())
        command("exit", timeout);
    {
        std::lock_guard<std::mutex> guard(lock);
        if (fd >= 0)
            ::close(fd);
        // Keeps the destructor from closing the same number again, which could by then belong to
        // another file.
        fd = -1;
        if (!isLost) {
            isLost = true;
            noticeGiven = true;  // closed on purpose: nothing to tell
            lostWhy = "closed";
        }
    }
    if (!ours)
        return;
    // The wait has its own time limit after that of the exit command, so with a timeout of 2 s
    // SIGTERM may come only after about 4 s.
    const Clock::time_point deadline = Clock::now() + timeout;
    while (child > 0 && Clock::now() < deadline) {
        reap(false);
        if (child > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (child > 0) {
        ::kill(child, SIGTERM);
        // Waits without a limit, so that the emulator has ended and been reaped when close()
        // returns.
        reap(true);
    }
}

}  // namespace openmsx_link
