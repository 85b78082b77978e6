// Shapes drawn before the window exists: they draw nothing and spoil
// nothing, so shapes drawn once the window is open with the sketch's own
// vertex array object bound still draw without a GL error.
#include "support/child_process.h"

#include <gtest/gtest.h>

namespace {

TEST(ShapesBeforeWindow, DrawNothingAndSpoilNoLaterShape) {
    glintTest::ChildProcess child({glintTest::testAppPath("shapes_before_window")});
    ASSERT_TRUE(child.start());
    const glintTest::ChildResult result = child.wait(60000);
    ASSERT_TRUE(result.exited);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(child.stdoutText(), "before the window: drawn nothing\nwindow error=0x0 pixel=255,0,0\n");
    EXPECT_EQ(child.stderrText(), "");
}

}  // namespace
