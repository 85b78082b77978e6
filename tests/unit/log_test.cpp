// The log's exact output: prefixes, threshold, the two message forms.
#include "glint.h"
#include "support/capture.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// Log calls are captured from standard output and compared byte for byte. A message is written
// when its level is at least the threshold, with a prefix for the named levels and a newline at
// the end. The threshold is global, so the fixture puts OF_WARNING back after each test, which the
// default-threshold test relies on.
class LogTest : public ::testing::Test {
protected:
    void TearDown() override { ofSetLogLevel(OF_WARNING); }
};

TEST_F(LogTest, DefaultThresholdDropsVerboseAndNotice) {
    EXPECT_EQ(ofGetLogLevel(), OF_WARNING);
    EXPECT_EQ(glintTest::capturedStdout([] {
                  ofLog(OF_VERBOSE, "v");
                  ofLog(OF_NOTICE, "n");
                  ofLog(-3, "negative");
              }),
              "");
}

TEST_F(LogTest, EachNamedLevelWritesItsPrefix) {
    ofSetLogLevel(OF_VERBOSE);
    // Level 7 passes the threshold but has no name, so its message appears without a prefix.
    const struct {
        int level;
        const char* expected;
    } cases[] = {
        {OF_VERBOSE, "OF_VERBOSE: x\n"}, {OF_NOTICE, "OF_NOTICE: x\n"},          {OF_WARNING, "OF_WARNING: x\n"},
        {OF_ERROR, "OF_ERROR: x\n"},     {OF_FATAL_ERROR, "OF_FATAL_ERROR: x\n"}, {7, "x\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(glintTest::capturedStdout([&] { ofLog(c.level, "x"); }), c.expected) << "level " << c.level;
    }
}

TEST_F(LogTest, ThresholdAboveFourSilencesNamedLevelsButNotHigherOnes) {
    ofSetLogLevel(5);
    EXPECT_EQ(glintTest::capturedStdout([] { ofLog(OF_FATAL_ERROR, "gone"); }), "");
    EXPECT_EQ(glintTest::capturedStdout([] { ofLog(9, "kept"); }), "kept\n");
    // A level equal to the threshold passes, even a negative one.
    ofSetLogLevel(-1);
    EXPECT_EQ(glintTest::capturedStdout([] { ofLog(-1, "all"); }), "all\n");
}

TEST_F(LogTest, FormatFormExpandsAndMessageFormWritesVerbatim) {
    EXPECT_EQ(glintTest::capturedStdout([] { ofLog(OF_WARNING, "%s=%d", "n", 5); }), "OF_WARNING: n=5\n");
    // A std::string is not treated as a format, so the percent sign needs no escaping.
    EXPECT_EQ(glintTest::capturedStdout([] { ofLog(OF_ERROR, std::string("100%s done")); }), "OF_ERROR: 100%s done\n");
    // A format that ends in a newline leaves an empty line after it.
    EXPECT_EQ(glintTest::capturedStdout([] { ofLog(OF_ERROR, "line\n"); }), "OF_ERROR: line\n\n");
}

TEST_F(LogTest, ConsoleColoursWriteNothingWhenOutputIsNotATerminal) {
    EXPECT_EQ(glintTest::capturedStdout([] {
                  // Captured output is no terminal; any colour sequence would show up in the text.
                  ofSetConsoleColor(0x0C);
                  ofRestoreConsoleColor();
              }),
              "");
}

}  // namespace
