// What the example tests share: an example run with --snapshot in a
// temporary folder, its exit checked and its picture loaded.
#pragma once

#include "glint.h"
#include "support/child_process.h"

#include <gtest/gtest.h>

#include <string>

namespace glintTest {

// Runs build/examples/<name> --snapshot FILE, expects a clean exit 0 with
// nothing on standard output, and loads FILE into picture (no texture).
// Use under ASSERT_NO_FATAL_FAILURE.
inline void runExampleSnapshot(const std::string& name, ofImage& picture, int timeoutMs = 60000) {
    const std::string dir = makeTempDir();
    const std::string output = dir + "/" + name + ".png";
    ChildProcess example({std::string(GLINT_BINARY_DIR) + "/examples/" + name, "--snapshot", output}, dir);
    ASSERT_TRUE(example.start());
    const ChildResult result = example.wait(timeoutMs);
    ASSERT_TRUE(result.exited) << example.stderrText();
    EXPECT_EQ(result.status, 0) << example.stderrText();
    EXPECT_EQ(example.stdoutText(), "");
    picture.setUseTexture(false);
    const bool loaded = picture.loadImage(output);
    removeTree(dir);
    ASSERT_TRUE(loaded);
}

}  // namespace glintTest
