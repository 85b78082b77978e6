// A movie with sound played on a device that plays in real time (OpenAL
// Soft's null device standing in for a card): the sound leads the clock,
// and the picture never steps back while it plays.
#include "glint.h"
#include "sound_support.h"
#include "support/movie_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace soundTest;
using Clock = std::chrono::steady_clock;

TEST(MovieDeviceTest, FrameNeverStepsBackWhileTheSoundPlays) {
    setenv("ALSOFT_DRIVERS", "null", 1);
    const std::string dir = testing::TempDir() + "glint-movie-device-" + std::to_string(getpid());
    std::filesystem::create_directories(dir);
    const std::string path = dir + "/tone.mkv";
    ASSERT_TRUE(glintTest::writeIndexMovieWithSound(path, 150, 30.0f, sine(440, 5 * rate), 1, rate));

    testing::internal::CaptureStderr();
    ofVideoPlayer player;
    player.setUseTexture(false);
    ASSERT_TRUE(player.loadMovie(path));
    player.setLoopState(OF_LOOP_NONE);
    player.play();
    // Three seconds of a sketch updating every few milliseconds, as a
    // fast one does, so that each correction of the device's clock is seen.
    const Clock::time_point start = Clock::now();
    int before = 0, updates = 0;
    while (Clock::now() - start < std::chrono::seconds(3) && !player.getIsMovieDone()) {
        player.update();
        const int frame = player.getCurrentFrame();
        ASSERT_GE(frame, before) << "update " << updates;
        before = frame;
        ++updates;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_GT(before, 30);  // it did play
    player.closeMovie();
    ofSoundShutdown();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    std::filesystem::remove_all(dir);
}

}  // namespace
