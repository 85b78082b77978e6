// What the three benchmark programs share: their command line, the clock
// that times a run and prints its one result line, and the sprite file.
#pragma once

#include <string>
#include <vector>

namespace bench {

// The command line of every benchmark program.
struct Options {
    int frames = 300;     // frames to draw, then exit 0
    int ppf = 3;          // particles spawned per frame
    int fps = 30;         // frame rate to pace to; 0 = unpaced, vertical sync off
    int seed = 1;         // seed of the random sequence
    std::string readme;   // text file shown in the panel; empty = no panel
    bool depth = true;    // the window has a depth buffer (--no-depth: none, like the SDL2 peer's)
};

// Reads --frames N --ppf K --fps F --seed S --readme FILE --no-depth. On a bad
// argument prints the usage to stderr and returns false.
bool parseOptions(int argc, char** argv, Options& options);

// Times a run: wall time on the monotonic clock, CPU time (user + system,
// all threads) and minor page faults from getrusage, all from start() to
// finish().
class RunClock {
public:
    // Notes the time at program start, for the start-up figure.
    RunClock();
    // Call just before the first frame.
    void start();
    // Call once the first frame has been presented: reports the start-up
    // time (program start to first presented frame) on stderr.
    void firstFramePresented();
    // Call after the last frame: prints the BENCH line on stdout.
    void finish(int frames, int liveParticles);

private:
    double programStartWall = 0.0;
    double startWall = 0.0;
    double startCpu = 0.0;
    long startFaults = 0;
    bool startupReported = false;
};

// Seconds on the monotonic clock.
double wallSeconds();
// Seconds of CPU (user + system) used by the process so far.
double cpuSeconds();
// The process's resident memory now (VmRSS) in kB; 0 when unreadable.
long residentKb();

// The sprite's pixels, rows top first, 4 bytes (r, g, b, a) each.
struct Sprite {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;
};

// Reads an image file through FreeImage as RGBA rows, top row first; an
// unreadable file gives an empty sprite.
Sprite loadSprite(const std::string& path);

// The lines of a text file as the fountain reads its readme: split at line
// feeds, a final empty entry after the last one; none when unreadable.
std::vector<std::string> readLines(const std::string& path);

}  // namespace bench
