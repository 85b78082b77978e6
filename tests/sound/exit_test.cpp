// A program that calls exit from inside the sound stream's hook (or a
// listener of its event), on the sound module's own thread: the audio
// system closes at exit without waiting for that thread, and the program
// ends with the status it asked for.
#include "frame/ofBaseApp.h"
#include "frame/ofEvents.h"
#include "sound/ofSoundStream.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

struct ExitCase {
    const char* name;
    const char* driver;  // OpenAL Soft's output: "null" is a silent device, "alsa" finds no card here
    bool fromListener;   // exit from the audioRequested event instead of the hook
    int status;
};

class ExitingApp : public ofBaseApp {
public:
    int status = 0;
    void audioRequested(float*, int, int) override { std::exit(status); }
};

struct ExitingListener {
    int status = 0;
    void onRequested(const void*, ofAudioEventArgs&) { std::exit(status); }
};

// Sets the stream up to exit from its first request, then waits for it.
void runUntilTheHookExits(const ExitCase& c) {
    const std::string conf = testing::TempDir() + "glint-exit-empty-alsa.conf";
    std::FILE* file = std::fopen(conf.c_str(), "w");
    if (file) std::fclose(file);
    setenv("ALSOFT_DRIVERS", c.driver, 1);
    setenv("ALSA_CONFIG_PATH", conf.c_str(), 1);
    static ExitingApp app;
    static ExitingListener listener;
    if (c.fromListener) {
        listener.status = c.status;
        ofAddListener(ofEvents.audioRequested, &listener, &ExitingListener::onRequested);
        ofSoundStreamSetup(2, 0, nullptr);
    } else {
        app.status = c.status;
        ofSoundStreamSetup(2, 0, &app);
    }
    std::this_thread::sleep_for(std::chrono::seconds(120));
}

class ExitTest : public testing::TestWithParam<ExitCase> {};

TEST_P(ExitTest, EndsWithTheStatusAskedFor) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const ExitCase c = GetParam();
    EXPECT_EXIT(runUntilTheHookExits(c), testing::ExitedWithCode(c.status), "");
}

INSTANTIATE_TEST_SUITE_P(Hooks, ExitTest,
                         testing::Values(ExitCase{"HookWithoutCard", "alsa", false, 0},
                                         ExitCase{"ListenerWithoutCard", "alsa", true, 3},
                                         ExitCase{"HookOnSilentDevice", "null", false, 5}),
                         [](const testing::TestParamInfo<ExitCase>& info) { return std::string(info.param.name); });

}  // namespace
