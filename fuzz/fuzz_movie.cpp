// Fuzzes demuxing and decoding through ofVideoPlayer, texture off so no
// window is needed. The first byte picks the file name's extension (a hint
// FFmpeg's probing weighs beside the contents); the rest is written to a
// temporary file and loaded. A movie that loads must hold a sane size, rate
// and length, and every pixel byte must be readable after seeks to its
// ends, its middle and steps from there.
#include "video/ofVideoPlayer.h"

#include "fuzz_check.h"
#include "utils/ofLog.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

const char* const extensions[] = {"mp4", "mov", "mkv", "webm", "avi", "ogv", "y4m", "flv", "mpg", "ts", "gif", "apng"};
constexpr std::size_t extensionCount = sizeof extensions / sizeof extensions[0];

// Reads every pixel byte, so the address sanitizer vouches for the buffer.
void touchPixels(ofVideoPlayer& movie) {
    const unsigned char* pixels = movie.getPixels();
    FUZZ_CHECK(pixels != nullptr, "loaded without pixels");
    const std::size_t bytes = static_cast<std::size_t>(movie.getWidth()) * static_cast<std::size_t>(movie.getHeight()) * 3;
    unsigned sum = 0;
    for (std::size_t i = 0; i < bytes; ++i) sum += pixels[i];
    volatile unsigned sink = sum;
    (void)sink;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    ofSetLogLevel(OF_FATAL_ERROR);
    const std::string path = fuzzWriteScratchFile("movie", extensions[data[0] % extensionCount], data + 1, size - 1);
    if (path.empty()) return 0;

    ofVideoPlayer movie;
    movie.setUseTexture(false);
    if (movie.loadMovie(path)) {
        FUZZ_CHECK(movie.getWidth() >= 1 && movie.getWidth() <= 16384 && movie.getHeight() >= 1 && movie.getHeight() <= 16384,
                   "loaded %g x %g", movie.getWidth(), movie.getHeight());
        FUZZ_CHECK(movie.getFrameRate() > 0 && movie.getFrameRate() <= 1000, "rate %g", movie.getFrameRate());
        FUZZ_CHECK(movie.getTotalNumFrames() >= 1, "%d frames", movie.getTotalNumFrames());
        touchPixels(movie);
        const int total = movie.getTotalNumFrames();
        for (int frame : {total - 1, total / 2, 0, total + 5}) {
            movie.setFrame(frame);
            FUZZ_CHECK(movie.getCurrentFrame() >= 0 && movie.getCurrentFrame() < movie.getTotalNumFrames(),
                       "frame %d of %d", movie.getCurrentFrame(), movie.getTotalNumFrames());
            touchPixels(movie);
        }
        movie.previousFrame();
        movie.nextFrame();
        movie.setLoopState(OF_LOOP_PALINDROME);
        movie.play();
        movie.update();
        touchPixels(movie);
    }
    std::remove(path.c_str());
    return 0;
}
