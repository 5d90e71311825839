// The programs themselves, as separate processes, each next to its floor in
// the same run:
// - start-up of the real window to its first frame, against a bare SDL2 +
//   OpenGL3 + Dear ImGui window (both under a private Xvfb);
// - CPU of the untouched real window over 20 seconds;
// - `korvane-cli render --zoom 16` against ImageMagick scaling the same
//   picture (the render at zoom 1, 256x256) by 16 into a PNG
//   (`convert in.png -filter point -resize 4096x4096 out.png`).
// Frames are seen through KORVANE_FRAME_FD (one byte per frame).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "project/project.h"
#include "msx/preset_palettes.h"
#include "project/project_storage.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int frameFdInChild = 7;

struct Scratch {
    fs::path dir;
    Scratch()
    {
        std::string pattern = (fs::temp_directory_path() / "korvane-programs-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            std::abort();
        dir = pattern;
        fs::copy(fs::path(KORVANE_SOURCE_DIR) / "Assets", dir / "Assets", fs::copy_options::recursive);
    }
    ~Scratch()
    {
        std::error_code error;
        fs::remove_all(dir, error);
    }
};

Scratch& scratch()
{
    static Scratch instance;
    return instance;
}

// Starts `argv` in the scratch folder, quiet; `frameFd` (or -1) becomes the
// child's frame descriptor.
pid_t spawn(const std::vector<std::string>& argv, int frameFd)
{
    const pid_t pid = ::fork();
    if (pid != 0)
        return pid;
    if (::chdir(scratch().dir.c_str()) != 0)
        ::_exit(127);
    const int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, 1);
    ::dup2(null, 2);
    if (frameFd >= 0) {
        ::dup2(frameFd, frameFdInChild);
        ::setenv("KORVANE_FRAME_FD", std::to_string(frameFdInChild).c_str(), 1);
    }
    std::vector<char*> args;
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    ::execvp(args[0], args.data());
    ::_exit(127);
}

// Waits for `pid`; its CPU seconds (user + system), negative when it failed.
double reap(pid_t pid)
{
    int status = 0;
    struct rusage usage {};
    if (::wait4(pid, &status, 0, &usage) != pid)
        return -1.0;
    const double cpu = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    const bool ok = WIFEXITED(status) ? WEXITSTATUS(status) == 0 : WTERMSIG(status) == SIGKILL;
    return ok ? cpu : -1.0;
}

// A private X server for the whole run.
struct Xvfb {
    pid_t pid = -1;
    bool start()
    {
        int fds[2];
        if (::pipe(fds) != 0)
            return false;
        pid = ::fork();
        if (pid == 0) {
            ::close(fds[0]);
            const int null = ::open("/dev/null", O_RDWR);
            ::dup2(null, 1);
            ::dup2(null, 2);
            const std::string fd = std::to_string(fds[1]);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1920x1080x24", "-nolisten", "tcp", "-noreset",
                     static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        char number[16] = {};
        const ssize_t got = ::read(fds[0], number, sizeof number - 1);
        ::close(fds[0]);
        if (got <= 0)
            return false;
        char display[24];
        std::snprintf(display, sizeof display, ":%d", std::atoi(number));
        ::setenv("DISPLAY", display, 1);
        return true;
    }
    ~Xvfb()
    {
        if (pid > 0) {
            ::kill(pid, SIGTERM);
            ::waitpid(pid, nullptr, 0);
        }
    }
};

// Seconds from the start of `argv` to its first frame; negative on failure.
double secondsToFirstFrame(const std::vector<std::string>& argv)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return -1.0;
    const auto start = Clock::now();
    const pid_t pid = spawn(argv, fds[1]);
    ::close(fds[1]);
    char byte = 0;
    const bool framed = ::read(fds[0], &byte, 1) == 1;
    const auto end = Clock::now();
    ::kill(pid, SIGKILL);
    ::close(fds[0]);
    if (reap(pid) < 0.0 || !framed)
        return -1.0;
    return std::chrono::duration<double>(end - start).count();
}

const std::vector<std::string> korvane{KORVANE_BINARY};
const std::vector<std::string> bareWindow{BARE_WINDOW_BINARY};

// Both start-ups in the same iterations, alternating.
void BM_StartupAgainstBareWindow(benchmark::State& state)
{
    double real = 0, bare = 0;
    for (auto _ : state) {
        const double b = secondsToFirstFrame(bareWindow);
        const double r = secondsToFirstFrame(korvane);
        if (b < 0 || r < 0) {
            state.SkipWithError("a program did not draw its first frame");
            return;
        }
        bare += b;
        real += r;
        state.SetIterationTime(r);
    }
    const double n = double(state.iterations());
    state.counters["korvane_ms"] = real / n * 1000.0;
    state.counters["bare_ms"] = bare / n * 1000.0;
    state.counters["ratio"] = real / bare;
}
BENCHMARK(BM_StartupAgainstBareWindow)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

// Bytes waiting in the pipe `fd`, read and counted without blocking.
int64_t drainCount(int fd)
{
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    int64_t count = 0;
    char buffer[4096];
    for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;)
        count += got;
    return count;
}

