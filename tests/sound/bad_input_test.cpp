// Files that are not sound, or not whole, or not files at all: loadSound
// refuses each with one warning line naming it, says nothing on standard
// error, and the player stays unloaded and harmless.
#include "sound/ofSoundPlayer.h"
#include "sound_support.h"
#include "support/capture.h"
#include "support/sound_files.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace soundTest;

// WithParamInterface adds only the parameter. TestWithParam would bring in testing::Test a second
// time beside the one from LoopbackTest.
class BadSoundTest : public LoopbackTest, public testing::WithParamInterface<glintTest::BadSoundCase> {};

TEST_P(BadSoundTest, RefusedWithOneLineAndHarmlessAfter) {
    const glintTest::BadSoundCase& c = GetParam();
    // The process id keeps test processes running side by side apart. Cases within one process
    // share the name, so the directory is removed at the end.
    const std::string dir = testing::TempDir() + "glint-bad-sound-" + std::to_string(getpid());
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(c.make(dir)) << "fixture " << c.name;
    const std::string path = dir + "/" + c.file;
    for (bool stream : {false, true}) {
        ofSoundPlayer player;
        testing::internal::CaptureStderr();
        // Starts as true so that only an actual refusal by loadSound can make the check below
        // pass.
        bool loaded = true;
        const std::string out = glintTest::capturedStdout([&] { loaded = player.loadSound(path, stream); });
        EXPECT_FALSE(loaded) << (stream ? "streamed" : "memory");
        const std::string prefix = "OF_WARNING: ofSoundPlayer: can't load \"" + path + "\": ";
        EXPECT_EQ(out.rfind(prefix, 0), 0u) << out;
        // Together with the prefix check this means one complete line and nothing more.
        EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
        EXPECT_FALSE(player.isLoaded());
        // Every control is tried on the refused player; none may start it, move its position or
        // write to standard error, whose capture runs until after unloadSound.
        player.setLoop(true);
        player.setSpeed(2);
        player.play();
        player.setPosition(0.5f);
        player.setPositionMS(100);
        player.setPaused(true);
        player.setPaused(false);
        EXPECT_FALSE(player.getIsPlaying());
        EXPECT_EQ(player.getPosition(), 0.0f);
        EXPECT_EQ(player.getPositionMS(), 0);
        ofSoundUpdate();
        // play() was called above, so this shows that a refused player adds nothing audible to the
        // output.
        EXPECT_LT(render(4096).peak(0), 1e-6);
        player.stop();
        player.unloadSound();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << (stream ? "streamed" : "memory");
    }
    std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Files, BadSoundTest, testing::ValuesIn(glintTest::badSoundCases()),
                         [](const testing::TestParamInfo<glintTest::BadSoundCase>& info) { return info.param.name; });

}  // namespace
