// The easy camera under a real mouse: a probe program in the virtual display
// is dragged, scrolled and double-clicked with X input, and the camera
// state it reports is checked against the trackball, zoom and pan worked out
// by hand.
#include "support/child_process.h"
#include "support/x11_driver.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using glintTest::ChildProcess;
using glintTest::XDriver;

struct CameraState {
    double position[3];
    double target[3];
    double orientation[4];
    int hookDrags;
    double distance() const {
        return std::hypot(position[0] - target[0], position[1] - target[1], position[2] - target[2]);
    }
};

class EasyCamProcess : public ::testing::Test {
protected:
    void SetUp() override {
        child = std::make_unique<ChildProcess>(std::vector<std::string>{glintTest::testAppPath("easycam_probe")});
        ASSERT_TRUE(child->start());
        ASSERT_TRUE(x.ok()) << "no X display";
        window = x.waitForWindow(child->pid(), 30000);
        ASSERT_NE(window, 0u) << "no window appeared; stderr: " << child->stderrText();
        ASSERT_TRUE(waitForLines("ready", 1)) << child->stderrText();
    }

    std::vector<std::string> linesStarting(const std::string& prefix) const {
        std::vector<std::string> found;
        std::istringstream in(child->stdoutText());
        for (std::string l; std::getline(in, l);) {
            if (l.rfind(prefix, 0) == 0) found.push_back(l);
        }
        return found;
    }

    bool waitForLines(const std::string& prefix, size_t count) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < deadline) {
            if (linesStarting(prefix).size() >= count) return true;
            if (!child->running()) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    // The camera after everything sent so far: the probe handles the key
    // after the mouse reports before it.
    CameraState state() {
        const size_t before = linesStarting("state").size();
        x.tapKey(window, "p");
        EXPECT_TRUE(waitForLines("state", before + 1));
        CameraState s{};
        const std::vector<std::string> lines = linesStarting("state");
        if (lines.size() <= before) return s;
        std::istringstream in(lines[before].substr(6));
        in >> s.position[0] >> s.position[1] >> s.position[2] >> s.target[0] >> s.target[1] >> s.target[2] >>
            s.orientation[0] >> s.orientation[1] >> s.orientation[2] >> s.orientation[3] >> s.hookDrags;
        return s;
    }

    // A drag with button from (x0, y0) to (x1, y1) in steps of a few pixels.
    void drag(int button, int x0, int y0, int x1, int y1) {
        x.moveTo(window, x0, y0);
        x.buttonDown(button);
        const int steps = 10;
        for (int i = 1; i <= steps; ++i) x.moveTo(window, x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps);
        x.buttonUp(button);
    }

    void click(int button, int atX, int atY) {
        x.moveTo(window, atX, atY);
        x.buttonDown(button);
        x.buttonUp(button);
    }

    XDriver x;
    std::unique_ptr<ChildProcess> child;
    Window window = 0;
};

void expectPosition(const CameraState& s, double px, double py, double pz, double tolerance) {
    EXPECT_NEAR(s.position[0], px, tolerance);
    EXPECT_NEAR(s.position[1], py, tolerance);
    EXPECT_NEAR(s.position[2], pz, tolerance);
}

TEST_F(EasyCamProcess, OrbitZoomPanAndDoubleClickFollowTheMouse) {
    // Unplaced, it backs away to where one unit at the target is one pixel:
    // half the window's height over tan 30 degrees.
    const double home = 150 / std::tan(M_PI / 6);
    CameraState s = state();
    expectPosition(s, 0, 0, home, 1e-2);

    // A drag from the middle 75 pixels to the right on a trackball of radius
    // 150 turns the scene asin(75 / 150) = 30 degrees about y: the camera
    // orbits 30 degrees the other way, still looking at the target. The
    // sketch's own hook saw the drag too.
    drag(1, 200, 150, 275, 150);
    s = state();
    expectPosition(s, -home * 0.5, 0, home * std::sqrt(0.75), 0.5);
    EXPECT_NEAR(s.orientation[1], -std::sin(M_PI / 12), 2e-3);  // -15 degrees of the half-angle about y
    EXPECT_NEAR(s.distance(), home, 1e-2);
    EXPECT_GE(s.hookDrags, 1);

    // A double-click elsewhere goes back.
    click(1, 100, 100);
    click(1, 100, 100);
    s = state();
    expectPosition(s, 0, 0, home, 1e-2);

    // A wheel step up zooms in by 0.9; dragging the right button 30 pixels up
    // by e^(-30 * 2 / 300).
    click(4, 200, 150);
    s = state();
    EXPECT_NEAR(s.distance(), home * 0.9, 1e-2);
    drag(3, 200, 150, 200, 120);
    s = state();
    EXPECT_NEAR(s.distance(), home * 0.9 * std::exp(-0.2), 1e-2);
    expectPosition(s, 0, 0, s.distance(), 1e-2);

    // Reset, then pan with the middle button 40 pixels right: at the home
    // distance one unit is one pixel, so camera and target move 40 units left.
    click(1, 100, 100);
    click(1, 100, 100);
    drag(2, 200, 150, 240, 150);
    s = state();
    expectPosition(s, -40, 0, home, 1e-2);
    EXPECT_NEAR(s.target[0], -40, 1e-2);

    // Left drag with Shift pans too: 30 pixels down moves them 30 units up.
    x.keyDown(window, "Shift_L");
    drag(1, 200, 150, 200, 180);
    x.keyUp("Shift_L");
    s = state();
    expectPosition(s, -40, 30, home, 1e-2);
    EXPECT_NEAR(s.target[1], 30, 1e-2);

    // With the mouse input off the camera stays; the sketch still sees the drag.
    x.tapKey(window, "d");
    const int drags = s.hookDrags;
    drag(1, 200, 150, 300, 200);
    s = state();
    expectPosition(s, -40, 30, home, 1e-2);
    EXPECT_GT(s.hookDrags, drags);
}

}  // namespace
