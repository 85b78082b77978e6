// The fountain under faults from outside: no display to run on, a storm of
// random input with hundreds of full-screen switches, and a window squeezed
// to the smallest height the window system allows.
#include "fountain_child.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using hardeningTest::FountainChild;
using hardeningTest::WorkDir;

struct DisplayCase {
    const char* name;
    const char* display;  // value of DISPLAY; empty: unset
    const char* line;     // the one line on standard error
};

std::ostream& operator<<(std::ostream& out, const DisplayCase& c) { return out << c.name; }

class NoDisplay : public ::testing::TestWithParam<DisplayCase> {};

TEST_P(NoDisplay, OneClearLineAndStatusOne) {
    const DisplayCase& c = GetParam();
    WorkDir dir;
    glintTest::ChildProcess child({hardeningTest::fountainPath()}, dir.root, {{"DISPLAY", c.display}});
    ASSERT_TRUE(child.start());
    const glintTest::ChildResult result = child.wait(hardeningTest::exitTimeoutMs);
    EXPECT_TRUE(result.exited) << "signal " << result.signal << ", timed out " << result.timedOut;
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(child.stdoutText(), "");
    EXPECT_EQ(child.stderrText(), std::string(c.line) + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Faults, NoDisplay,
    ::testing::Values(DisplayCase{"Unset", "", "fountain: cannot open display (DISPLAY is not set)"},
                      DisplayCase{"NoServer", ":65533", "fountain: cannot open display ':65533'"},
                      DisplayCase{"Malformed", "no display at all", "fountain: cannot open display 'no display at all'"}),
    [](const ::testing::TestParamInfo<DisplayCase>& info) { return std::string(info.param.name); });

// Keys a user may hit; Esc is left out, it would end the storm.
const char* const stormKeys[] = {"a",    "q",     "z",      "1",    "space", "Return", "Tab",  "BackSpace",
                                 "Left", "Right", "Up",     "Down", "F1",    "F5",     "F12",  "Home",
                                 "End",  "Prior", "Next",   "Insert", "Delete", "comma", "slash", "minus"};

TEST(Faults, InputStormWithHundredsOfFullScreenSwitches) {
    WorkDir dir;
    dir.copySprite();
    dir.write("readme.txt", "one\ntwo\n");
    FountainChild app(dir.root);
    ASSERT_TRUE(app.start());

    std::mt19937 random(7331);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    bool held[6] = {};  // buttons 1 to 5
    int events = 0;
    int fullScreenSwitches = 0;
    for (int i = 0; i < 4000; ++i) {
        const int kind = pick(100);
        if (kind < 40) {
            app.x.moveTo(app.window, pick(1200) - 80, pick(900) - 60);  // inside and outside the window
        } else if (kind < 60) {
            const int button = 1 + pick(5);
            if (held[button]) app.x.buttonUp(button); else app.x.buttonDown(button);
            held[button] = !held[button];
        } else if (kind < 92) {
            app.x.tapKey(app.window, stormKeys[pick(static_cast<int>(sizeof stormKeys / sizeof stormKeys[0]))]);
            ++events;  // a tap is two events
        } else {
            app.x.tapKey(app.window, "f");
            ++fullScreenSwitches;
            ++events;
        }
        ++events;
        if (i % 100 == 99) app.x.sync();
    }
    for (int button = 1; button <= 5; ++button) {
        if (held[button]) app.x.buttonUp(button);
    }
    app.x.sync();
    ASSERT_GE(fullScreenSwitches, 200);
    ASSERT_TRUE(app.placeOnScreen());
    ASSERT_GE(events, 5000);

    EXPECT_TRUE(app.repainting());
    const glintTest::ChildResult result = app.quit();
    EXPECT_TRUE(result.exited) << "signal " << result.signal << ", timed out " << result.timedOut;
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(app.child.stdoutText(), "");
    EXPECT_EQ(app.child.stderrText(), "");
}

TEST(Faults, WindowSqueezedToOneRowKeepsRunningAndComesBack) {
    WorkDir dir;
    dir.copySprite();
    FountainChild app(dir.root);
    ASSERT_TRUE(app.start());
    // The window system refuses a height of 0; one row is the least a window has.
    XResizeWindow(app.x.get(), app.window, 1024, 1);
    app.x.sync();
    ASSERT_TRUE(app.x.waitForSize(app.window, 1024, 1, hardeningTest::repaintTimeoutMs));
    // Some seconds of frames at that height: every particle is off screen at once.
    std::this_thread::sleep_for(std::chrono::seconds(3));
    ASSERT_TRUE(app.child.running());
    XResizeWindow(app.x.get(), app.window, 1024, 768);
    app.x.sync();
    ASSERT_TRUE(app.x.waitForSize(app.window, 1024, 768, hardeningTest::repaintTimeoutMs));
    ASSERT_TRUE(app.placeOnScreen());
    EXPECT_TRUE(app.repainting());
    const glintTest::ChildResult result = app.quit();
    EXPECT_TRUE(result.exited);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(app.child.stdoutText(), "");
    EXPECT_EQ(app.child.stderrText(), "");
}

}  // namespace
