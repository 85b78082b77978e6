// Frame logic that needs no window: the frame-rate limiter, the pacing and
// smoothing arithmetic, the screen-mode state machine, the clock.
#include "frame/ofAppGlutWindowState.h"
#include "glint.h"
#include "support/capture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <thread>

namespace {

// Frame pacing, frame timing, screen-mode switching and the clock are checked through ofGlutState,
// the global state that window objects and the free frame functions share. Constructing an
// ofAppGlutWindow resets most of that state, so the window tests begin with one and then read or
// set fields directly. The FakeClock tests swap the time source for a number they move by hand,
// call ofPaceFrame or ofMeasureFrame at chosen moments and compare with exact differences. The
// clock tests at the end use real sleeps and therefore check mostly lower bounds.
TEST(FrameRate, LimiterSetsPeriodAndStartsTheMeasurementFromTheTarget) {
    ofAppGlutWindow window;
    EXPECT_FLOAT_EQ(window.getFrameRate(), 60.0f);
    // The period is 1000 divided by the target with the fraction dropped: 1000 / 60 = 16.67 gives
    // 16, and 1000 / 7 = 142.86 gives 142.
    const struct {
        float target;
        int period;
    } cases[] = {{30.0f, 33}, {60.0f, 16}, {1000.0f, 1}, {7.0f, 142}};
    for (const auto& c : cases) {
        window.setFrameRate(c.target);
        EXPECT_TRUE(ofGlutState.frameRateLimited);
        EXPECT_EQ(ofGlutState.millisPerFrame, c.period) << c.target;
        EXPECT_EQ(window.getFrameRate(), c.target);
    }
    // A value no target above has used, so reading it back shows that the unlimited window reports
    // the measured rate instead of a target.
    ofGlutState.smoothedFrameRate = 27.5f;
    window.setFrameRate(0.0f);
    EXPECT_FALSE(ofGlutState.frameRateLimited);
    // Switching the limiter off leaves the period alone; 142 is still the one from the last case,
    // 7 frames per second.
    EXPECT_EQ(ofGlutState.millisPerFrame, 142);
    EXPECT_EQ(window.getFrameRate(), 27.5f);
}

TEST(FrameRate, ANegativeRateSwitchesPacingOffWithAWarning) {
    ofAppGlutWindow window;
    const struct {
        int rate;
        const char* warning;
    } cases[] = {{-30, "OF_WARNING: ofSetFrameRate: no frame rate of -30, the loop runs unpaced\n"},
                 {-1, "OF_WARNING: ofSetFrameRate: no frame rate of -1, the loop runs unpaced\n"},
                 {0, ""}};
    for (const auto& c : cases) {
        // Each case starts from a limited window with a period of 1000 / 24, cut to 41, so the
        // checks below can tell a kept period from a rewritten one.
        window.setFrameRate(24.0f);
        ofGlutState.smoothedFrameRate = 27.5f;
        // Zero is the regular way to switch pacing off and prints nothing; only the negative rates
        // warn.
        EXPECT_EQ(glintTest::capturedStdout([&] { window.setFrameRate(static_cast<float>(c.rate)); }), c.warning);
        EXPECT_FALSE(ofGlutState.frameRateLimited) << c.rate;
        EXPECT_EQ(ofGlutState.millisPerFrame, 41) << c.rate;
        EXPECT_EQ(window.getFrameRate(), 27.5f) << c.rate;
    }
}

TEST(FrameRate, PacingSleepsTheRestOfThePeriodAndNeverWhenLate) {
    // The sleep is the period less the time already spent: 33 - 10 = 23.
    EXPECT_EQ(ofPacingSleepMillis(10, 33), 23);
    EXPECT_EQ(ofPacingSleepMillis(33, 33), 0);
    EXPECT_EQ(ofPacingSleepMillis(0, 33), 33);
    // Only the sign counts here: below zero means the pass is late, while exactly zero above means
    // it is just on time.
    EXPECT_LT(ofPacingSleepMillis(40, 33), 0);
}

TEST(FrameRate, SmoothingWeighsTheNewestRateByATenthInSinglePrecision) {
    // A frame of 0.05 s is a rate of 20, so the result is 27 + 2 = 29.
    EXPECT_FLOAT_EQ(ofSmoothedFrameRate(30.0f, 0.05f), 0.9f * 30.0f + 0.1f * 20.0f);
    // Ten frames at 40 ms move 30 most of the way towards 25.
    float rate = 30.0f;
    // Every pass keeps nine tenths of the distance to 25, so after ten the distance of 5 has
    // shrunk by 0.9^10 = 0.34867844 and the rate is about 26.74.
    for (int i = 0; i < 10; ++i) rate = ofSmoothedFrameRate(rate, 0.04f);
    EXPECT_NEAR(rate, 25.0f + 5.0f * 0.34867844f, 1e-4);
}

// A clock the test moves by hand, in microseconds; the window state is put
// back afterwards.
std::uint64_t fakeMicros = 0;
// The clock source takes no arguments, so the time it reports has to live at file level.
std::uint64_t fakeClock() { return fakeMicros; }
constexpr std::uint64_t ms = 1000;  // microseconds

// Tests in this fixture may change ofGlutState freely, since the whole struct is copied before
// each one and written back afterwards.
class FakeClock : public ::testing::Test {
protected:
    void SetUp() override {
        saved = ofGlutState;
        fakeMicros = 0;
        ofSetClockSource(fakeClock);
    }
    void TearDown() override {
        // The fake source must not outlive the test: the Clock tests below wait in real time and
        // would see a clock that stands still.
        ofSetClockSource(nullptr);
        ofGlutState = saved;
    }
    ofAppGlutWindowState saved;
};

TEST_F(FakeClock, ReadingsPastTheIntRangeOfMilliseconds) {
    // The first row shows that seconds are built from whole milliseconds: 1500 microseconds read
    // as 1 ms and 0.001 s, not 0.0015 s. The lowest int is written as -2147483647 - 1 because
    // 2147483648 does not fit an int literal.
    const struct {
        std::uint64_t micros;
        int millis;
        float seconds;
    } cases[] = {
        {1500, 1, 0.001f},
        {((1ull << 31) - 1) * ms, 2147483647, 2147483.647f},
        {(1ull << 31) * ms + 999, -2147483647 - 1, 2147483.648f},  // the int reading turns negative
        {((1ull << 32) + 7) * ms, 7, 4294967.303f},                 // and wraps; seconds go on
    };
    for (const auto& c : cases) {
        fakeMicros = c.micros;
        EXPECT_EQ(ofGetElapsedTimeMicros(), c.micros);
        EXPECT_EQ(ofGetElapsedTimeMillis(), c.millis) << c.micros;
        EXPECT_EQ(ofGetElapsedTimef(), c.seconds) << c.micros;
    }
}

TEST_F(FakeClock, PacingKeepsThePeriodPastTheIntRangeOfMilliseconds) {
    ofGlutState.frameCount = 1;
    ofGlutState.frameRateLimited = true;
    ofGlutState.millisPerFrame = 33;
    // The expected sleep is 33 less the distance between the two times: from 2^31 - 10 to 2^31 +
    // 13 is 23 ms, which leaves 10.
    const struct {
        std::uint64_t previousMs, nowMs;
        int sleep;
    } cases[] = {
        {(1ull << 31) - 10, (1ull << 31) + 13, 10},    // the int reading turns negative between the passes
        {(1ull << 32) - 5, (1ull << 32) + 20, 8},      // and wraps to 0
        {(1ull << 32) + 100, (1ull << 32) + 140, -1},  // late: no sleep
        {1ull << 40, (1ull << 40) + 33, 0},
    };
    for (const auto& c : cases) {
        fakeMicros = c.previousMs * ms;
        // This first pass only marks the start of the period, so its result is ignored.
        ofPaceFrame();
        // Were the 999 microseconds rounded up, the first case would count 24 ms and sleep 9
        // instead of 10.
        fakeMicros = c.nowMs * ms + 999;  // whole milliseconds count
        EXPECT_EQ(ofPaceFrame(), c.sleep) << c.previousMs << " to " << c.nowMs;
    }
}

TEST_F(FakeClock, FrameTimesAreMeasuredInMicrosecondsAtAnyAge) {
    const struct {
        std::uint64_t startMs;
        std::uint64_t intervalMicros;
    } cases[] = {
        {0, 33 * ms},
        {(1ull << 31) - 10, 33 * ms},  // across 2^31 ms, where float seconds step by quarters
        {(1ull << 32) - 5, 40 * ms},
        {100ull * 24 * 3600 * 1000, 16 * ms},  // a hundred days in
        {5000, 370},                            // unpaced, shorter than a millisecond
        {5000, 0},                              // no time at all leaves the rate alone
    };
    for (const auto& c : cases) {
        fakeMicros = c.startMs * ms;
        ofMeasureFrame();
        // Set after the first measurement, which also updates the rate, using the gap since the
        // previous case; the second one then smooths from a known 30.
        ofGlutState.smoothedFrameRate = 30.0f;
        fakeMicros += c.intervalMicros;
        ofMeasureFrame();
        const double diff = c.intervalMicros / 1e6;
        EXPECT_EQ(ofGlutState.lastFrameTime, diff) << c.startMs;
        // With no time elapsed there is no rate to compute, so the smoothed value must stay at
        // exactly 30.
        EXPECT_EQ(ofGlutState.smoothedFrameRate,
                  c.intervalMicros ? ofSmoothedFrameRate(30.0f, static_cast<float>(diff)) : 30.0f)
            << c.startMs;
        EXPECT_EQ(ofGlutState.previousFrameSeconds, ofGetElapsedTimef()) << c.startMs;
    }
}

TEST_F(FakeClock, AnUnpacedLoopReadsItsOwnRate) {
    for (std::uint64_t interval : {370u, 100u, 2500u}) {
        // After 300 passes 0.9^300 of the starting error is left, practically nothing, so the rate
        // left over from before does not matter. An interval of 370 microseconds settles near
        // 2702.7.
        for (int i = 0; i < 300; ++i) {
            fakeMicros += interval;
            ofMeasureFrame();
        }
        EXPECT_NEAR(ofGlutState.smoothedFrameRate, 1e6 / interval, 1e6 / interval * 1e-3) << interval;
    }
}

TEST_F(FakeClock, PacingAndFrameTimesGoOnAcrossAResetOfTheElapsedTime) {
    // A paced 30 fps loop two seconds in; the sketch resets the counter in
    // update, between the idle pass and the display pass. Readings set from
    // outside move with the reset too.
    for (bool secondsFromOutside : {false, true}) {
        // The second round continues from where the first left the clock, so all times are
        // relative to this start.
        const std::uint64_t start = fakeMicros;
        ofGlutState.frameCount = 60;
        ofGlutState.frameRateLimited = true;
        ofGlutState.millisPerFrame = 33;
        fakeMicros = start + 2000 * ms;
        ofMeasureFrame();
        // Moves the last frame 10 ms further back, so the next frame time has to come out as 43 ms
        // instead of 33.
        if (secondsFromOutside) ofGlutState.previousFrameSeconds -= 0.01f;
        fakeMicros = start + 2010 * ms;
        ofPaceFrame();
        fakeMicros = start + 2012 * ms;
        // The reset falls 2 ms after the pacing pass and 12 ms after the measured frame; both
        // stored times have to survive it.
        ofResetElapsedTimeCounter();
        fakeMicros = start + 2033 * ms;
        ofMeasureFrame();
        EXPECT_NEAR(ofGlutState.lastFrameTime, secondsFromOutside ? 0.043 : 0.033, 1e-6);
        fakeMicros = start + 2040 * ms;
        // The pacing pass before the reset was at 2010 ms, so 30 ms of the 33 are gone at 2040.
        EXPECT_EQ(ofPaceFrame(), 3) << "the pacing sleeps what is left of the period";
        fakeMicros = start + 2066 * ms;
        ofMeasureFrame();
        // From 2033 to 2066 ms is 33 ms in both rounds: the shift from outside affects a single
        // frame.
        EXPECT_NEAR(ofGlutState.lastFrameTime, 0.033, 1e-6);
        EXPECT_EQ(ofGlutState.previousFrameSeconds, ofGetElapsedTimef());
    }
}

TEST(ScreenMode, SwitchingRecordsTheWishAndAskingForTheCurrentModeChangesNothing) {
    ofAppGlutWindow window;
    EXPECT_EQ(window.getWindowMode(), OF_WINDOW);
    EXPECT_TRUE(ofGlutState.screenModeChangePending);
    // Cleared by hand, so that a flag seen below can only come from the call just before it.
    ofGlutState.screenModeChangePending = false;

    window.setFullscreen(false);
    EXPECT_FALSE(ofGlutState.screenModeChangePending);
    window.setFullscreen(true);
    EXPECT_EQ(window.getWindowMode(), OF_FULLSCREEN);
    EXPECT_TRUE(ofGlutState.screenModeChangePending);
    ofGlutState.screenModeChangePending = false;
    window.setFullscreen(true);
    EXPECT_FALSE(ofGlutState.screenModeChangePending);

    window.toggleFullscreen();
    EXPECT_EQ(window.getWindowMode(), OF_WINDOW);
    EXPECT_TRUE(ofGlutState.screenModeChangePending);
    window.toggleFullscreen();
    EXPECT_EQ(window.getWindowMode(), OF_FULLSCREEN);

    // Game mode is written straight into the state; neither toggling nor asking for a window may
    // leave it or request a change.
    ofGlutState.windowMode = OF_GAME_MODE;
    ofGlutState.screenModeChangePending = false;
    window.toggleFullscreen();
    window.setFullscreen(false);
    EXPECT_EQ(window.getWindowMode(), OF_GAME_MODE);
    EXPECT_FALSE(ofGlutState.screenModeChangePending);
}

TEST(ScreenMode, ANewWindowObjectResetsTheStateButKeepsSizeAndApplication) {
    ofBaseApp app;
    // These values are set before the window exists, since it is the constructor that decides what
    // is kept and what is reset.
    ofGlutState.windowWidth = 640;
    ofGlutState.windowHeight = 480;
    ofGlutState.currentApp = &app;
    ofGlutState.frameCount = 12;
    ofGlutState.setupScreenEnabled = false;
    ofAppGlutWindow window;
    EXPECT_EQ(ofGlutState.frameCount, 0);
    EXPECT_TRUE(ofGlutState.setupScreenEnabled);
    EXPECT_EQ(ofGlutState.savedWindowX, -1);
    EXPECT_EQ(window.getWindowSize().x, 640.0f);
    EXPECT_EQ(window.getWindowSize().y, 480.0f);
    EXPECT_EQ(ofGlutState.currentApp, &app);
    // The application is a local object, so the global pointer has to be cleared before it goes
    // out of scope.
    ofGlutState.currentApp = nullptr;
}

TEST(Runner, QueriesAnswerZeroBeforeAnyWindowIsSetUp) {
    // This holds only while no ofSetupOpenGL call in the process has installed a window with a
    // size. Constructing an ofAppGlutWindow, as the tests above do, does not make it the current
    // one.
    EXPECT_EQ(ofGetWidth(), 0);
    EXPECT_EQ(ofGetHeight(), 0);
    EXPECT_EQ(ofGetFrameNum(), 0);
    EXPECT_EQ(ofGetFrameRate(), 0.0f);
    EXPECT_EQ(ofGetAppPtr(), nullptr);
}

// The clock is checked against the standard sleep, which lasts at least
// what it is asked; ofSleepMillis is accurate on average and may wake early.
TEST(Clock, ElapsedTimeRestartsAtTheResetAndCountsTheSystemTimer) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_GE(ofGetElapsedTimeMillis(), 20);
    ofResetElapsedTimeCounter();
    // The wide bound tolerates a slow machine while still showing that the count started again.
    EXPECT_LT(ofGetElapsedTimeMillis(), 1000);
    const std::uint32_t before = ofGetSystemTime();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    // The unsigned difference stays right even if the system timer wraps between the two readings.
    EXPECT_GE(ofGetSystemTime() - before, 30u);
    EXPECT_GE(ofGetElapsedTimef(), 0.03f);
    EXPECT_GE(ofGetYear(), 2024);
    // ofInRange includes both ends, so months count from 1 to 12 and weekdays from 0 to 6.
    EXPECT_TRUE(ofInRange(static_cast<float>(ofGetMonth()), 1, 12));
    EXPECT_TRUE(ofInRange(static_cast<float>(ofGetWeekday()), 0, 6));
}

}  // namespace
