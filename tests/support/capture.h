// Standard output captured around a piece of code, for checking log lines.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace glintTest {

// Runs body with standard output captured and returns what it wrote.
template <typename Body>
std::string capturedStdout(Body body) {
    std::fflush(stdout);
    testing::internal::CaptureStdout();
    body();
    std::fflush(stdout);
    return testing::internal::GetCapturedStdout();
}

}  // namespace glintTest
