// The runner and frame as a user meets them: a probe application runs as a
// child process in the virtual display, is driven with real X input, and
// its record of hooks and events is checked.
#include "support/child_process.h"
#include "support/x11_driver.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <sstream>
#include <thread>

namespace {

using glintTest::ChildProcess;
using glintTest::ChildResult;
using glintTest::XDriver;

// A last line without a newline still comes back as an entry, while a newline at the very end adds
// no empty one: "a\n\nb\n" gives "a", "" and "b". Tests that check fixed positions or the total
// number of lines rely on this.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

// Index of the first line equal to text at or after from, or -1.
long indexOf(const std::vector<std::string>& lines, const std::string& text, long from = 0) {
    // A negative from is raised to 0, so the -1 of an earlier failed search can be passed straight
    // in and the search covers the whole list.
    for (long i = std::max(from, 0L); i < static_cast<long>(lines.size()); ++i) {
        if (lines[static_cast<size_t>(i)] == text) return i;
    }
    return -1;
}

// Index of the first line starting with prefix at or after from, or -1.
long indexOfPrefix(const std::vector<std::string>& lines, const std::string& prefix, long from = 0) {
    for (long i = std::max(from, 0L); i < static_cast<long>(lines.size()); ++i) {
        // rfind with position 0 only tests the start of the line. A number at the end of prefix is
        // not closed off: "draw 1" also matches "draw 10", so callers count on frames being
        // written in rising order.
        if (lines[static_cast<size_t>(i)].rfind(prefix, 0) == 0) return i;
    }
    return -1;
}

// Compares whole lines, so counting "exit" leaves out "event exit".
long countOf(const std::vector<std::string>& lines, const std::string& text) {
    return std::count(lines.begin(), lines.end(), text);
}

// Drives one probe per test. launch() must come first, because child is null and window is 0 until
// then, and lines(), waitForLine() and frames() all read through child. Tests then send input
// through x and follow the probe's growing output, usually noting lines().size() beforehand so
// that older lines cannot satisfy a later wait.
class RunnerProcess : public ::testing::Test {
protected:
    // Starts the probe with args and waits for its window.
    void launch(std::vector<std::string> args = {}) {
        args.insert(args.begin(), glintTest::testAppPath("runner_probe"));
        child = std::make_unique<ChildProcess>(args);
        ASSERT_TRUE(child->start());
        ASSERT_TRUE(x.ok()) << "no X display";
        // The window is looked up by process id, so the child has to be started before this.
        window = x.waitForWindow(child->pid(), 10000);
        ASSERT_NE(window, 0u) << "no window appeared; stderr: " << child->stderrText();
    }