// CPU seconds (user + system, all threads) of a running process; negative when it is gone.
double processCpuSeconds(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string field;
    // utime and stime are fields 14 and 15; the name (field 2) has no spaces here.
    for (int i = 1; i <= 13 && stat >> field; ++i) {
    }
    long user = 0, system = 0;
    if (!(stat >> user >> system) || field == "Z")
        return -1.0;
    return double(user + system) / double(::sysconf(_SC_CLK_TCK));
}

// The untouched window's CPU (all its threads, the GL driver's included) and
// the frames it draws over 20 seconds after its start-up frames.
void BM_IdleWindowCpu(benchmark::State& state)
{
    for (auto _ : state) {
        int fds[2];
        if (::pipe(fds) != 0) {
            state.SkipWithError("no pipe");
            return;
        }
        const pid_t pid = spawn(korvane, fds[1]);
        ::close(fds[1]);
        ::sleep(3);
        const int64_t startFrames = drainCount(fds[0]);
        const double before = processCpuSeconds(pid);
        ::sleep(20);
        const double after = processCpuSeconds(pid);
        const int64_t idleFrames = drainCount(fds[0]);
        ::kill(pid, SIGKILL);
        reap(pid);
        ::close(fds[0]);
        if (before < 0 || after < 0 || startFrames == 0) {
            state.SkipWithError("the window did not run");
            return;
        }
        state.SetIterationTime(20.0);
        state.counters["cpu_percent_of_one_core"] = (after - before) / 20.0 * 100.0;
        state.counters["startup_frames"] = double(startFrames);
        state.counters["idle_frames"] = double(idleFrames);
    }
}
BENCHMARK(BM_IdleWindowCpu)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

// The project render draws: every pattern filled and one Sprite GFX of 32
// layers spread over the sprite space.
std::string renderProject()
{
    const fs::path path = scratch().dir / "spread.vedrak";
    if (fs::exists(path))
        return path.string();
    Project project;
    project.newProject();
    project.palettes.assign(1, Palette{});  // the placeholder before palette 1
    project.palettes.push_back(presetPalettes()[0]);
    project.patterns.assign(size_t(spriteGeometry.patternsPerBank()), SpritePattern::blank());
    for (size_t k = 0; k < project.patterns.size(); ++k)
        for (int i = 0; i < 256; ++i) {
            project.patterns[k].pixels[size_t(i)] = (i + int(k)) % 3 != 0 ? 1 : 0;
            project.patterns[k].lineColour[size_t(i % 16)] = int(k + size_t(i)) % 15 + 1;
        }
    SpriteGfx gfx{"spread", {}};
    for (int l = 0; l < spriteGeometry.layersPerGfx(); ++l)
        gfx.layers.push_back(SpriteLayer{(l % 8) * 30, (l / 8) * 60, l, true});
    project.spritesGFX.assign(1, gfx);
    if (storage::save(project, path.string(), false).code() != 0)
        std::abort();
    return path.string();
}

// Wall and CPU seconds of one run of `argv`; negative wall time on failure.
std::pair<double, double> runOnce(const std::vector<std::string>& argv)
{
    const auto start = Clock::now();
    const pid_t pid = spawn(argv, -1);
    const double cpu = reap(pid);
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    return {cpu < 0 ? -1.0 : wall, cpu};
}

void BM_RenderZoom16AgainstImageMagick(benchmark::State& state)
{
    const std::string project = renderProject();
    const std::vector<std::string> render{KORVANE_CLI_BINARY, "render", project, "1", "render.png", "--zoom", "16"};
    const std::vector<std::string> renderSmall{KORVANE_CLI_BINARY, "render", project, "1", "render1.png"};
    if (runOnce(renderSmall).first < 0) {
        state.SkipWithError("korvane-cli render --zoom 1 failed");
        return;
    }
    const std::vector<std::string> convert{"convert",  "render1.png", "-filter",   "point",
                                           "-resize", "4096x4096",   "magick.png"};
    double renderWall = 0, renderCpu = 0, magickWall = 0, magickCpu = 0;
    for (auto _ : state) {
        const auto [mw, mc] = runOnce(convert);
        const auto [rw, rc] = runOnce(render);
        if (mw < 0 || rw < 0) {
            state.SkipWithError(mw < 0 ? "convert failed" : "korvane-cli render failed");
            return;
        }
        magickWall += mw;
        magickCpu += mc;
        renderWall += rw;
        renderCpu += rc;
        state.SetIterationTime(rw);
    }
    const double n = double(state.iterations());
    state.counters["render_ms"] = renderWall / n * 1000.0;
    state.counters["magick_ms"] = magickWall / n * 1000.0;
    state.counters["ratio"] = renderWall / magickWall;
    state.counters["cpu_ratio"] = renderCpu / magickCpu;
    std::error_code error;
    state.counters["render_kB"] = double(fs::file_size(scratch().dir / "render.png", error)) / 1000.0;
    state.counters["magick_kB"] = double(fs::file_size(scratch().dir / "magick.png", error)) / 1000.0;
}
BENCHMARK(BM_RenderZoom16AgainstImageMagick)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    Xvfb xvfb;
    if (!xvfb.start()) {
        std::fprintf(stderr, "no Xvfb\n");
        return 1;
    }
    scratch();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
