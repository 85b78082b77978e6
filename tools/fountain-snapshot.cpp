// fountain-snapshot: runs the fountain in a window for a number of frames,
// from a fixed random seed and on a clock that advances a thirtieth of a
// second a frame, and writes the last frame to a PNG, or every frame to a
// movie (--video). Run it with the folder that holds data/ (bin/) as
// working directory.
// Usage: fountain-snapshot [--frames N] [--seed S] [--output PATH.png] [--video PATH]
#include "frame/ofAppGlutWindowState.h"
#include "testApp.h"

#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

const char* const usage =
    "usage: fountain-snapshot [--frames N] [--seed S] [--output PATH.png] [--video PATH.mp4|.webm|.webp|.apng|.mov|.mkv]";

struct Options {
    int frames = 90;                    // frames drawn; the last one is written
    int seed = 2024;                    // seed of the random sequence
    std::string output = "fountain.png";  // relative paths are taken from the working directory
    bool outputGiven = false;           // --output named: with --video, the last frame goes there too
    std::string video;                  // every frame goes to this movie; empty: none
};

bool parseInt(const std::string& text, int& value) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    const long parsed = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || parsed < INT_MIN || parsed > INT_MAX) return false;
    value = static_cast<int>(parsed);
    return true;
}

bool endsWithPng(const std::string& path) {
    if (path.size() < 5) return false;
    std::string suffix = path.substr(path.size() - 4);
    for (char& c : suffix) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return suffix == ".png" && path[path.size() - 5] != '/';
}

bool parseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        if (i + 1 >= argc) return false;
        const std::string value = argv[++i];
        if (name == "--frames") {
            if (!parseInt(value, options.frames) || options.frames < 1) return false;
        } else if (name == "--seed") {
            if (!parseInt(value, options.seed)) return false;
        } else if (name == "--output") {
            if (!endsWithPng(value)) return false;
            options.output = value;
            options.outputGiven = true;
        } else if (name == "--video") {
            if (value.empty()) return false;
            options.video = value;
        } else {
            return false;
        }
    }
    return true;
}

// The fountain's clock: the frames drawn so far at 30 a second, so the
// pictures show the program as it runs (its status reads 30 frames a
// second) however long capturing and encoding take.
std::uint64_t framesDrawn = 0;
std::uint64_t movieClockMicros() { return framesDrawn * 1000000 / 30; }

// The picture is saved by absolute path, which the data folder leaves alone.
std::string absolutePath(const std::string& path) {
    if (!path.empty() && path[0] == '/') return path;
    char directory[PATH_MAX];
    if (!getcwd(directory, sizeof directory)) return path;
    return std::string(directory) + "/" + path;
}

class SnapshotApp : public testApp {
public:
    explicit SnapshotApp(Options options) : options(std::move(options)) {}
    ~SnapshotApp() override { ofRemoveListener(ofEvents.draw, this, &SnapshotApp::frameDrawn); }

    void setup() override {
        ofSeedRandom(options.seed);
        ofSetClockSource(movieClockMicros);
        testApp::setup();
        // Pacing reads the same clock, so it never sleeps.
        ofSetVerticalSync(false);
        ofAddListener(ofEvents.draw, this, &SnapshotApp::frameDrawn);
        if (!options.video.empty() && !recorder.open(options.video, ofGetWidth(), ofGetHeight(), 30.0f)) {
            std::fprintf(stderr, "fountain-snapshot: could not write %s\n", options.video.c_str());
            std::exit(1);
        }
    }

private:
    // Runs after the application has drawn and before the buffers are
    // swapped, so the back buffer holds exactly this frame.
    // With --video every frame is captured and recorded, at the fountain's
    // own 30 frames a second, so the movie plays at the program's pace.
    void frameDrawn(const void*, ofEventArgs&) {
        ++framesDrawn;
        const bool last = ofGetFrameNum() + 1 >= options.frames;
        if (!last && options.video.empty()) return;
        ofImage shot;
        shot.setUseTexture(false);
        shot.captureScreen(0, 0, ofGetWidth(), ofGetHeight());
        if (!options.video.empty()) {
            if (!recorder.addFrame(shot) || (last && !recorder.close())) {
                std::fprintf(stderr, "fountain-snapshot: could not write %s\n", options.video.c_str());
                std::exit(1);
            }
            if (!last) return;
            if (!options.outputGiven) std::exit(0);
        }
        std::remove(options.output.c_str());  // saving picks the format from an existing file first
        shot.saveImage(options.output);
        if (std::FILE* written = std::fopen(options.output.c_str(), "rb")) {
            std::fclose(written);
            std::exit(0);
        }
        std::fprintf(stderr, "fountain-snapshot: could not write %s\n", options.output.c_str());
        std::exit(1);
    }

    Options options;
    ofVideoRecorder recorder;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "--help") {
        std::printf("%s\n", usage);
        return 0;
    }
    Options options;
    if (!parseOptions(argc, argv, options)) {
        std::fprintf(stderr, "%s\n", usage);
        return 2;
    }
    options.output = absolutePath(options.output);
    if (!options.video.empty()) options.video = absolutePath(options.video);
    ofAppGlutWindow window;
    ofSetupOpenGL(&window, 1024, 768, OF_WINDOW);
    ofRunApp(new SnapshotApp(options));
    return 0;
}