    // Waits until the probe has written a line starting with prefix.
    bool waitForLine(const std::string& prefix, long from = 0, int timeoutMs = 10000) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (std::chrono::steady_clock::now() < deadline) {
            if (indexOfPrefix(lines(), prefix, from) >= 0) return true;
            // The probe may write its last lines and end between the check above and this one, so
            // the output is read once more before giving up.
            if (!child->running()) return indexOfPrefix(lines(), prefix, from) >= 0;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    // Splits the whole output again on each call. Indexes taken from one call are used with later
    // ones, which works because the output only grows at its end.
    std::vector<std::string> lines() const { return splitLines(child->stdoutText()); }

    // Lets a few frames pass (the probe runs at 30 frames per second).
    void frames(int n) { ASSERT_TRUE(waitForLine("draw " + std::to_string(currentFrame() + n))); }

    // Gives the number of the newest "draw" line, or -1 before the first one, so frames(2) then
    // waits for "draw 1". std::stoi stops at the space, so "draw 0 30.0000000" gives 0.
    int currentFrame() const {
        int frame = -1;
        for (const auto& l : lines()) {
            if (l.rfind("draw ", 0) == 0) frame = std::stoi(l.substr(5));
        }
        return frame;
    }

    XDriver x;
    std::unique_ptr<ChildProcess> child;
    Window window = 0;
};

TEST_F(RunnerProcess, StartsInOrderAndRunsUpdateThenDrawEachFrame) {
    launch();
    ASSERT_TRUE(waitForLine("draw 3"));
    // GLUT reports the new window's size whenever the server configures it.
    std::vector<std::string> l;
    // Resize lines, from hook and event alike, can turn up anywhere, so they are dropped before
    // positions are compared. Indexes into l therefore do not fit the unfiltered lines().
    for (const auto& entry : lines()) {
        if (entry.find("windowResized") == std::string::npos) l.push_back(entry);
    }
    // Set-up, one update, the two events, then the loop; the first frame
    // shows the target rate.
    const std::vector<std::string> start = {"opened 1024 768", "setup 1024 768", "update 0", "event setup",
                                            "event update"};
    ASSERT_GE(l.size(), start.size());
    for (size_t i = 0; i < start.size(); ++i) EXPECT_EQ(l[i], start[i]) << "line " << i;
    EXPECT_EQ(l[static_cast<size_t>(indexOfPrefix(l, "draw 0"))], "draw 0 30.0000000");
    // From then on every frame is one update hook and event, then one draw hook and event.
    const long draw1 = indexOfPrefix(l, "draw 1");
    const long draw2 = indexOfPrefix(l, "draw 2");
    ASSERT_GT(draw1, 0);
    // Four lines make up one frame: "draw 1", "event draw", "update 2" and "event update", with
    // "draw 2" following. Having waited for "draw 3" above guarantees that all of them are
    // present.
    ASSERT_EQ(draw2, draw1 + 4);
    EXPECT_EQ(l[static_cast<size_t>(draw1 + 1)], "event draw");
    EXPECT_EQ(l[static_cast<size_t>(draw1 + 2)], "update 2");
    EXPECT_EQ(l[static_cast<size_t>(draw1 + 3)], "event update");
    // The measured rate moves away from the target only after the first frame.
    EXPECT_NE(l[indexOfPrefix(l, "draw 1")], "draw 1 30.0000000");
    x.tapKey(window, "Escape");
    EXPECT_EQ(child->wait(10000).status, 0);
}

TEST_F(RunnerProcess, EscapeReachesHookThenEventThenExitsOnceWithStatusZero) {
    launch({"--verbose"});
    frames(2);
    x.tapKey(window, "Escape");
    const ChildResult result = child->wait(10000);
    ASSERT_TRUE(result.exited);
    EXPECT_EQ(result.status, 0);
    const auto l = lines();
    const long key = indexOf(l, "keyPressed 27");
    ASSERT_GE(key, 0);
    EXPECT_EQ(l[static_cast<size_t>(key + 1)], "event keyPressed 27");
    // This line appears between the key event and the exit hook because of --verbose; the offsets
    // below count it.
    EXPECT_EQ(l[static_cast<size_t>(key + 2)], "OF_VERBOSE: GLUT OF app is being terminated!");
    EXPECT_EQ(l[static_cast<size_t>(key + 3)], "exit");
    EXPECT_EQ(l[static_cast<size_t>(key + 4)], "event exit");
    EXPECT_EQ(l[static_cast<size_t>(key + 5)], "destroyed");
    // Indexes key to key + 5 are the six lines checked above, so this proves that nothing is
    // written after "destroyed".
    EXPECT_EQ(static_cast<long>(l.size()), key + 6);
    // The press already ends the program, so its release is never reported.
    EXPECT_EQ(countOf(l, "keyReleased 27"), 0);
}

TEST_F(RunnerProcess, WindowCloseRunsTheExitHandlerOnceAndExitsZero) {
    launch();
    frames(2);
    x.closeWindow(window);
    const ChildResult result = child->wait(10000);
    ASSERT_TRUE(result.exited) << "signal " << result.signal << " timed out " << result.timedOut;
    EXPECT_EQ(result.status, 0);
    const auto l = lines();
    EXPECT_EQ(countOf(l, "exit"), 1);
    EXPECT_EQ(countOf(l, "event exit"), 1);
    EXPECT_EQ(countOf(l, "destroyed"), 1);
    const long exitLine = indexOf(l, "exit");
    ASSERT_GE(exitLine, 0);
    EXPECT_EQ(l.back(), "destroyed");
    EXPECT_EQ(l[static_cast<size_t>(exitLine + 1)], "event exit");
    EXPECT_EQ(child->stderrText(), "");
}

TEST_F(RunnerProcess, GlutMessagesCarryTheProgramsOwnName) {
    launch({"--glut-warning"});
    frames(1);
    x.tapKey(window, "Escape");
    EXPECT_EQ(child->wait(10000).status, 0);
    // The whole of standard error is compared, so any further message fails the test too.
    EXPECT_EQ(child->stderrText(), "freeglut (runner_probe): glutSetOption(): missing enum handle 32767\n");
}

TEST_F(RunnerProcess, KeysArriveAsCodesSpecialKeysWithTheModifierBit) {
    launch();
    frames(1);
    // Give an unused key code the keysym e-acute, to type a character above 127.
    Display* d = x.get();
    int minCode = 0, maxCode = 0;
    XDisplayKeycodes(d, &minCode, &maxCode);
    int perCode = 0;
    KeySym* map = XGetKeyboardMapping(d, static_cast<KeyCode>(minCode), maxCode - minCode + 1, &perCode);
    int spare = 0;
    // Searches downwards from the highest key code for one with no keysym at all. X key codes
    // start at 8, so 0 can stand for "none found".
    for (int code = maxCode; code >= minCode && !spare; --code) {
        bool empty = true;
        // map is one flat array with perCode keysyms for each key code. With minCode 8 and perCode
        // 7, key code 10 starts at index (10 - 8) * 7 = 14.
        for (int k = 0; k < perCode; ++k) empty = empty && map[(code - minCode) * perCode + k] == NoSymbol;
        if (empty) spare = code;
    }
    XFree(map);
    ASSERT_NE(spare, 0);
    KeySym eacute = XK_eacute;
    XChangeKeyboardMapping(d, spare, 1, &eacute, 1);
    XSync(d, False);
    // XSync only makes sure the server has handled the change. The probe learns of it through its
    // own connection and needs a moment before the key is typed.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));

    const struct {
        const char* keysym;
        int code;
    } cases[] = {{"a", 'a'}, {"Left", 356}, {"F1", 257}, {"eacute", 233}, {"Home", 106 | 256}};
    for (const auto& c : cases) {
        const long from = static_cast<long>(lines().size());
        x.tapKey(window, c.keysym);
        const std::string pressed = "keyPressed " + std::to_string(c.code);
        const std::string released = "keyReleased " + std::to_string(c.code);
        ASSERT_TRUE(waitForLine(released, from)) << c.keysym;
        const auto l = lines();
        const long p = indexOf(l, pressed, from);
        ASSERT_GE(p, 0) << c.keysym;
        EXPECT_EQ(l[static_cast<size_t>(p + 1)], "event " + pressed) << c.keysym;
        const long r = indexOf(l, released, from);
        EXPECT_GT(r, p);
        EXPECT_EQ(l[static_cast<size_t>(r + 1)], "event " + released) << c.keysym;
    }
    KeySym none = NoSymbol;
    // The key map belongs to the X server, not to this connection, so the borrowed key code is
    // emptied again for whoever uses the display next.
    XChangeKeyboardMapping(d, spare, 1, &none, 1);
    x.tapKey(window, "Escape");
    EXPECT_EQ(child->wait(10000).status, 0);
}

TEST_F(RunnerProcess, MouseIsIgnoredUntilTheFirstFrameThenRoutedHookFirst) {
    launch({"--slow-setup", "1500"});
    ASSERT_TRUE(waitForLine("sleeping"));
    // These reports queue up while the application sets up, before any frame.
    x.moveTo(window, 30, 40);
    x.buttonDown(3);
    x.moveTo(window, 35, 45);
    x.buttonUp(3);
    x.moveTo(window, 50, 60);
    // Pushes all the reports to the server while the probe is still asleep in its set-up.
    x.sync();
    ASSERT_TRUE(waitForLine("draw 1"));
    auto l = lines();
    EXPECT_EQ(indexOfPrefix(l, "mouse"), -1);
    EXPECT_EQ(indexOfPrefix(l, "event mouse"), -1);

    const long from = static_cast<long>(l.size());
    x.moveTo(window, 100, 200);
    // Each step waits for its event line before the next input is sent. The hook writes before the
    // event, so the event line shows that both have run, and movements cannot merge or overtake
    // each other.
    ASSERT_TRUE(waitForLine("event mouseMoved 100 200", from));
    x.buttonDown(1);
    // X numbers the buttons from 1 and the probe reports them from 0: button 1 arrives as 0 and
    // button 3 as 2.
    ASSERT_TRUE(waitForLine("event mousePressed 100 200 0", from));
    x.moveTo(window, 110, 220);
    ASSERT_TRUE(waitForLine("event mouseDragged 110 220 0", from));
    x.buttonUp(1);
    ASSERT_TRUE(waitForLine("event mouseReleased 110 220 0", from));
    x.buttonDown(3);
    x.buttonUp(3);
    ASSERT_TRUE(waitForLine("event mouseReleased 110 220 2", from));
    // The latest press or release decides the button of a drag.
    x.buttonDown(1);
    ASSERT_TRUE(waitForLine("event mousePressed 110 220 0", indexOf(lines(), "event mouseReleased 110 220 2")));
    x.buttonUp(1);
    x.sync();
    // The same release line was already written after the drag, so the search starts at the
    // release of button 2 to find the new one.
    ASSERT_TRUE(waitForLine("event mouseReleased 110 220 0", indexOf(lines(), "event mouseReleased 110 220 2")));

    l = lines();
    // A release calls two hooks, one with position and button and one without arguments, before
    // its single event. That makes three lines for each release.
    const std::vector<std::string> expected = {
        "mouseMoved 100 200 100 200", "event mouseMoved 100 200 0", "mousePressed 100 200 0",
        "event mousePressed 100 200 0", "mouseDragged 110 220 0",     "event mouseDragged 110 220 0",
        "mouseReleased 110 220 0",    "mouseReleased",                "event mouseReleased 110 220 0",
        "mousePressed 110 220 2",     "event mousePressed 110 220 2", "mouseReleased 110 220 2",
        "mouseReleased",              "event mouseReleased 110 220 2"};
    std::vector<std::string> seen;
    for (size_t i = static_cast<size_t>(from); i < l.size(); ++i) {
        if (l[i].find("ouse") != std::string::npos) seen.push_back(l[i]);
    }
    // The last left click adds lines beyond these fourteen, so seen may be longer and only its
    // beginning is compared.
    ASSERT_GE(seen.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(seen[i], expected[i]) << "mouse line " << i;
    x.tapKey(window, "Escape");
    EXPECT_EQ(child->wait(10000).status, 0);
}

TEST_F(RunnerProcess, ReshapeUpdatesTheSizeBeforeTheHookAndFullScreenComesBack) {
    launch();
    frames(2);
    int x0 = 0, y0 = 0, w = 0, h = 0;
    ASSERT_TRUE(x.geometry(window, x0, y0, w, h));
    EXPECT_EQ(w, 1024);
    EXPECT_EQ(h, 768);

    XResizeWindow(x.get(), window, 800, 600);
    x.sync();
    ASSERT_TRUE(waitForLine("windowResized 800 600"));
    // The wait above accepts any line with this beginning; the exact match also requires the
    // second pair of numbers to be 800 600.
    EXPECT_GE(indexOf(lines(), "windowResized 800 600 800 600"), 0);
    EXPECT_GE(indexOf(lines(), "event windowResized 800 600"), 0);

    // Full screen, then back: the size given at creation returns, and the place.
    long from = static_cast<long>(lines().size());
    x.tapKey(window, "f");
    ASSERT_TRUE(waitForLine("windowResized 1280 1024", from));
    from = static_cast<long>(lines().size());
    x.tapKey(window, "f");
    ASSERT_TRUE(waitForLine("windowResized 1024 768", from));
    int x1 = 0, y1 = 0;
    ASSERT_TRUE(x.waitForSize(window, 1024, 768, 5000));
    // The size can be right before the window has settled in its old place, so the position is
    // read a little later.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_TRUE(x.geometry(window, x1, y1, w, h));
    EXPECT_EQ(x1, x0);
    EXPECT_EQ(y1, y0);
    x.tapKey(window, "Escape");
    EXPECT_EQ(child->wait(10000).status, 0);
}

TEST_F(RunnerProcess, WithoutAnApplicationTheEventsStillFlow) {
    launch({"--null-app"});
    ASSERT_TRUE(waitForLine("event draw"));
    const long from = static_cast<long>(lines().size());
    x.tapKey(window, "a");
    ASSERT_TRUE(waitForLine("event keyReleased 97", from));
    x.closeWindow(window);
    const ChildResult result = child->wait(10000);
    EXPECT_TRUE(result.exited);
    EXPECT_EQ(result.status, 0);
    const auto l = lines();
    EXPECT_EQ(indexOfPrefix(l, "setup"), -1);
    EXPECT_EQ(countOf(l, "event exit"), 1);
    // Exactly one line comes before the set-up event, and the update event follows directly, with
    // no hook lines in between.
    EXPECT_EQ(indexOf(l, "event setup"), 1);
    EXPECT_EQ(indexOf(l, "event update"), 2);
}

TEST_F(RunnerProcess, GameModeTheDisplayCannotProvideIsReportedAndTheProgramStillRuns) {
    launch({"--game-mode"});
    ASSERT_TRUE(waitForLine("draw 2"));
    const auto l = lines();
    ASSERT_GE(l.size(), 3u);
    EXPECT_EQ(l[0], "OF_ERROR: game mode error: selected format (1024x768:32@60) not available ");
    // The error text ends with a line break of its own, which leaves an empty line before the
    // "opened" line.
    EXPECT_EQ(l[1], "");
    EXPECT_EQ(l[2], "opened 1024 768");
    // The window ends up filling the display, the same 1280x1024 that full screen gives in the
    // reshape test, though 1024x768 was reported at opening.
    ASSERT_TRUE(x.waitForSize(window, 1280, 1024, 5000));
    x.tapKey(window, "Escape");
    EXPECT_EQ(child->wait(10000).status, 0);
}

}  // namespace
