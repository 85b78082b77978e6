// A short soak of the real fountain in the sanitizer build: a few thousand
// unpaced frames, no sanitizer report, no leak at exit, a steady particle
// count and resident memory that stops growing once the count is steady.
// The long run is scripts/soak.
#include "support/child_process.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Sample {
    int frame = 0;
    int particles = 0;
    long rssKiB = 0;
};

std::vector<Sample> samples(const std::string& text) {
    std::vector<Sample> parsed;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        Sample s;
        char frameWord[16], particlesWord[16], rssWord[16];
        if (std::sscanf(line.c_str(), "%15s %d %15s %d %15s %ld", frameWord, &s.frame, particlesWord, &s.particles,
                        rssWord, &s.rssKiB) == 6) {
            parsed.push_back(s);
        }
    }
    return parsed;
}

TEST(Soak, ThreeThousandUnpacedFramesWithSteadyMemory) {
#if !defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "runs in the sanitizer build (scripts/test --sanitize)";
#endif
    // The sanitizer keeps freed memory in quarantine, up to 256 MiB by
    // default, which reads as growth; a small one keeps the figure honest.
    const char* inherited = std::getenv("ASAN_OPTIONS");
    const std::string options = std::string(inherited ? inherited : "") + ":quarantine_size_mb=16";
    glintTest::ChildProcess soak({glintTest::testAppPath("fountain_soak"), "--frames", "3000", "--every", "500"},
                                 std::string(GLINT_SOURCE_DIR) + "/bin", {{"ASAN_OPTIONS", options}});
    ASSERT_TRUE(soak.start());
    const glintTest::ChildResult result = soak.wait(110000);
    ASSERT_TRUE(result.exited) << "signal " << result.signal << ", timed out " << result.timedOut;
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(soak.stderrText(), "");

    const std::vector<Sample> s = samples(soak.stdoutText());
    ASSERT_EQ(s.size(), 6u) << soak.stdoutText();
    // Particles live about 150 to 300 frames: from frame 1000 on, spawning and culling balance.
    for (size_t i = 1; i < s.size(); ++i) {
        EXPECT_GT(s[i].particles, 450) << "frame " << s[i].frame;
        EXPECT_LT(s[i].particles, 900) << "frame " << s[i].frame;
    }
    const Sample& steady = s[2];  // frame 1500
    const Sample& last = s.back();
    EXPECT_EQ(last.frame, 3000);
    EXPECT_LT(last.rssKiB - steady.rssKiB, 4 * 1024) << "resident memory " << steady.rssKiB << " KiB at frame "
                                                      << steady.frame << ", " << last.rssKiB << " KiB at the end";
}

}  // namespace
