// Movies without a window: the recorder and the player round trip on frames
// whose picture encodes their index, so seeks, stepping, the clock, speed
// and the loop states are checked frame by frame from the pixels; lengths of
// MP4 and WebM; the bad inputs and the recorder's errors as tables; the
// pixel-format conversion.
#include "glint.h"
#include "support/capture.h"
#include "support/movie_files.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using glintTest::indexOfPixels;
using glintTest::writeIndexMovie;

using ClockedPlayer = glintTest::ClockedPlayer<100>;

// A private folder for the files of one test, removed afterwards.
class MovieFolder : public ::testing::Test {
protected:
    std::string file(const std::string& name) const { return dir + "/" + name; }

    // A 30-frame movie at 30 fps, loaded, texture off.
    void loadIndexMovie(ofVideoPlayer& player, const std::string& name = "index.mp4", int frames = 30) {
        // A failed ASSERT ends only the function it stands in, and needs that function to return
        // void. The test that called this helper carries on after it.
        ASSERT_TRUE(writeIndexMovie(file(name), frames, 30.0f));
        // Set before loading, so that the movie's pixels can be read in a run that has no OpenGL
        // context.
        player.setUseTexture(false);
        ASSERT_TRUE(player.loadMovie(file(name)));
    }

    glintTest::TempFolder folder;
    // Initialised from folder, so it has to stay declared after it: members are built in the order
    // of their declaration.
    const std::string dir = folder.path();
};

int shownIndex(ofVideoPlayer& player) {
    return indexOfPixels(player.getPixels(), static_cast<int>(player.getWidth()), static_cast<int>(player.getHeight()));
}

// Moves the hand clock to half a frame after frame's start (at speed 1) and updates.
void updateAt(ClockedPlayer& player, double start, double seconds) {
    // The time is absolute, counted from start, and not added to the previous one. Callers mostly
    // aim at the middle of a frame, such as 1.5 / 30 for frame 1, so that rounding can't tip the
    // result into a neighbour.
    player.now = start + seconds;
    player.update();
}

using MovieTest = MovieFolder;

struct Container {
    const char* name;
    // In seconds. Matroska and WebM usually stamp frames in whole milliseconds, so their length
    // comes out less exact than that of MP4 and MOV.
    double durationTolerance;
};

// Joins the folder fixture with a parameter, so each container format runs as a separate test in a
// folder of its own.
class ContainerTest : public MovieFolder, public ::testing::WithParamInterface<Container> {};

TEST_P(ContainerTest, LengthRateAndEveryFrameBySeek) {
    ofVideoPlayer player;
    loadIndexMovie(player, GetParam().name);
    EXPECT_EQ(player.getWidth(), 64.0f);
    EXPECT_EQ(player.getHeight(), 48.0f);
    EXPECT_EQ(player.getTotalNumFrames(), 30);
    EXPECT_NEAR(player.getFrameRate(), 30.0f, 0.01f);
    EXPECT_NEAR(player.getDuration(), 1.0f, GetParam().durationTolerance);
    EXPECT_EQ(shownIndex(player), 0);
    EXPECT_EQ(player.getCurrentFrame(), 0);
    // Far jumps both ways, near steps forward and back.
    for (int frame : {17, 3, 29, 0, 12, 13, 11, 25, 5, 28, 1}) {
        // The reported number and the picture are checked separately, because a seek could land on
        // the wrong picture and still report the number asked for.
        player.setFrame(frame);
        EXPECT_EQ(player.getCurrentFrame(), frame);
        EXPECT_EQ(shownIndex(player), frame) << "after setFrame(" << frame << ")";
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, ContainerTest,
                         ::testing::Values(Container{"index.mp4", 0.001}, Container{"index.webm", 0.01},
                                           Container{"index.mkv", 0.01}, Container{"index.mov", 0.001}),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             // Takes "mp4" from "index.mp4"; test names may not contain a dot.
                             return name.substr(name.find('.') + 1);
                         });

// An MKV that stores no frame rate (no default duration): FFmpeg averages
// its millisecond timestamps to 1000/33; the player takes the exact 30.
TEST_F(MovieTest, MkvWithoutAStoredRateShowsEveryFrame) {
    ASSERT_TRUE(writeIndexMovie(file("stored.mkv"), 60, 30.0f));
    // The copy keeps the encoded frames but not the stored rate, so the player has to work it out
    // from the timestamps.
    ASSERT_TRUE(glintTest::remux(file("stored.mkv"), file("bare.mkv")));
    ofVideoPlayer player;
    player.setUseTexture(false);
    ASSERT_TRUE(player.loadMovie(file("bare.mkv")));
    // 1000/33 is about 30.303. At that rate frame 59 would be looked for at 1.947 s instead of
    // 1.967 s, more than half a frame early.
    EXPECT_FLOAT_EQ(player.getFrameRate(), 30.0f);
    EXPECT_EQ(player.getTotalNumFrames(), 60);
    for (int i = 1; i < 60; ++i) {
        player.nextFrame();
        // ASSERT stops at the first wrong frame; one slip would otherwise fail the rest of the
        // loop as well.
        ASSERT_EQ(shownIndex(player), i);
        ASSERT_EQ(player.getCurrentFrame(), i);
    }
    for (int frame : {50, 7, 59, 31}) {
        player.setFrame(frame);
        EXPECT_EQ(shownIndex(player), frame) << "after setFrame(" << frame << ")";
    }
}

