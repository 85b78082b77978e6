// Command line, run clock and result line, sprite and readme loading for
// the benchmark programs.
#include "bench_common.h"

#include <FreeImage.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sys/resource.h>

namespace bench {

namespace {

// Goes to stderr, which leaves stdout to the one BENCH result line.
void usage(const char* program) {
    std::fprintf(stderr,
                 "usage: %s [--frames N] [--ppf K] [--fps F] [--seed S] [--readme FILE] [--no-depth]\n"
                 "  --frames N   frames to draw, then exit 0 (default 300)\n"
                 "  --ppf K      particles spawned per frame (default 3)\n"
                 "  --fps F      frame rate to pace to, 0 = unpaced and no vertical sync (default 30)\n"
                 "  --seed S     seed of the random sequence (default 1)\n"
                 "  --readme F   show the lines of text file F in the panel\n"
                 "  --no-depth   open the window without a depth buffer (fountain-bench)\n",
                 program);
}

// A whole decimal number within [low, high].
bool parseInt(const char* text, int low, int high, int& value) {
    // strtol leaves end at the first character it did not use: "12x" stops at the x and "" stops
    // where it began, so both are refused. The range is tested on the long, before the cast could
    // cut it down, and value keeps its old content on failure.
    char* end = nullptr;
    const long parsed = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || parsed < low || parsed > high) return false;
    value = static_cast<int>(parsed);
    return true;
}

double secondsOf(const timeval& tv) { return static_cast<double>(tv.tv_sec) + tv.tv_usec / 1e6; }

// Faults served without disk reads, counted since the process began; RunClock uses the figure only
// as a difference.
long minorFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

}  // namespace

bool parseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const char* name = argv[i];
        // The one option without a value, so it is dealt with before the next argument is looked
        // up; otherwise it would swallow the option after it.
        if (std::strcmp(name, "--no-depth") == 0) {
            options.depth = false;
            continue;
        }
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        // With no argument left, ok starts false, each comparison below is skipped and the last
        // branch reports the error, so value is never read while null.
        bool ok = value != nullptr;
        if (ok && std::strcmp(name, "--frames") == 0) {
            ok = parseInt(value, 1, 100000000, options.frames);
        } else if (ok && std::strcmp(name, "--ppf") == 0) {
            ok = parseInt(value, 0, 1000000, options.ppf);
        } else if (ok && std::strcmp(name, "--fps") == 0) {
            ok = parseInt(value, 0, 1000, options.fps);
        } else if (ok && std::strcmp(name, "--seed") == 0) {
            ok = parseInt(value, -2147483647 - 1, 2147483647, options.seed);
        } else if (ok && std::strcmp(name, "--readme") == 0) {
            options.readme = value;
        } else {
            ok = false;
        }
        if (!ok) {
            std::fprintf(stderr, "%s: bad argument %s%s%s\n", argv[0], name, value ? " " : "", value ? value : "");
            usage(argv[0]);
            return false;
        }
        // Steps over the value just used; the loop's own increment then moves to the next option
        // name.
        ++i;
    }
    return true;
}

double wallSeconds() {
    // The monotonic clock has an arbitrary zero, so only differences between two readings mean
    // anything, but setting the system's date cannot disturb them.
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) + ts.tv_nsec / 1e9;
}

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return secondsOf(usage.ru_utime) + secondsOf(usage.ru_stime);
}

long residentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // The number follows the six characters of "VmRSS:"; strtol skips the blanks before it and
        // stops at the unit after it.
        if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return 0;
}

// Runs when the object is constructed, so a clock at namespace scope notes its time before main
// begins.
RunClock::RunClock() : programStartWall(wallSeconds()) {}

void RunClock::start() {
    startWall = wallSeconds();
    startCpu = cpuSeconds();
    startFaults = minorFaults();
}

void RunClock::firstFramePresented() {
    // Only the first call reports; later ones return without printing.
    if (startupReported) return;
    startupReported = true;
    std::fprintf(stderr, "BENCH-STARTUP first_frame_ms=%.1f\n", (wallSeconds() - programStartWall) * 1000.0);
}

void RunClock::finish(int frames, int liveParticles) {
    // Both clocks are read before anything else, so gathering and printing the figures stays out
    // of them.
    const double wall = wallSeconds() - startWall;
    const double cpu = cpuSeconds() - startCpu;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // The peak memory covers the whole process, not just the timed stretch, while the faults are
    // counted from start(). 300 frames in 10 s give fps=30.000; a zero wall time gives 0 rather
    // than a division by zero.
    std::printf("BENCH frames=%d wall_s=%.4f cpu_s=%.4f fps=%.3f live=%d peak_rss_kb=%ld faults=%ld\n", frames, wall,
                cpu, wall > 0.0 ? frames / wall : 0.0, liveParticles, usage.ru_maxrss, usage.ru_minflt - startFaults);
    std::fflush(stdout);
}

Sprite loadSprite(const std::string& path) {
    Sprite sprite;
    FreeImage_Initialise(FALSE);
    FREE_IMAGE_FORMAT format = FreeImage_GetFileType(path.c_str(), 0);
    // The file's content decides the format first; its name's extension is asked only when the
    // content is not recognised.
    if (format == FIF_UNKNOWN) format = FreeImage_GetFIFFromFilename(path.c_str());
    FIBITMAP* loaded = format == FIF_UNKNOWN ? nullptr : FreeImage_Load(format, path.c_str(), 0);
    // The conversion returns a new bitmap, so this one and the loaded one are each unloaded below.
    FIBITMAP* bitmap = loaded ? FreeImage_ConvertTo32Bits(loaded) : nullptr;
    if (bitmap) {
        sprite.width = static_cast<int>(FreeImage_GetWidth(bitmap));
        sprite.height = static_cast<int>(FreeImage_GetHeight(bitmap));
        // Widening to size_t first keeps the whole product out of int arithmetic.
        sprite.rgba.resize(static_cast<size_t>(sprite.width) * sprite.height * 4);
        for (int row = 0; row < sprite.height; ++row) {
            // FreeImage keeps rows bottom first, each pixel as B, G, R, A on little-endian machines.
            const BYTE* line = FreeImage_GetScanLine(bitmap, sprite.height - 1 - row);
            unsigned char* out = &sprite.rgba[static_cast<size_t>(row) * sprite.width * 4];
            for (int x = 0; x < sprite.width; ++x) {
                out[x * 4 + 0] = line[x * 4 + FI_RGBA_RED];
                out[x * 4 + 1] = line[x * 4 + FI_RGBA_GREEN];
                out[x * 4 + 2] = line[x * 4 + FI_RGBA_BLUE];
                out[x * 4 + 3] = line[x * 4 + FI_RGBA_ALPHA];
            }
        }
        FreeImage_Unload(bitmap);
    }
    if (loaded) FreeImage_Unload(loaded);
    FreeImage_DeInitialise();
    return sprite;
}

std::vector<std::string> readLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream file(path);
    // The state is tested before the read, so the read that fails still adds its empty line:
    // "a\nb\n" and "a\nb" both give "a", "b", "". A file that could not be opened has already
    // failed and gives no entry.
    while (!file.fail() && !file.bad()) {
        std::string line;
        std::getline(file, line);
        lines.push_back(line);
    }
    return lines;
}

}  // namespace bench
