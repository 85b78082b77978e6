// Sound files in a running program: a glint application loads each broken
// or hostile file (held in memory and streamed), starts the sound stream,
// and exits through the frame's exit path with everything playing. It never
// hangs or crashes, says one line per refused load besides the one about the
// missing sound card, nothing on standard error (in the sanitizer build no
// report and no leak either), and ends with status 0.
#include "support/child_process.h"
#include "support/sound_files.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

namespace {

using glintTest::BadSoundCase;
using glintTest::ChildProcess;

// The line about the missing card names what asked for sound first.
std::string noDevice(const std::string& who) { return "OF_WARNING: " + who + ": no sound device, sounds play silently\n"; }

struct ProbeRun {
    glintTest::ChildResult result;
    std::string out, err;
};

// Runs the probe on file in dir; environment picks the output.
ProbeRun probe(const std::string& dir, const std::string& file, std::vector<std::pair<std::string, std::string>> environment) {
    ChildProcess child({glintTest::testAppPath("sound_probe"), file}, dir, std::move(environment));
    ProbeRun run;
    if (!child.start()) return run;
    run.result = child.wait(60000);
    run.out = child.stdoutText();
    run.err = child.stderrText();
    return run;
}

// ALSA reads an empty configuration: no card, even on a machine with one.
std::vector<std::pair<std::string, std::string>> withoutSoundCard(const std::string& dir) {
    const std::string conf = dir + "/empty-alsa.conf";
    std::FILE* f = std::fopen(conf.c_str(), "w");
    if (f) std::fclose(f);
    return {{"ALSOFT_DRIVERS", "alsa"}, {"ALSA_CONFIG_PATH", conf}};
}

class HostileSound : public testing::TestWithParam<BadSoundCase> {};

TEST_P(HostileSound, ProgramRunsAndSaysOnlyWhatItShould) {
    const BadSoundCase& c = GetParam();
    const std::string dir = glintTest::makeTempDir();
    std::filesystem::create_directories(dir + "/data");
    ASSERT_TRUE(c.make(dir + "/data")) << c.name;
    const ProbeRun run = probe(dir, c.file, withoutSoundCard(dir));
    EXPECT_TRUE(run.result.exited) << "signal " << run.result.signal << ", timed out " << run.result.timedOut;
    EXPECT_EQ(run.result.status, 0);
    const std::string refused = "OF_WARNING: ofSoundPlayer: can't load \"data/" + std::string(c.file) + "\": ";
    ASSERT_EQ(run.out.rfind(refused, 0), 0u) << run.out;
    const std::size_t second = run.out.find('\n') + 1;
    EXPECT_EQ(run.out.compare(second, refused.size(), refused), 0) << run.out;
    EXPECT_EQ(run.out.substr(run.out.find('\n', second) + 1), noDevice("ofSoundStreamSetup") + "playing 0 0\n");
    EXPECT_EQ(run.err, "");
    glintTest::removeTree(dir);
}

INSTANTIATE_TEST_SUITE_P(Files, HostileSound, testing::ValuesIn(glintTest::badSoundCases()),
                         [](const testing::TestParamInfo<BadSoundCase>& info) { return info.param.name; });

// A good file plays on, with or without a card, until the exit closes it all.
TEST(SoundExit, ClosesWithSoundsPlayingAndTheStreamRunning) {
    const std::string dir = glintTest::makeTempDir();
    std::filesystem::create_directories(dir + "/data");
    const std::string tone = glintTest::soundFiles::tone(dir, SF_FORMAT_OGG | SF_FORMAT_VORBIS);
    ASSERT_FALSE(tone.empty());
    ASSERT_TRUE(glintTest::soundFiles::put(dir + "/data/tone.ogg", tone));
    const struct {
        const char* name;
        std::vector<std::pair<std::string, std::string>> environment;
        std::string out;
    } cases[] = {
        {"no card", withoutSoundCard(dir), noDevice("ofSoundPlayer") + "playing 1 1\n"},
        {"a silent device", {{"ALSOFT_DRIVERS", "null"}}, "playing 1 1\n"},
    };
    for (const auto& c : cases) {
        const ProbeRun run = probe(dir, "tone.ogg", c.environment);
        EXPECT_TRUE(run.result.exited) << c.name << ": signal " << run.result.signal;
        EXPECT_EQ(run.result.status, 0) << c.name;
        EXPECT_EQ(run.out, c.out) << c.name;
        EXPECT_EQ(run.err, "") << c.name;
    }
    glintTest::removeTree(dir);
}

}  // namespace
