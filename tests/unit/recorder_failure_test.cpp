// A recorder whose writes fail, as at a full disk: under a file-size limit
// the first failed write makes addFrame false with one error line, every
// later frame is refused without another, and close says false.
#include "glint.h"
#include "support/capture.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Files written from here on stop growing at bytes (the write fails with
// "File too large" instead of the signal ending the process); both come
// back as they were.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved);
        previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = saved;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previousHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved{};
    void (*previousHandler)(int) = SIG_DFL;
};

// Noise: nothing for the encoder to save, so the file grows fast.
std::vector<unsigned char> noiseFrame(std::uint32_t& seed, int w, int h) {
    std::vector<unsigned char> rgb(static_cast<size_t>(w) * h * 3);
    for (unsigned char& v : rgb) {
        seed = seed * 1664525u + 1013904223u;
        v = static_cast<unsigned char>(seed >> 24);
    }
    return rgb;
}

class RecorderWriteFailure : public ::testing::TestWithParam<const char*> {
protected:
    glintTest::TempFolder folder;
    const std::string dir = folder.path();
};

TEST_P(RecorderWriteFailure, OneErrorLineThenQuietRefusals) {
    const std::string path = dir + "/full." + GetParam();
    ofVideoRecorder recorder;
    FileSizeLimit limit(64 * 1024);
    ASSERT_TRUE(recorder.open(path, 160, 120, 30.0f));
    int firstRefused = -1;
    int addedAfterIt = 0;
    bool closed = true;
    std::uint32_t seed = 1;
    const std::string log = glintTest::capturedStdout([&] {
        for (int i = 0; i < 150; ++i) {
            const bool added = recorder.addFrame(noiseFrame(seed, 160, 120).data());
            if (!added && firstRefused < 0) firstRefused = i;
            if (added && firstRefused >= 0) ++addedAfterIt;
        }
        closed = recorder.close();
    });
    EXPECT_GE(firstRefused, 0) << "every frame was taken";
    EXPECT_EQ(addedAfterIt, 0);
    EXPECT_FALSE(closed);
    EXPECT_FALSE(recorder.isOpen());
    EXPECT_EQ(log, "OF_ERROR: ofVideoRecorder - writing " + path + " failed: File too large\n");
}

INSTANTIATE_TEST_SUITE_P(Containers, RecorderWriteFailure, ::testing::Values("mp4", "mkv", "webm"));

}  // namespace
