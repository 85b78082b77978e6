// A canvas and a shader made before the window exists: one line each saying
// why, nothing made, their use harmless and silent; made again once the
// window is open, they work.
#include "support/child_process.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(OffscreenBeforeWindow, SaysSoOnceEachAndWorksOnceTheWindowIsOpen) {
    glintTest::ChildProcess child({glintTest::testAppPath("offscreen_before_window")});
    ASSERT_TRUE(child.start());
    const glintTest::ChildResult result = child.wait(60000);
    ASSERT_TRUE(result.exited);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(child.stdoutText(),
              "OF_ERROR: ofFbo - there is no GL context yet: allocate framebuffers once the window is open. not "
              "allocating...\n"
              "early canvas=0\n"
              "OF_ERROR: ofShader - there is no GL context yet: set up shaders once the window is open. not "
              "compiling...\n"
              "early shader=0\n"
              "OF_WARNING: ofFbo - begin() on a framebuffer that is not allocated: drawing stays where it was\n"
              "OF_WARNING: ofShader - begin() on a shader that is not loaded: drawing goes on without it\n"
              "used anyway\n"
              "later canvas=1\n"
              "later shader=1\n");
    EXPECT_EQ(child.stderrText(), "");
}

}  // namespace
