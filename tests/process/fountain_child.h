// Shared by the hardening process tests: a working directory with a data
// folder of our making, one running fountain watched through screenshots,
// its peak memory, and its standard error without the chatter of system
// libraries.
#pragma once

#include "support/child_process.h"
#include "support/x11_driver.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace hardeningTest {

using glintTest::ChildProcess;
using glintTest::ChildResult;
using glintTest::Screenshot;
using glintTest::XDriver;

inline const std::string& fountainPath() {
    static const std::string path = std::string(GLINT_BINARY_DIR) + "/fountain";
    return path;
}

inline const std::string& shippedSprite() {
    static const std::string path = std::string(GLINT_SOURCE_DIR) + "/bin/data/circle.png";
    return path;
}

// Generous: a sanitized build on a busy machine starts slowly.
constexpr int startTimeoutMs = 40000;
constexpr int repaintTimeoutMs = 20000;
constexpr int exitTimeoutMs = 20000;

// A temporary working directory with an empty data folder.
class WorkDir {
public:
    WorkDir() : root(glintTest::makeTempDir()), data(root + "/data") { std::filesystem::create_directories(data); }
    ~WorkDir() { glintTest::removeTree(root); }
    WorkDir(const WorkDir&) = delete;
    WorkDir& operator=(const WorkDir&) = delete;

    void write(const std::string& name, const std::string& bytes) const {
        std::ofstream(data + "/" + name, std::ios::binary) << bytes;
    }
    void copySprite() const { std::filesystem::copy_file(shippedSprite(), data + "/circle.png"); }

    std::string root;
    std::string data;
};

// Standard error less the diagnostics libtiff prints on its own ("TIFFxxx: ...")
// while FreeImage reads a TIFF; anything else there (a sanitizer report
// above all) is a failure.
inline std::string stderrWithoutLibraryChatter(const std::string& text) {
    std::istringstream in(text);
    std::string kept;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("TIFF", 0) == 0 && line.find(": ") != std::string::npos) continue;
        kept += line + "\n";
    }
    return kept;
}

// Peak resident memory of a running process in KiB (VmHWM), or -1.
inline long peakResidentKiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    }
    return -1;
}

// One running fountain, its window, and the means to drive and watch it.
class FountainChild {
public:
    explicit FountainChild(const std::string& workingDirectory,
                           std::vector<std::pair<std::string, std::string>> environment = {})
        : child({fountainPath()}, workingDirectory, std::move(environment)) {}

    // Starts the program, waits for its window and for two repaints.
    ::testing::AssertionResult start() {
        if (!x.ok()) return ::testing::AssertionFailure() << "no X display";
        // A window that moves or goes while it is read back is an X error,
        // which must not end the test: the failed read is simply empty.
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        if (!child.start()) return ::testing::AssertionFailure() << "could not start " << fountainPath();
        window = x.waitForWindow(child.pid(), startTimeoutMs);
        if (!window) {
            return ::testing::AssertionFailure() << "no window appeared; running " << child.running()
                                                 << "; stderr: " << child.stderrText();
        }
        if (!placeOnScreen()) return ::testing::AssertionFailure() << "the window could not be placed";
        return repainting();
    }

    // Without a window manager a window opens a pixel off screen, where it
    // can't be read back; this places it at the top-left corner as a manager would.
    bool placeOnScreen() {
        XMoveWindow(x.get(), window, 0, 0);
        x.sync();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(repaintTimeoutMs);
        int px = -1, py = -1, w = 0, h = 0;
        while (std::chrono::steady_clock::now() < deadline) {
            if (x.geometry(window, px, py, w, h) && px == 0 && py == 0) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    // Success once the window's contents have changed twice (two frames drawn).
    ::testing::AssertionResult repainting() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(repaintTimeoutMs);
        Screenshot previous = x.capture(window);
        int changes = 0;
        while (std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            Screenshot now = x.capture(window);
            // Leaving full screen puts the window back where it was before,
            // which may be off screen again.
            if (now.width == 0) placeOnScreen();
            if (now.width > 0 && now.rgb != previous.rgb) {
                if (++changes == 2) {
                    shot = std::move(now);
                    return ::testing::AssertionSuccess();
                }
                previous = std::move(now);
            }
            if (!child.running()) return ::testing::AssertionFailure() << "the program ended; stderr: " << child.stderrText();
        }
        return ::testing::AssertionFailure() << "the window stopped repainting (" << changes << " changes)";
    }

    // Presses Esc and waits for the end.
    ChildResult quit() {
        x.tapKey(window, "Escape");
        return child.wait(exitTimeoutMs);
    }

    ChildProcess child;
    XDriver x;
    Window window = 0;
    Screenshot shot;  // the latest screenshot taken by repainting()
};

}  // namespace hardeningTest
