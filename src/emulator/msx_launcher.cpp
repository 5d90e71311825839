/*
 * Builds a ROM from a sprite project and runs it in openMSX as a child process. run() looks for
 * the emulator and builds the ROM in memory before it touches the disk, then writes the ROM into a
 * fresh temporary folder, spawns the emulator and adds it to the list of children. That list is
 * the only state kept between calls. poll() walks it, reaps the emulators that have ended and
 * deletes their files, so it has to be called now and then while the program runs. Errors travel
 * back as message text, where an empty string means success.
 */
#include "emulator/msx_launcher.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "export/export_files.h"
#include "msx/rom_builder.h"

extern char** environ;

namespace msx_run {

namespace {

const char* const installAdvice =
    "To install it, install the Debian packages openmsx and cbios (sudo apt-get install openmsx cbios), "
    "or set KORVANE_OPENMSX to the openmsx program.";

// stat() follows symbolic links, so a link to a program counts. The regular file test is needed
// because a folder can pass the X_OK check too.
bool isRunnableFile(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// The file has to go first, since rmdir() only removes an empty folder. Failures are ignored, so a
// folder that holds anything else stays.
void removeRom(const std::string& folder, const std::string& rom)
{
    ::unlink(rom.c_str());
    ::rmdir(folder.c_str());
}

std::string temporaryFolder(const std::string& base, std::string& error)
{
    std::string root = base;
    if (root.empty()) {
        const char* tmp = std::getenv("TMPDIR");
        root = tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
    }
    // mkdtemp() overwrites the six X in place, so it gets a writable copy that ends in a null
    // byte.
    std::string pattern = root + "/korvane-msx2-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (::mkdtemp(buffer.data()) == nullptr) {
        error = "Can't create a temporary folder in " + root + ": " + std::strerror(errno);
        return {};
    }
    return buffer.data();
}

}  // namespace

Found findEmulator(const char* override, const char* path)
{
    // An override that can't be started is an error, with no fall back to PATH, so a mistyped
    // setting is noticed.
    if (override != nullptr && *override != '\0') {
        if (isRunnableFile(override))
            return {override, {}};
        return {{}, std::string("Can't run on MSX2: ") + emulatorVariable + " names " + override
                        + ", which is not a program that can be started."};
    }
    const std::string folders = path != nullptr ? path : "";
    size_t start = 0;
    // The test is <= so that an empty last entry is tried too: "/usr/bin:" has length 9, gives
    // /usr/bin/openmsx, then start is 9 and ./openmsx is tried.
    while (start <= folders.size()) {
        size_t end = folders.find(':', start);
        if (end == std::string::npos)
            end = folders.size();
        // An empty entry is the current folder, as for the shell.
        const std::string folder = end > start ? folders.substr(start, end - start) : ".";
        const std::string candidate = folder + "/" + emulatorName;
        if (isRunnableFile(candidate))
            return {candidate, {}};
        start = end + 1;
    }
    return {{}, std::string("Can't run on MSX2: the emulator openMSX was not found. ") + installAdvice};
}

Found findEmulator() { return findEmulator(std::getenv(emulatorVariable), std::getenv("PATH")); }

const char* machineFor(const SpriteGeometry& geometry)
{
    return geometry.spriteMode == 1 ? msx1MachineName : machineName;
}

std::vector<std::string> emulatorArguments(const std::string& program, const std::string& romPath,
                                           const char* machine)
{
    return {program, "-machine", machine, "-cart", romPath};
}

Launcher::~Launcher()
{
    poll();
}

std::string Launcher::run(const SpriteGfx& gfx, const std::vector<SpritePattern>& patterns, const Palette& palette,
                          const std::string& temporaryBase, const SpriteGeometry& geometry)
{
    const Found emulator = findEmulator();
    if (emulator.program.empty())
        return emulator.error;
    const msx_rom::Result rom = msx_rom::buildRom(gfx, patterns, palette, geometry);
    if (!rom.error.empty())
        return std::string(geometry.spriteMode == 1 ? "Can't build the MSX1 ROM: " : "Can't build the MSX2 ROM: ")
               + rom.error;

    std::string error;
    const std::string folder = temporaryFolder(temporaryBase, error);
    if (folder.empty())
        return error;
    const std::string romPath = folder + "/sprite.rom";
    const exporter::WriteResult written = exporter::writeFiles({{romPath, rom.rom}});
    if (written.code != 0) {
        ::rmdir(folder.c_str());
        return exporter::errorMessage(written);
    }

    const std::vector<std::string> arguments = emulatorArguments(emulator.program, romPath, machineFor(geometry));
    // The pointers lead into the strings of `arguments`, which must stay unchanged until
    // posix_spawn() returns.
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The emulator gets an empty standard input instead of sharing this program's.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    // posix_spawn() returns the error number itself, so `status` and not errno goes to strerror().
    const int status = posix_spawn(&pid, emulator.program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (status != 0) {
        removeRom(folder, romPath);
        return "Can't start " + emulator.program + ": " + std::strerror(status);
    }
    children.push_back({pid, folder, romPath});
    return {};
}

std::vector<std::string> Launcher::poll()
{
    std::vector<std::string> failures;
    // `i` only moves on past a child that is kept: after erase() the next child sits at the same
    // index.
    for (size_t i = 0; i < children.size();) {
        int status = 0;
        const pid_t done = ::waitpid(children[i].pid, &status, WNOHANG);
        // 0 means still running. An error other than EINTR is handled as an ended child, without a
        // message, so that it can't stay in the list for good.
        if (done == 0 || (done < 0 && errno == EINTR)) {
            ++i;
            continue;
        }
        if (done > 0 && WIFEXITED(status) && WEXITSTATUS(status) != 0)
            failures.push_back("openMSX ended with status " + std::to_string(WEXITSTATUS(status))
                               + ". If it says a machine or system ROM is missing, install the Debian package cbios.");
        removeRom(children[i].folder, children[i].rom);
        children.erase(children.begin() + std::ptrdiff_t(i));
    }
    return failures;
}

}  // namespace msx_run