TEST_F(MovieTest, StepsPositionsAndSeeksPastTheEnds) {
    ofVideoPlayer player;
    loadIndexMovie(player);
    for (int i = 1; i < 30; ++i) {
        player.nextFrame();
        ASSERT_EQ(shownIndex(player), i);
    }
    player.nextFrame();  // the default loop state wraps
    EXPECT_EQ(shownIndex(player), 0);
    player.setFrame(10);
    for (int i = 9; i >= 0; --i) {
        player.previousFrame();
        ASSERT_EQ(shownIndex(player), i);
    }
    // Stepping back from the first frame stays there, although stepping forward from the last one
    // wraps in this loop state.
    player.previousFrame();
    EXPECT_EQ(shownIndex(player), 0);

    // A position is a share of the frame count: 0.5 * 30 is frame 15 and 0.1 * 30 is frame 3. The
    // value 1.0 would be frame 30, one past the end, and is clamped to 29.
    player.setPosition(0.5f);
    EXPECT_EQ(shownIndex(player), 15);
    EXPECT_FLOAT_EQ(player.getPosition(), 0.5f);
    player.setPosition(0.1f);
    EXPECT_EQ(shownIndex(player), 3);
    player.setPosition(1.0f);
    EXPECT_EQ(shownIndex(player), 29);
    player.setPosition(7.0f);
    EXPECT_EQ(shownIndex(player), 29);
    player.setFrame(1000);
    EXPECT_EQ(shownIndex(player), 29);
    EXPECT_EQ(player.getCurrentFrame(), 29);
    player.setFrame(-4);
    EXPECT_EQ(shownIndex(player), 0);
    player.firstFrame();
    EXPECT_EQ(shownIndex(player), 0);

    // Without looping, a step forward from the last frame has nowhere to go and keeps the picture.
    player.setLoopState(OF_LOOP_NONE);
    player.setFrame(29);
    player.nextFrame();
    EXPECT_EQ(shownIndex(player), 29);
}

TEST_F(MovieTest, TheClockShowsTheFrameDueAndSkipsWhatASlowSketchMissed) {
    ClockedPlayer player;
    loadIndexMovie(player);
    // The clock moves only when a test sets it, so this value is also the moment at which play()
    // starts counting.
    const double start = player.now;
    player.play();
    player.update();
    EXPECT_TRUE(player.isFrameNew());  // the first frame, after loading
    EXPECT_EQ(shownIndex(player), 0);
    // Half a period in, frame 0 is still due, so the update must not report it as new a second
    // time.
    updateAt(player, start, 0.5 / 30);
    EXPECT_EQ(shownIndex(player), 0);
    EXPECT_FALSE(player.isFrameNew());
    updateAt(player, start, 1.5 / 30);
    EXPECT_EQ(shownIndex(player), 1);
    EXPECT_TRUE(player.isFrameNew());
    // A sketch that comes back half a second later sees frame 15, not 2.
    updateAt(player, start, 15.5 / 30);
    EXPECT_EQ(shownIndex(player), 15);
    EXPECT_EQ(player.getCurrentFrame(), 15);
    EXPECT_FALSE(player.getIsMovieDone());
}

TEST_F(MovieTest, ASketchPacedNearTheMovieRateDropsNoFrameToJitter) {
    // Updates at 30.3 a second (a 33 ms period) over a 30 fps movie of 30
    // frames for two and a half seconds, from the tenth on each up to 30 ms
    // late (most of a frame): every frame comes in its turn, across the
    // loop's wrap and the palindrome's turns too, none skipped, and the
    // picture is never more than a frame behind the clock.
    for (int loop : {OF_LOOP_NONE, OF_LOOP_NORMAL, OF_LOOP_PALINDROME}) {
        ClockedPlayer player;
        loadIndexMovie(player);
        player.setLoopState(loop);
        const double start = player.now;
        player.play();
        player.update();
        // A fixed seed gives the same delays in each run, so a failure can be repeated. The
        // unsigned arithmetic wraps around by definition.
        unsigned state = 7;
        int before = 0;
        int travelled = 0;  // frames moved through since play, counting each step
        for (int i = 1; i < 76; ++i) {
            state = state * 1664525u + 1013904223u;
            // The delay lies between 0 and 0.029999 s. Updates are nominally 33 ms apart, so even
            // a late one followed by a punctual one leaves 3 ms, and the clock never runs
            // backwards.
            const double t = i * 0.033 + (i < 10 ? 0.0 : (state >> 8) % 30000 / 1e6);
            updateAt(player, start, t);
            const int shown = shownIndex(player);
            // With the normal loop, going from 29 to 0 counts as (0 - 29 + 30) % 30 = 1 step. The
            // other states move to a neighbouring frame, forward or back, so the plain distance
            // will do.
            const int step = loop == OF_LOOP_NORMAL ? (shown - before + 30) % 30 : std::abs(shown - before);
            ASSERT_LE(step, 1) << "loop state " << loop << ", update " << i << ": " << before << " then " << shown;
            travelled += step;
            const int due = static_cast<int>(std::floor(t * 30.0));
            // Without looping the picture stops at frame 29 while the time goes on, so the lag can
            // be judged only before the end.
            if (loop != OF_LOOP_NONE || due < 29) {
                ASSERT_GE(travelled, due - 1) << "loop state " << loop << ", update " << i << " at " << t << " s";
            }
            before = shown;
        }
        // Two updates in time catch up: frame 75 is the end, frame 15 of the
        // third pass, or frame 17 on the way back.
        updateAt(player, start, 75.5 / 30);
        // The first of the two updates may still be one frame behind; the second, at the same
        // time, must reach the frame due.
        updateAt(player, start, 75.5 / 30);
        // The normal loop gives 75 - 2 * 30 = 15. A palindrome takes 58 steps there and back, 29
        // each way, so 75 - 58 = 17.
        EXPECT_EQ(shownIndex(player), loop == OF_LOOP_NONE ? 29 : loop == OF_LOOP_NORMAL ? 15 : 17) << loop;
    }
}

