// How programs start and end: the status a program asks for is the status it
// ends with (the exit handler still runs once), a display that goes away ends
// the program with 1 and one line, a display that resets when its last client
// leaves lets every start through, and the snapshot tool fails when it
// cannot write its picture. A closed window ends with 0 (runner_test.cpp).
#include "fountain_child.h"
#include "support/child_process.h"
#include "support/x11_driver.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>

namespace {

using glintTest::ChildProcess;
using glintTest::ChildResult;

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

struct ExitCase {
    const char* hook;  // where the probe calls exit
    int status;
};

std::ostream& operator<<(std::ostream& out, const ExitCase& c) { return out << c.hook << " " << c.status; }

class ExitStatus : public ::testing::TestWithParam<ExitCase> {};

TEST_P(ExitStatus, TheStatusAskedForIsTheStatusTheProgramEndsWith) {
    const ExitCase& c = GetParam();
    ChildProcess child({glintTest::testAppPath("runner_probe"), "--exit-in", c.hook, std::to_string(c.status)});
    ASSERT_TRUE(child.start());
    const ChildResult result = child.wait(hardeningTest::exitTimeoutMs);
    ASSERT_TRUE(result.exited) << "signal " << result.signal << ", timed out " << result.timedOut;
    EXPECT_EQ(result.status, c.status);
    // The orderly shutdown ran exactly once, the application last.
    const auto l = splitLines(child.stdoutText());
    EXPECT_EQ(std::count(l.begin(), l.end(), "exit"), 1);
    EXPECT_EQ(std::count(l.begin(), l.end(), "event exit"), 1);
    ASSERT_FALSE(l.empty());
    EXPECT_EQ(l.back(), "destroyed");
    EXPECT_EQ(child.stderrText(), "");
}

INSTANTIATE_TEST_SUITE_P(Exits, ExitStatus, ::testing::Values(ExitCase{"setup", 3}, ExitCase{"draw", 7}),
                         [](const ::testing::TestParamInfo<ExitCase>& info) {
                             return std::string(info.param.hook) + std::to_string(info.param.status);
                         });

// The program found on PATH, as a shell would find it.
std::string onPath(const std::string& program) {
    std::istringstream path(std::getenv("PATH") ? std::getenv("PATH") : "");
    for (std::string folder; std::getline(path, folder, ':');) {
        const std::string candidate = folder + "/" + program;
        if (!folder.empty() && access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return program;
}

// A virtual display of its own, so that it can be taken away under a
// program. One that resets (as xvfb-run starts it) closes down and starts
// over whenever its last client leaves.
class PrivateDisplay {
public:
    explicit PrivateDisplay(bool resets = false)
        : server({onPath("Xvfb"), "-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                  resets ? "-reset" : "-noreset", "+extension", "GLX"}) {}

    // Starts the server and waits until it has said its display number.
    bool start() {
        if (!server.start()) return false;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline && server.running()) {
            const std::string said = server.stdoutText();
            if (said.find('\n') != std::string::npos) {
                name = ":" + said.substr(0, said.find('\n'));
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    // Kills the server, as a crash or a logout would.
    void kill() {
        ::kill(server.pid(), SIGKILL);
        server.wait(10000);
    }

    ChildProcess server;
    std::string name;  // ":N"
};

TEST(LostDisplay, TheFountainEndsWithOneLineAndStatusOne) {
    PrivateDisplay display;
    ASSERT_TRUE(display.start()) << display.server.stderrText();
    hardeningTest::WorkDir dir;
    dir.copySprite();
    ChildProcess fountain({hardeningTest::fountainPath()}, dir.root, {{"DISPLAY", display.name}});
    ASSERT_TRUE(fountain.start());
    {
        // Our own connection goes before the server does.
        glintTest::XDriver x(display.name.c_str());
        ASSERT_TRUE(x.ok());
        ASSERT_NE(x.waitForWindow(fountain.pid(), hardeningTest::startTimeoutMs), 0u) << fountain.stderrText();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500));  // some frames on screen
    display.kill();
    const ChildResult result = fountain.wait(hardeningTest::exitTimeoutMs);
    ASSERT_TRUE(result.exited) << "signal " << result.signal << ", timed out " << result.timedOut;
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(fountain.stdoutText(), "");
    EXPECT_EQ(fountain.stderrText(), "fountain: lost the connection to display '" + display.name + "'\n");
}

// A program that is the display's only client starts every time: its check
// of the display must not leave the server with no client, and so reset,
// just as GLUT connects. Twenty starts, fewer if a busy machine has not
// made them within 80 seconds (the test's own limit is 120).
TEST(ResettingDisplay, EveryStartSucceeds) {
    PrivateDisplay display(true);
    ASSERT_TRUE(display.start()) << display.server.stderrText();
    const auto budget = std::chrono::steady_clock::now() + std::chrono::seconds(80);
    int failures = 0;
    std::string firstFailure;
    for (int run = 0; run < 20 && (run == 0 || std::chrono::steady_clock::now() < budget); ++run) {
        ChildProcess child({glintTest::testAppPath("runner_probe"), "--size", "64", "48", "--exit-in", "setup", "0"},
                           "", {{"DISPLAY", display.name}});
        ASSERT_TRUE(child.start());
        const ChildResult result = child.wait(hardeningTest::startTimeoutMs);
        if (!result.exited || result.status != 0) {
            if (failures++ == 0) firstFailure = child.stderrText();
        }
    }
    EXPECT_EQ(failures, 0) << firstFailure;
}

TEST(SnapshotTool, FailsWhenItCannotWriteThePicture) {
    hardeningTest::WorkDir dir;
    dir.copySprite();
    ChildProcess tool({std::string(GLINT_BINARY_DIR) + "/fountain-snapshot", "--frames", "3", "--output",
                       dir.root + "/missing-folder/x.png"},
                      dir.root);
    ASSERT_TRUE(tool.start());
    const ChildResult result = tool.wait(60000);
    ASSERT_TRUE(result.exited) << "signal " << result.signal << ", timed out " << result.timedOut;
    EXPECT_NE(result.status, 0);
    EXPECT_NE(tool.stderrText().find("fountain-snapshot: could not write " + dir.root + "/missing-folder/x.png"),
              std::string::npos)
        << tool.stderrText();
}

// A window asked for beyond what GL can draw opens at the largest size it
// can, with one warning, and the program runs and ends as it asked instead
// of crashing in its first swap. Too wide only, it stays light enough for a
// busy machine (a largest square is gigabytes for the software renderer).
TEST(HugeWindow, OpensAtTheLargestSizeAndRuns) {
    ChildProcess child({glintTest::testAppPath("runner_probe"), "--size", "100000", "48", "--exit-in", "draw", "7"});
    ASSERT_TRUE(child.start());
    const ChildResult result = child.wait(hardeningTest::exitTimeoutMs);
    ASSERT_TRUE(result.exited) << "signal " << result.signal << ", timed out " << result.timedOut;
    EXPECT_EQ(result.status, 7);
    const auto l = splitLines(child.stdoutText());
    ASSERT_GE(l.size(), 2u);
    int w = 0, h = 0;
    ASSERT_EQ(std::sscanf(l[1].c_str(), "opened %d %d", &w, &h), 2) << l[1];
    EXPECT_GT(w, 1024);
    EXPECT_LT(w, 65536);
    EXPECT_EQ(h, 48);
    EXPECT_EQ(l[0], "OF_WARNING: ofSetupOpenGL: 100000 x 48 is beyond the largest window, opening " +
                        std::to_string(w) + " x 48 instead");
    EXPECT_TRUE(std::any_of(l.begin(), l.end(), [](const std::string& s) { return s.rfind("draw 2 ", 0) == 0; }));
    EXPECT_EQ(child.stderrText(), "");
}

}  // namespace
