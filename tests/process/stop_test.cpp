// A recording program stopped from outside: by SIGINT, SIGTERM or SIGHUP,
// or by its window destroyed by another client. Each ends through the
// orderly exit: the exit hook runs once, the movie is finished with every
// frame recorded, and the status says what happened (128 + the signal, or
// 1 with one line for the lost window).
#include "fountain_child.h"
#include "support/child_process.h"
#include "support/x11_driver.h"

#include "glint.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using glintTest::ChildProcess;
using glintTest::ChildResult;

struct StopCase {
    const char* name;
    int signal;  // sent to the program; 0: its window is destroyed instead
    int status;
};

std::ostream& operator<<(std::ostream& out, const StopCase& c) { return out << c.name; }

class Stop : public ::testing::TestWithParam<StopCase> {};

// The number of the last "recorded N" line, or -1.
int lastRecorded(const std::string& text) {
    int last = -1;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) {
        if (l.rfind("recorded ", 0) == 0) last = std::atoi(l.c_str() + 9);
    }
    return last;
}

TEST_P(Stop, EndsThroughTheOrderlyExitWithTheMovieFinished) {
    const StopCase& c = GetParam();
    // As a shell starts a foreground program: whatever this test inherited.
    for (const int s : {SIGINT, SIGTERM, SIGHUP}) std::signal(s, SIG_DFL);
    hardeningTest::WorkDir dir;
    const std::string path = dir.root + "/stopped.mp4";
    ChildProcess probe({glintTest::testAppPath("stop_probe"), path}, dir.root);
    glintTest::XDriver x;
    ASSERT_TRUE(x.ok());
    ASSERT_TRUE(probe.start());
    const Window window = x.waitForWindow(probe.pid(), hardeningTest::startTimeoutMs);
    ASSERT_NE(window, 0u) << probe.stderrText();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(hardeningTest::startTimeoutMs);
    while (lastRecorded(probe.stdoutText()) < 5 && probe.running() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_GE(lastRecorded(probe.stdoutText()), 5) << probe.stderrText();
    if (c.signal != 0) {
        kill(probe.pid(), c.signal);
    } else {
        XDestroyWindow(x.get(), window);
        x.sync();
    }
    const ChildResult result = probe.wait(hardeningTest::exitTimeoutMs);
    ASSERT_TRUE(result.exited) << "signal " << result.signal << ", timed out " << result.timedOut;
    EXPECT_EQ(result.status, c.status);
    const std::string said = probe.stdoutText();
    // The exit hook ran once, after the last frame.
    ASSERT_GE(said.size(), 6u);
    EXPECT_EQ(said.substr(said.size() - 6), "\nexit\n") << said;
    EXPECT_EQ(said.find("\nexit\n"), said.size() - 6) << said;
    const std::string stderrText = hardeningTest::stderrWithoutLibraryChatter(probe.stderrText());
    if (c.signal != 0) {
        EXPECT_EQ(stderrText, "");
    } else {
        EXPECT_EQ(stderrText, std::string("stop_probe: lost the window on display '") + std::getenv("DISPLAY") + "'\n");
    }
    // Every frame recorded is in the finished file.
    ofVideoPlayer player;
    player.setUseTexture(false);
    ASSERT_TRUE(player.loadMovie(path));
    EXPECT_EQ(player.getTotalNumFrames(), lastRecorded(said));
}

INSTANTIATE_TEST_SUITE_P(From, Stop,
                         ::testing::Values(StopCase{"Interrupt", SIGINT, 128 + SIGINT},
                                           StopCase{"Terminate", SIGTERM, 128 + SIGTERM},
                                           StopCase{"HangUp", SIGHUP, 128 + SIGHUP},
                                           StopCase{"DestroyedWindow", 0, 1}),
                         [](const ::testing::TestParamInfo<StopCase>& info) { return std::string(info.param.name); });

}  // namespace