TEST_F(MovieTest, ASlowerSketchSeesTheFrameDueAtEachUpdate) {
    // Every 1.5 and every 2 frame periods: the frames between are skipped,
    // none is held back to be shown late.
    for (double gap : {1.5, 2.0}) {
        ClockedPlayer player;
        loadIndexMovie(player);
        const double start = player.now;
        player.play();
        player.update();
        for (int i = 1; i < 19; ++i) {
            // The extra quarter keeps the times off the frame boundaries. With a gap of 1.5 they
            // are 1.75, 3.25 and 4.75, so frames 1, 3 and 4 are due.
            const double frames = i * gap + 0.25;
            updateAt(player, start, frames / 30);
            // The remainder covers the wrap of the default loop: with a gap of 2 the last update
            // falls at 36.25, which is frame 6 of the second pass.
            ASSERT_EQ(shownIndex(player), static_cast<int>(frames) % 30) << "every " << gap << " periods, update " << i;
        }
    }
}

TEST_F(MovieTest, SpeedMultipliesTheClockFromTheFrameOnShow) {
    ClockedPlayer player;
    loadIndexMovie(player);
    const double start = player.now;
    player.setSpeed(2.0f);
    EXPECT_EQ(player.getSpeed(), 2.0f);
    player.play();
    // 5.25 periods at double speed are 10.5 frames, so frame 10 is on show.
    updateAt(player, start, 5.25 / 30);  // 5.25 frame periods at double speed
    EXPECT_EQ(shownIndex(player), 10);
    player.setSpeed(0.5f);  // from frame 10 on, half speed
    // A change of speed must not apply to time already played. Counted from here, 8.5 periods at
    // half speed are 4.25 frames, giving 14; recounting the whole run at half speed would land
    // near frame 7.
    const double slowStart = player.now;
    updateAt(player, slowStart, 8.5 / 30);
    EXPECT_EQ(shownIndex(player), 14);

    const std::string log = glintTest::capturedStdout([&] {
        player.setSpeed(0.0f);
        player.setSpeed(-1.0f);
    });
    EXPECT_NE(log.find("OF_WARNING: ofVideoPlayer - setSpeed"), std::string::npos) << log;
    // Both refused values leave the last good speed in force.
    EXPECT_EQ(player.getSpeed(), 0.5f);
}

struct LoopCase {
    int state;
    // Counted at 30 frames a second and fractional, so 30.5 means halfway through the first period
    // after the last frame.
    double frameTime;  // frame periods since play
    int expected;
    // True once the last frame's own period is over, and then just for OF_LOOP_NONE: at 29.5 the
    // movie shows its last frame but isn't done yet.
    bool done;
};

class LoopTest : public MovieFolder, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(LoopTest, FrameAfterTheEnd) {
    ClockedPlayer player;
    loadIndexMovie(player);
    player.setLoopState(GetParam().state);
    const double start = player.now;
    player.play();
    // A single update jumps straight to the time under test, so the loop rule has to work from the
    // elapsed time and can't depend on having seen the end go by.
    updateAt(player, start, GetParam().frameTime / 30);
    EXPECT_EQ(shownIndex(player), GetParam().expected);
    EXPECT_EQ(player.getIsMovieDone(), GetParam().done);
}

// The palindrome turns without showing an end frame twice: after 29 comes 28 at 30.5, and after 1
// at 57.5 comes 0 at 58.5. By 60.5 it is moving forward again and shows frame 2.
INSTANTIATE_TEST_SUITE_P(States, LoopTest,
                         ::testing::Values(LoopCase{OF_LOOP_NONE, 28.5, 28, false}, LoopCase{OF_LOOP_NONE, 29.5, 29, false},
                                           LoopCase{OF_LOOP_NONE, 45.5, 29, true}, LoopCase{OF_LOOP_NORMAL, 29.5, 29, false},
                                           LoopCase{OF_LOOP_NORMAL, 30.5, 0, false}, LoopCase{OF_LOOP_NORMAL, 47.5, 17, false},
                                           LoopCase{OF_LOOP_PALINDROME, 29.5, 29, false},
                                           LoopCase{OF_LOOP_PALINDROME, 30.5, 28, false},
                                           LoopCase{OF_LOOP_PALINDROME, 57.5, 1, false},
                                           LoopCase{OF_LOOP_PALINDROME, 58.5, 0, false},
                                           LoopCase{OF_LOOP_PALINDROME, 60.5, 2, false}));

TEST_F(MovieTest, PalindromePlaysBackwardFrameByFrame) {
    ClockedPlayer player;
    loadIndexMovie(player);
    player.setLoopState(OF_LOOP_PALINDROME);
    const double start = player.now;
    player.play();
    for (int t = 0; t < 70; ++t) {
        updateAt(player, start, (t + 0.5) / 30);
        // One round is 58 steps, since neither end frame is repeated. The first 30 steps count up,
        // the rest count down: step 30 gives 58 - 30 = 28 and step 57 gives 1. Running to 70 takes
        // in both turns.
        const int expected = t % 58 < 30 ? t % 58 : 58 - t % 58;
        ASSERT_EQ(shownIndex(player), expected) << "at frame time " << t;
    }
}

TEST_F(MovieTest, DonePlaysAgainFromTheStart) {
    ClockedPlayer player;
    loadIndexMovie(player);
    player.setLoopState(OF_LOOP_NONE);
    const double start = player.now;
    player.play();
    // Ten periods beyond the 30 frames, so the movie has ended and play() below has something to
    // restart.
    updateAt(player, start, 40.0 / 30);
    ASSERT_TRUE(player.getIsMovieDone());
    player.play();
    EXPECT_FALSE(player.getIsMovieDone());
    // play() itself brings back the first picture, with no update in between.
    EXPECT_EQ(shownIndex(player), 0);
    // player.now is passed by value, so the start is fixed before updateAt moves the clock. Time
    // counts from the second play(), and 3.5 periods give frame 3.
    updateAt(player, player.now, 3.5 / 30);
    EXPECT_EQ(shownIndex(player), 3);
}

