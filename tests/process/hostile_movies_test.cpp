// A program playing hostile and broken movie files, made by the tests
// themselves, where its movie should be: it keeps drawing and seeking,
// writes at most the one warning line naming the file, nothing on standard
// error, and ends with status 0. And a recorder left open at exit: the exit
// path finishes its file.
#include "fountain_child.h"
#include "support/child_process.h"
#include "support/movie_files.h"

#include "glint.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>

namespace {

using hardeningTest::WorkDir;

// One movie file and whether the player must turn it down. As in the other suites, the name ends
// up in the test's name and must be unique.
struct MovieCase {
    const char* name;
    std::function<void(const WorkDir&)> make;  // puts data/movie.mp4 in place
    bool refused;                              // one warning line, nothing loaded
};

std::ostream& operator<<(std::ostream& out, const MovieCase& c) { return out << c.name; }

std::string moviePath(const WorkDir& d) { return d.data + "/movie.mp4"; }

const MovieCase movieCases[] = {
    {"Missing", [](const WorkDir&) {}, true},
    {"ZeroBytes", [](const WorkDir& d) { d.write("movie.mp4", ""); }, true},
    {"Text", [](const WorkDir& d) { d.write("movie.mp4", "not a movie\n"); }, true},
    {"RandomBytes",
     [](const WorkDir& d) {
         std::string bytes;
         unsigned state = 99;
         for (int i = 0; i < 100000; ++i) {
             // Unsigned arithmetic wraps, so the sequence is the same on each run. From 99 the
             // first state is 1178692198, whose top byte is 70.
             state = state * 1664525u + 1013904223u;
             // The top byte is used because the low bits of such a generator repeat after short
             // periods.
             bytes += static_cast<char>(state >> 24);
         }
         d.write("movie.mp4", bytes);
     },
     true},
    {"Directory", [](const WorkDir& d) { mkdir(moviePath(d).c_str(), 0700); }, true},
    {"Fifo", [](const WorkDir& d) { mkfifo(moviePath(d).c_str(), 0600); }, true},
    {"HugeDimensions", [](const WorkDir& d) { glintTest::writeY4m(moviePath(d), "W30000 H30000 F30:1", 8, 8, 1); }, true},
    {"SoundOnly", [](const WorkDir& d) { glintTest::writeWav(moviePath(d)); }, true},
    {"CutWithIndexAtTheEnd",
     [](const WorkDir& d) {
         ASSERT_TRUE(glintTest::writeIndexMovie(d.root + "/front.mp4", 40, 30.0f));
         ASSERT_TRUE(glintTest::remux(d.root + "/front.mp4", d.root + "/back.mp4"));
         // The cut drops the second half and the index with it, so nothing can be loaded. The next
         // case makes the same cut with the index in front, and there the movie must still load.
         ASSERT_TRUE(glintTest::writeCut(d.root + "/back.mp4", moviePath(d), 0.5));
     },
     true},
    {"CutWithIndexAtTheFront",
     [](const WorkDir& d) {
         ASSERT_TRUE(glintTest::writeIndexMovie(d.root + "/whole.mp4", 40, 30.0f, 160, 120));
         ASSERT_TRUE(glintTest::writeCut(d.root + "/whole.mp4", moviePath(d), 0.5));
     },
     false},
    {"OneFrame", [](const WorkDir& d) { ASSERT_TRUE(glintTest::writeIndexMovie(moviePath(d), 1, 30.0f)); }, false},
    {"Whole", [](const WorkDir& d) { ASSERT_TRUE(glintTest::writeIndexMovie(moviePath(d), 30, 30.0f)); }, false},
    {"WebmNamedMp4", [](const WorkDir& d) {
         ASSERT_TRUE(glintTest::writeIndexMovie(d.root + "/real.webm", 30, 30.0f));
         // Renaming leaves the contents alone, so the name now promises another container than the
         // file holds.
         std::rename((d.root + "/real.webm").c_str(), moviePath(d).c_str());
     }, false},
};

class HostileMovie : public ::testing::TestWithParam<MovieCase> {};

TEST_P(HostileMovie, ProgramPlaysOnAndSaysOnlyWhatItShould) {
    const MovieCase& c = GetParam();
    WorkDir dir;
    c.make(dir);
    if (::testing::Test::HasFatalFailure()) return;
    // The child runs in the root, which is why the warning below names the movie by the relative
    // path data/movie.mp4.
    glintTest::ChildProcess probe({glintTest::testAppPath("movie_probe"), "--frames", "40"}, dir.root);
    ASSERT_TRUE(probe.start());
    // The time limit turns a player stuck on a file such as the FIFO into a failed test instead of
    // a hanging one.
    const glintTest::ChildResult result = probe.wait(60000);
    EXPECT_TRUE(result.exited) << "signal " << result.signal << ", timed out " << result.timedOut;
    EXPECT_EQ(result.status, 0);
    const std::string out = probe.stdoutText();
    if (c.refused) {
        const std::string warning = "OF_WARNING: ofVideoPlayer - can't load movie data/movie.mp4: ";
        // Searching backwards from position 0 can only match at the very start. The reason after
        // the colon is left open.
        EXPECT_EQ(out.rfind(warning, 0), 0u) << out;
        const size_t lineEnd = out.find('\n');
        // Everything after the first line must be the probe's own report, so a second warning
        // fails. With no newline at all, npos + 1 wraps to 0 and the whole output is compared,
        // which fails without throwing.
        EXPECT_EQ(out.substr(lineEnd + 1), "probe loaded=0 frames=0\n") << out;
    } else {
        // Starting with the report also proves that no warning came before it. The frame count is
        // left open, since the cut movie may give fewer.
        EXPECT_EQ(out.rfind("probe loaded=1 frames=", 0), 0u) << out;
    }
    EXPECT_EQ(hardeningTest::stderrWithoutLibraryChatter(probe.stderrText()), "");
}

std::string caseName(const ::testing::TestParamInfo<MovieCase>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Files, HostileMovie, ::testing::ValuesIn(movieCases), caseName);

// The probe records 12 frames and exits; the file is then opened here, in the test's own process,
// to see that it was finished.
TEST(MovieExit, TheExitPathFinishesARecorderLeftOpen) {
    WorkDir dir;
    const std::string path = dir.root + "/left-open.mp4";
    glintTest::ChildProcess probe({glintTest::testAppPath("movie_probe"), "--record", path, "12"}, dir.root);
    ASSERT_TRUE(probe.start());
    const glintTest::ChildResult result = probe.wait(60000);
    EXPECT_TRUE(result.exited);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(probe.stdoutText(), "");
    EXPECT_EQ(hardeningTest::stderrWithoutLibraryChatter(probe.stderrText()), "");
    ofVideoPlayer player;
    // Set before loading, because this test opens no window and so has no GL context for a
    // texture.
    player.setUseTexture(false);
    ASSERT_TRUE(player.loadMovie(path));
    EXPECT_EQ(player.getTotalNumFrames(), 12);
    // Frames count from 0, so 11 is the last of the 12; reading it shows that the end of the
    // recording reached the file too. Values from 217 to 223 pass.
    player.setFrame(11);
    EXPECT_NEAR(player.getPixels()[0], 220, 3);
}

}  // namespace