TEST_F(MovieTest, PauseHoldsThePictureAndTheClockStopStartsOver) {
    ClockedPlayer player;
    loadIndexMovie(player);
    const double start = player.now;
    player.play();
    updateAt(player, start, 6.5 / 30);
    ASSERT_EQ(shownIndex(player), 6);
    player.setPaused(true);
    EXPECT_TRUE(player.isPaused());
    EXPECT_FALSE(player.isPlaying());
    // Fourteen periods go by on the hand clock while the movie is paused; none of them may count
    // towards playing.
    updateAt(player, start, 20.5 / 30);
    EXPECT_EQ(shownIndex(player), 6);
    EXPECT_FALSE(player.isFrameNew());
    player.setPaused(false);  // carries on from frame 6, not from where the wall clock is
    // The clock still stands at 20.5 periods here. Time measured from this point shows whether the
    // pause was left out: two periods on from frame 6 make 8, where the uncorrected clock would
    // give 22.
    const double resumed = player.now;
    updateAt(player, resumed, 0.0);
    EXPECT_EQ(shownIndex(player), 6);
    updateAt(player, resumed, 2.0 / 30);
    EXPECT_EQ(shownIndex(player), 8);

    // stop() goes back to the first frame at once, and the later update must not move it although
    // the clock does.
    player.stop();
    EXPECT_FALSE(player.isPlaying());
    EXPECT_EQ(shownIndex(player), 0);
    updateAt(player, resumed, 20.0 / 30);
    EXPECT_EQ(shownIndex(player), 0);
    player.play();
    // After stop(), play() counts from frame 0 and from the present moment, so 4.5 periods give
    // frame 4.
    updateAt(player, player.now, 4.5 / 30);
    EXPECT_EQ(shownIndex(player), 4);
}

TEST_F(MovieTest, SeeksWhilePlayingCarryOnFromTheNewFrame) {
    ClockedPlayer player;
    loadIndexMovie(player);
    const double start = player.now;
    player.play();
    updateAt(player, start, 2.5 / 30);
    player.setFrame(20);
    const double seeked = player.now;
    // No time has passed since the seek, yet the picture has changed, so this update has to report
    // a new frame.
    player.update();
    EXPECT_TRUE(player.isFrameNew());
    EXPECT_EQ(shownIndex(player), 20);
    // The seek restarts the count at frame 20: 3.5 periods later it is 23. Counting from the old
    // start would give frame 6.
    updateAt(player, seeked, 3.5 / 30);
    EXPECT_EQ(shownIndex(player), 23);
}

TEST_F(MovieTest, OneFrameMovieStaysOnItsFrame) {
    ClockedPlayer player;
    loadIndexMovie(player, "one.mp4", 1);
    EXPECT_EQ(player.getTotalNumFrames(), 1);
    // With one frame the palindrome's round of 2 * (frames - 1) steps has length 0, and a plain
    // remainder by it would divide by zero.
    player.setLoopState(OF_LOOP_PALINDROME);
    player.play();
    updateAt(player, player.now, 3.0);
    EXPECT_EQ(shownIndex(player), 0);
    // Any frame number is clamped to the single frame there is.
    player.setFrame(9);
    EXPECT_EQ(shownIndex(player), 0);
    player.nextFrame();
    EXPECT_EQ(shownIndex(player), 0);
}

// A raw movie whose header gives no rate plays at FFmpeg's default of 25.
TEST_F(MovieTest, RawMovieWithoutARatePlaysAtTheDefault) {
    // F0:1 in the header is the missing rate. Size and frame count are intact, so the movie still
    // has to load.
    glintTest::writeY4m(file("zero-rate.y4m"), "W64 H48 F0:1", 64, 48, 3);
    ofVideoPlayer player;
    player.setUseTexture(false);
    ASSERT_TRUE(player.loadMovie(file("zero-rate.y4m")));
    EXPECT_EQ(player.getFrameRate(), 25.0f);
    EXPECT_EQ(player.getTotalNumFrames(), 3);
    player.setFrame(2);
    // Frame 2 holds Y = 102, read as limited range: (102 - 16) * 255 / 219 = 100.1.
    EXPECT_NEAR(player.getPixels()[0], 100, 1);
    player.setFrame(0);
    // 98 belongs to Y = 100, two below frame 2: (100 - 16) * 255 / 219 = 97.8.
    EXPECT_NEAR(player.getPixels()[0], 98, 1);
}

TEST_F(MovieTest, CutFaststartMovieEndsAtItsLastGoodFrame) {
    ASSERT_TRUE(writeIndexMovie(file("whole.mp4"), 60, 30.0f, 160, 120));
    // The index stands at the front and survives the cut, while the later part of the frame data
    // is gone. The movie therefore opens, but promises more than it holds.
    ASSERT_TRUE(glintTest::writeCut(file("whole.mp4"), file("cut.mp4"), 0.5));
    ClockedPlayer player;
    player.setUseTexture(false);
    ASSERT_TRUE(player.loadMovie(file("cut.mp4")));
    // The index announces 60 frames; the movie holds those that are there.
    const int total = player.getTotalNumFrames();
    EXPECT_GT(total, 1);
    EXPECT_LT(total, 60);
    player.setFrame(59);  // past the data: the last frame there is
    const int last = shownIndex(player);
    EXPECT_GT(last, 0);
    EXPECT_EQ(player.getCurrentFrame(), last);
    // Running into the missing data corrects the count, so that the last frame shown is again the
    // last one counted.
    EXPECT_EQ(player.getTotalNumFrames(), last + 1);
    EXPECT_GE(last + 2, total);  // a packet cut in two may decode to nothing
    // Played to the end without looping, it stops there, done.
    player.setLoopState(OF_LOOP_NONE);
    player.firstFrame();
    const double start = player.now;
    player.play();
    // Two seconds are 60 periods, past whatever is left, so one update must reach both the last
    // picture and the end.
    updateAt(player, start, 2.0);
    EXPECT_EQ(shownIndex(player), last);
    EXPECT_TRUE(player.getIsMovieDone());
}

TEST_F(MovieTest, AGapInTheTimestampsKeepsTheFrameInRange) {
    // Frames from the eleventh on come a day late. MP4 keeps its count of 30
    // frames, so those frames are stamped far past the end; the others
    // stretch their length over the gap.
    ASSERT_TRUE(writeIndexMovie(file("index.mkv"), 30, 30.0f));
    for (const char* name : {"gap.mp4", "gap.mkv", "gap.flv"}) {
        // The last argument is the gap in seconds, 86400 for one day. Every copy is made from the
        // same MKV, so the three differ only in how the container deals with the gap.
        ASSERT_TRUE(glintTest::remux(file("index.mkv"), file(name), 86400.0)) << name;
        ClockedPlayer player;
        player.setUseTexture(false);
        ASSERT_TRUE(player.loadMovie(file(name))) << name;
        // Taken once after loading; the checks below hold the current frame against this count,
        // not against one that may be corrected later.
        const int total = player.getTotalNumFrames();
        // One gap does not make the rate: the frames around it come at 30 a second.
        EXPECT_NEAR(player.getFrameRate(), 30.0f, 0.5f) << name;
        // The pictures aren't compared here. What must hold is that the reported frame stays
        // within 0 and total - 1 and that there are pixels to read.
        auto inRange = [&](const char* after) {
            EXPECT_GE(player.getCurrentFrame(), 0) << after << ", " << name;
            EXPECT_LT(player.getCurrentFrame(), total) << after << ", " << name;
            EXPECT_NE(player.getPixels(), nullptr);
        };
        // The last two entries are the final frame and one beyond it, as the containers count very
        // different totals.
        for (int frame : {0, 5, 29, 15, total - 1, total + 5}) {
            player.setFrame(frame);
            inRange("setFrame");
        }
        player.nextFrame();
        inRange("nextFrame");
        player.previousFrame();
        inRange("previousFrame");
        player.setPosition(0.5f);
        inRange("setPosition");
        EXPECT_GE(player.getPosition(), 0.0f);
        EXPECT_LE(player.getPosition(), 1.0f);
        const double start = player.now;
        player.play();
        // Steps of a tenth of a second are three frame periods each, so playing is checked with
        // skipped frames as well.
        for (double t = 0; t < 3.0; t += 0.1) updateAt(player, start, t);
        inRange("playing");
    }
}

TEST_F(MovieTest, ClosedOrEmptyPlayerAnswersNeutrally) {
    ofVideoPlayer player;
    player.setUseTexture(false);
    EXPECT_EQ(player.getPixels(), nullptr);
    EXPECT_FALSE(player.isLoaded());
    // These calls come before any movie is loaded and must do nothing, leaving the zero answers
    // below.
    player.update();
    player.play();
    player.setFrame(3);
    player.nextFrame();
    EXPECT_FALSE(player.isFrameNew());
    EXPECT_EQ(player.getWidth(), 0.0f);
    EXPECT_EQ(player.getTotalNumFrames(), 0);
    EXPECT_EQ(player.getDuration(), 0.0f);
    loadIndexMovie(player);
    // Closing after a load has to bring back the same answers as a player that was never used.
    player.closeMovie();
    EXPECT_EQ(player.getPixels(), nullptr);
    EXPECT_EQ(player.getCurrentFrame(), 0);
}

// Bad inputs: each refused with one warning line naming the file, and
// nothing on standard error (FFmpeg's own words go to the log at OF_VERBOSE).
struct BadInput {
    const char* name;
    // A plain function pointer is enough because the lambdas in the table capture nothing. It
    // receives the path to create and the test's folder, where a case can keep helper files.
    void (*make)(const std::string& path, const std::string& dir);
};

class BadInputTest : public MovieFolder, public ::testing::WithParamInterface<BadInput> {};

TEST_P(BadInputTest, RefusedWithOneWarningNamingTheFile) {
    const std::string path = file(GetParam().name);
    GetParam().make(path, dir);
    ofVideoPlayer player;
    player.setUseTexture(false);
    // Starts as true, so the check below fails if loadMovie didn't set it to false.
    bool loaded = true;
    testing::internal::CaptureStderr();
    const std::string log = glintTest::capturedStdout([&] { loaded = player.loadMovie(path); });
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(loaded);
    EXPECT_EQ(log.rfind("OF_WARNING: ofVideoPlayer - can't load movie " + path + ": ", 0), 0u) << log;
    // One line break means one line: a second warning for the same file would fail here.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_EQ(errors, "");
    EXPECT_EQ(player.getPixels(), nullptr);
    // A refused load must leave the player usable, so these calls are made to show they do no
    // harm.
    player.update();
    player.setFrame(5);
    EXPECT_EQ(player.getTotalNumFrames(), 0);
}

// "missing.mp4" creates nothing on purpose. The pipe matters because opening one for reading
// normally waits for a writer, so the loader must not hang on it. "huge.y4m" claims 20000 by 20000
// pixels over a 16 by 16 frame.
const BadInput badInputs[] = {
    {"missing.mp4", [](const std::string&, const std::string&) {}},
    {"empty.mp4", [](const std::string& p, const std::string&) { glintTest::writeBytes(p, ""); }},
    {"random.mp4",
     [](const std::string& p, const std::string&) {
         std::string bytes;
         // Seeded with a constant, so the file has the same bytes in each run.
         unsigned state = 12345;
         for (int i = 0; i < 20000; ++i) {
             state = state * 1103515245u + 12345u;
             // Takes bits from 16 up, since the low bits of such a generator repeat after a short
             // cycle.
             bytes += static_cast<char>(state >> 16);
         }
         glintTest::writeBytes(p, bytes);
     }},
    {"text.mp4",
     [](const std::string& p, const std::string&) { glintTest::writeBytes(p, "this is not a movie\nat all\n"); }},
    {"cut-index-last.mp4",
     [](const std::string& p, const std::string& d) {
         ASSERT_TRUE(writeIndexMovie(d + "/front.mp4", 30, 30.0f));
         // Copying moves the index behind the frames, so cutting the copy in half loses it, unlike
         // the cut movie above that still opens.
         ASSERT_TRUE(glintTest::remux(d + "/front.mp4", d + "/back.mp4"));
         ASSERT_TRUE(glintTest::writeCut(d + "/back.mp4", p, 0.5));
     }},
    {"folder.mp4", [](const std::string& p, const std::string&) { std::filesystem::create_directory(p); }},
    {"fifo.mp4", [](const std::string& p, const std::string&) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }},
    {"huge.y4m", [](const std::string& p, const std::string&) { glintTest::writeY4m(p, "W20000 H20000 F30:1", 16, 16, 1); }},
    {"sound-only.mp4", [](const std::string& p, const std::string&) { glintTest::writeWav(p); }},
    {"no-frames.y4m", [](const std::string& p, const std::string&) { glintTest::writeY4m(p, "W64 H48 F30:1", 64, 48, 0); }},
};

INSTANTIATE_TEST_SUITE_P(Files, BadInputTest, ::testing::ValuesIn(badInputs), [](const auto& info) {
    std::string name = info.param.name;
    std::string id;
    // Test names may hold only letters, digits and underscores, so "no-frames.y4m" becomes
    // "no_frames_y4m". The cast is needed because isalnum is undefined for negative values.
    for (char c : name) id += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return id;
});

// The recorder's refusals: an error line naming the trouble, false, no file left open.
TEST_F(MovieTest, RecorderRefusesWhatItCannotWrite) {
    // One recorder goes through all the refusals and then records a movie, so a failed open() must
    // not leave anything behind in it.
    ofVideoRecorder recorder;
    struct Case {
        std::string path;
        int w, h;
        float fps;
        const char* says;
    };
    // A folder takes the place of the movie file, so the name ends correctly but can't be written
    // as a file.
    std::filesystem::create_directory(file("taken.mp4"));
    const Case cases[] = {
        {file("movie.txt"), 64, 48, 30.0f, "the name must end in"},
        {file("no-such-folder/movie.mp4"), 64, 48, 30.0f, "can't create"},
        {file("taken.mp4"), 64, 48, 30.0f, "not a regular file"},
        {file("zero.mp4"), 0, 48, 30.0f, "unusable size"},
        {file("huge.mp4"), 20000, 48, 30.0f, "unusable size"},
        {file("still.mp4"), 64, 48, 0.0f, "unusable frame rate"},
    };
    for (const Case& c : cases) {
        bool opened = true;
        const std::string log = glintTest::capturedStdout([&] { opened = recorder.open(c.path, c.w, c.h, c.fps); });
        EXPECT_FALSE(opened) << c.path;
        EXPECT_FALSE(recorder.isOpen());
        EXPECT_NE(log.find("OF_ERROR: ofVideoRecorder - "), std::string::npos) << log;
        EXPECT_NE(log.find(c.says), std::string::npos) << log;
    }
    std::string log = glintTest::capturedStdout([&] {
        // The cast gives the null a pointer type, so that the overload for raw pixels is called
        // and not the one for images.
        EXPECT_FALSE(recorder.addFrame(static_cast<const unsigned char*>(nullptr)));
        EXPECT_FALSE(recorder.close());
    });
    EXPECT_NE(log.find("no movie is open"), std::string::npos) << log;

    ASSERT_TRUE(recorder.open(file("sized.mp4"), 64, 48, 30.0f));
    ofImage wrong;
    wrong.setUseTexture(false);
    // Half the movie's width. The frame is refused and the count stays at 0, but the movie remains
    // open for the right one below.
    wrong.allocate(32, 48, IMAGE_TYPE_COLOR);
    log = glintTest::capturedStdout([&] { EXPECT_FALSE(recorder.addFrame(wrong)); });
    EXPECT_NE(log.find("the image is 32 x 48"), std::string::npos) << log;
    EXPECT_EQ(recorder.getFrameCount(), 0);
    ofImage grey;
    grey.setUseTexture(false);
    const std::vector<unsigned char> rgb = glintTest::indexFramePixels(5, 64, 48);
    std::vector<unsigned char> levels(64 * 48);
    // Takes the first of each pixel's three channels as the grey level, giving the recorder a
    // picture it has to expand to colour itself.
    for (size_t i = 0; i < levels.size(); ++i) levels[i] = rgb[i * 3];
    grey.setFromPixels(levels.data(), 64, 48, IMAGE_TYPE_GRAYSCALE);
    EXPECT_TRUE(recorder.addFrame(grey));
    EXPECT_EQ(recorder.getFrameCount(), 1);
    EXPECT_TRUE(recorder.close());
    ofVideoPlayer player;
    player.setUseTexture(false);
    ASSERT_TRUE(player.loadMovie(file("sized.mp4")));
    // The picture for index 5 is the movie's first frame, so the 5 comes from the pixels and not
    // from the position.
    EXPECT_EQ(shownIndex(player), 5);
}

// Odd sizes survive every format the player reads back; the animated WebP
// (which FFmpeg writes but does not read) is checked by its chunks.
TEST_F(MovieTest, OddSizesAndEveryRecorderFormatRoundTrip) {
    ASSERT_TRUE(writeIndexMovie(file("odd.webp"), 6, 10.0f, 65, 47));
    std::ifstream webp(file("odd.webp"), std::ios::binary);
    // The extra parentheses keep this from being read as the declaration of a function.
    const std::string bytes((std::istreambuf_iterator<char>(webp)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    // Bytes 4 to 7 hold the RIFF size, so the format name starts at 8.
    EXPECT_EQ(bytes.substr(8, 4), "WEBP");
    EXPECT_NE(bytes.find("ANIM"), std::string::npos);
    size_t frames = 0;
    // Each animation frame has its own ANMF chunk; the search goes on four bytes further, behind
    // the tag just found.
    for (size_t at = bytes.find("ANMF"); at != std::string::npos; at = bytes.find("ANMF", at + 4)) ++frames;
    EXPECT_EQ(frames, 6u);
    // H.264 in 4:2:0 takes even sides only: the last column and row are repeated.
    for (const char* name : {"odd.mp4", "odd.webm", "odd.mkv", "odd.apng"}) {
        ASSERT_TRUE(writeIndexMovie(file(name), 6, 10.0f, 65, 47)) << name;
        ofVideoPlayer player;
        player.setUseTexture(false);
        ASSERT_TRUE(player.loadMovie(file(name))) << name;
        // Matches ".mp4" and ".mkv" but not ".webm", where the dot is followed by a w. The two
        // matches are the files expected with even sides, 66 by 48 in place of 65 by 47.
        const bool h264 = std::string(name).find(".m") != std::string::npos;
        EXPECT_EQ(player.getWidth(), h264 ? 66.0f : 65.0f) << name;
        EXPECT_EQ(player.getHeight(), h264 ? 48.0f : 47.0f) << name;
        for (int frame : {4, 1, 5}) {
            player.setFrame(frame);
            EXPECT_EQ(shownIndex(player), frame) << name;
        }
    }
}

// The pixel-format conversion: sizes, exact values, round trips, scaling.
TEST(PixelFormatTest, BufferSizes) {
    EXPECT_EQ(ofPixelFormatBytes(OF_PIXELS_GRAY, 5, 3), 15u);
    EXPECT_EQ(ofPixelFormatBytes(OF_PIXELS_RGB, 5, 3), 45u);
    EXPECT_EQ(ofPixelFormatBytes(OF_PIXELS_RGBA, 5, 3), 60u);
    EXPECT_EQ(ofPixelFormatBytes(OF_PIXELS_YUV420P, 4, 4), 24u);
    // Halved chroma sides round up: 5 becomes 3, so each of the two planes has 9 bytes beside the
    // 25 of luma.
    EXPECT_EQ(ofPixelFormatBytes(OF_PIXELS_YUV420P, 5, 5), 25u + 9u + 9u);
    EXPECT_EQ(ofPixelFormatBytes(OF_PIXELS_YUV422P, 4, 4), 32u);
    EXPECT_EQ(ofPixelFormatBytes(OF_PIXELS_YUV444P, 4, 4), 48u);
    EXPECT_EQ(ofPixelFormatBytes(OF_PIXELS_NV12, 4, 4), 24u);
    EXPECT_EQ(ofPixelFormatBytes(OF_PIXELS_YUYV422, 4, 4), 32u);
    // Zero stands for a size that can't be used: an unknown format, an empty side, or a side of
    // 16385.
    EXPECT_EQ(ofPixelFormatBytes(OF_PIXELS_UNKNOWN, 4, 4), 0u);
    EXPECT_EQ(ofPixelFormatBytes(OF_PIXELS_RGB, 0, 4), 0u);
    EXPECT_EQ(ofPixelFormatBytes(OF_PIXELS_RGB, 16385, 4), 0u);
    EXPECT_EQ(ofPixelFormatFromImageType(IMAGE_TYPE_COLOR_ALPHA), OF_PIXELS_RGBA);
    EXPECT_EQ(ofPixelFormatFromImageType(IMAGE_TYPE_UNDEFINED), OF_PIXELS_UNKNOWN);
}

TEST(PixelFormatTest, ExactLayoutsAndColourRoundTrips) {
    // Two pixels: orange and a dark blue.
    const unsigned char rgb[] = {250, 120, 10, 20, 40, 200};
    unsigned char rgba[8], bgr[6], back[6];
    ASSERT_TRUE(ofConvertPixels(rgb, 2, 1, OF_PIXELS_RGB, rgba, 2, 1, OF_PIXELS_RGBA));
    // Compared as ints, so a failure prints numbers and not characters. The alpha that RGB lacks
    // is filled with 255.
    EXPECT_EQ(std::vector<int>(rgba, rgba + 8), (std::vector<int>{250, 120, 10, 255, 20, 40, 200, 255}));
    ASSERT_TRUE(ofConvertPixels(rgb, 2, 1, OF_PIXELS_RGB, bgr, 2, 1, OF_PIXELS_BGR));
    EXPECT_EQ(std::vector<int>(bgr, bgr + 6), (std::vector<int>{10, 120, 250, 200, 40, 20}));
    ASSERT_TRUE(ofConvertPixels(rgba, 2, 1, OF_PIXELS_RGBA, back, 2, 1, OF_PIXELS_RGB));
    EXPECT_EQ(std::vector<int>(back, back + 6), std::vector<int>(rgb, rgb + 6));

    // White, black and mid grey to grey levels.
    const unsigned char greys[] = {255, 255, 255, 0, 0, 0, 128, 128, 128};
    unsigned char levels[3];
    ASSERT_TRUE(ofConvertPixels(greys, 3, 1, OF_PIXELS_RGB, levels, 3, 1, OF_PIXELS_GRAY));
    EXPECT_EQ(std::vector<int>(levels, levels + 3), (std::vector<int>{255, 0, 128}));

    // Through every YUV layout and back, a flat colour comes back within rounding.
    const int w = 8, h = 6;
    // One flat colour, because the layouts with halved chroma average neighbouring pixels and
    // would blur an edge by far more than rounding.
    std::vector<unsigned char> flat(w * h * 3);
    for (size_t i = 0; i < flat.size(); i += 3) {
        flat[i] = 200;
        flat[i + 1] = 60;
        flat[i + 2] = 30;
    }
    for (ofPixelFormat yuv : {OF_PIXELS_YUV420P, OF_PIXELS_YUV422P, OF_PIXELS_YUV444P, OF_PIXELS_NV12, OF_PIXELS_YUYV422}) {
        // The buffer has exactly the size ofPixelFormatBytes reports, so the size and the
        // conversion must agree on the layout.
        std::vector<unsigned char> coded(ofPixelFormatBytes(yuv, w, h)), decoded(w * h * 3);
        ASSERT_TRUE(ofConvertPixels(flat.data(), w, h, OF_PIXELS_RGB, coded.data(), w, h, yuv));
        ASSERT_TRUE(ofConvertPixels(coded.data(), w, h, yuv, decoded.data(), w, h, OF_PIXELS_RGB));
        for (size_t i = 0; i < decoded.size(); ++i) {
            ASSERT_NEAR(decoded[i], flat[i], 3) << "layout " << yuv << " byte " << i;
        }
    }
    // Limited range: black is Y 16, white Y 235, U and V 128.
    const unsigned char bw[] = {0, 0, 0, 0, 0, 0, 255, 255, 255, 255, 255, 255};
    unsigned char yuv444[12];
    ASSERT_TRUE(ofConvertPixels(bw, 4, 1, OF_PIXELS_RGB, yuv444, 4, 1, OF_PIXELS_YUV444P));
    // The planes follow one another, four bytes each: first Y for the four pixels, then U, then V.
    // Colours without hue leave U and V at their middle, 128.
    EXPECT_EQ(std::vector<int>(yuv444, yuv444 + 12), (std::vector<int>{16, 16, 235, 235, 128, 128, 128, 128, 128, 128, 128, 128}));
}

TEST(PixelFormatTest, ScalingAndRefusals) {
    std::vector<unsigned char> big(16 * 16 * 3);
    for (size_t i = 0; i < big.size(); i += 3) {
        big[i] = 10;
        big[i + 1] = 200;
        big[i + 2] = 90;
    }
    // Filled with 0 so that an alpha of 255 must have been written by the conversion. The target
    // is 4 by 2, so the sides shrink by different factors, and a flat colour has to survive that
    // unchanged.
    std::vector<unsigned char> small(4 * 2 * 4, 0);
    ASSERT_TRUE(ofConvertPixels(big.data(), 16, 16, OF_PIXELS_RGB, small.data(), 4, 2, OF_PIXELS_RGBA));
    for (size_t i = 0; i < small.size(); i += 4) {
        EXPECT_NEAR(small[i], 10, 1);
        EXPECT_NEAR(small[i + 1], 200, 1);
        EXPECT_NEAR(small[i + 2], 90, 1);
        EXPECT_EQ(small[i + 3], 255);
    }
    // The sevens are a marker: a refused conversion must not write to its output.
    unsigned char untouched[3] = {7, 7, 7};
    const std::string log = glintTest::capturedStdout([&] {
        EXPECT_FALSE(ofConvertPixels(big.data(), 16, 16, OF_PIXELS_UNKNOWN, untouched, 1, 1, OF_PIXELS_RGB));
        EXPECT_FALSE(ofConvertPixels(big.data(), 16, 16, OF_PIXELS_RGB, untouched, 0, 1, OF_PIXELS_RGB));
        EXPECT_FALSE(ofConvertPixels(nullptr, 16, 16, OF_PIXELS_RGB, untouched, 1, 1, OF_PIXELS_RGB));
    });
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 3) << log;
    EXPECT_EQ(untouched[0], 7);

    ofImage image;
    image.setUseTexture(false);
    image.setFromPixels(big.data(), 16, 16, IMAGE_TYPE_COLOR);
    // Converts the image in place, changing its type and its size in one call.
    ASSERT_TRUE(ofConvertImage(image, IMAGE_TYPE_GRAYSCALE, 8, 4));
    EXPECT_EQ(image.width, 8);
    EXPECT_EQ(image.height, 4);
    EXPECT_EQ(image.imageType, IMAGE_TYPE_GRAYSCALE);
    // BT.601 luma of (10, 200, 90): 0.299*10 + 0.587*200 + 0.114*90 = 130.7
    EXPECT_NEAR(image.getPixels()[0], 131, 2);
    ofImage empty;
    empty.setUseTexture(false);
    // The image was never given pixels, so there is nothing to convert. Capturing here just keeps
    // any message out of the test output.
    glintTest::capturedStdout([&] { EXPECT_FALSE(ofConvertImage(empty, IMAGE_TYPE_COLOR, 4, 4)); });
}

}  // namespace
