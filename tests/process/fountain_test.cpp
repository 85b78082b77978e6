// The fountain program as a user meets it: the real binary in the virtual
// display, driven with real keys, mouse and window-manager messages, and
// watched through screenshots. Also the snapshot tool.
#include "glint.h"
#include "support/child_process.h"
#include "support/x11_driver.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <thread>

namespace {

using glintTest::ChildProcess;
using glintTest::ChildResult;
using glintTest::Rgb;
using glintTest::Screenshot;
using glintTest::XDriver;

const std::string sourceDir = GLINT_SOURCE_DIR;
const std::string fountainPath = std::string(GLINT_BINARY_DIR) + "/fountain";
const std::string snapshotPath = std::string(GLINT_BINARY_DIR) + "/fountain-snapshot";
constexpr int startTimeoutMs = 15000;
constexpr int changeTimeoutMs = 10000;

bool same(Rgb a, Rgb b, int tolerance = 0) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

bool black(Rgb p) { return p.r == 0 && p.g == 0 && p.b == 0; }

int countWhere(const Screenshot& s, int x0, int y0, int x1, int y1, const std::function<bool(Rgb)>& test) {
    int n = 0;
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) n += test(s.at(x, y)) ? 1 : 0;
    }
    return n;
}

// The status lines are drawn: at least one frame is on screen.
bool statusShown(const Screenshot& s) {
    return countWhere(s, 10, 12, 130, 20, [](Rgb p) { return same(p, {255, 0, 128}); }) > 40;
}

// A one-pixel white line on the boundary between rows boundary-1 and boundary.
bool whiteRowEdge(const Screenshot& s, int x, int boundary) {
    const Rgb white{255, 255, 255};
    return (same(s.at(x, boundary - 1), white) || same(s.at(x, boundary), white)) &&
           !same(s.at(x, boundary - 2), white) && !same(s.at(x, boundary + 1), white);
}

bool whiteColumnEdge(const Screenshot& s, int boundary, int y) {
    const Rgb white{255, 255, 255};
    return (same(s.at(boundary - 1, y), white) || same(s.at(boundary, y), white)) &&
           !same(s.at(boundary - 2, y), white) && !same(s.at(boundary + 1, y), white);
}

// Particles leave the spawn point within 20 degrees of straight up, and a
// sprite reaches at most 10 pixels from its centre.
bool insideFountainCone(int x, int y, float spawnX, float spawnY) {
    const float above = spawnY - static_cast<float>(y);
    return above >= -11.0f && std::fabs(static_cast<float>(x) - spawnX) <= std::max(above, 0.0f) * 0.364f + 11.0f;
}

// A PNG read back into the form of a screenshot (empty when unreadable).
Screenshot loadPicture(const std::string& path) {
    Screenshot shot;
    ofImage picture;
    picture.setUseTexture(false);
    if (!picture.loadImage(path) || picture.bitsPerPixel < 24) return shot;
    const int channels = picture.bitsPerPixel / 8;
    shot.width = picture.width;
    shot.height = picture.height;
    const unsigned char* pixels = picture.getPixels();
    for (size_t i = 0; i < static_cast<size_t>(shot.width) * shot.height; ++i) {
        shot.rgb.insert(shot.rgb.end(), pixels + i * channels, pixels + i * channels + 3);
    }
    return shot;
}

// Runs the snapshot tool in directory with arguments; its exit status, or -1.
int runSnapshot(const std::string& directory, std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), snapshotPath);
    ChildProcess tool(arguments, directory);
    if (!tool.start()) return -1;
    const ChildResult result = tool.wait(60000);
    return result.exited ? result.status : -1;
}

// A working directory for one run: data/circle.png as shipped and the readme given (or none).
class WorkDir {
public:
    explicit WorkDir(std::optional<std::string> readme) : root(glintTest::makeTempDir()) {
        std::filesystem::create_directories(root + "/data");
        std::filesystem::copy_file(sourceDir + "/bin/data/circle.png", root + "/data/circle.png");
        if (readme) std::ofstream(root + "/data/readme.txt", std::ios::binary) << *readme;
    }
    ~WorkDir() { glintTest::removeTree(root); }
    WorkDir(const WorkDir&) = delete;
    WorkDir& operator=(const WorkDir&) = delete;

    std::string root;
};

// One running fountain and the means to watch and drive it.
class Fountain {
public:
    explicit Fountain(const std::string& workingDirectory) : child({fountainPath}, workingDirectory) {}

    // Starts the program and waits for its first frame on screen.
    ::testing::AssertionResult start() {
        if (!x.ok()) return ::testing::AssertionFailure() << "no X display";
        if (!child.start()) return ::testing::AssertionFailure() << "could not start " << fountainPath;
        window = x.waitForWindow(child.pid(), startTimeoutMs);
        if (!window) return ::testing::AssertionFailure() << "no window; stderr: " << child.stderrText();
        // Without a window manager the window opens at (-1, -1), a pixel off
        // screen, where it can't be read back; place it as a manager would.
        XMoveWindow(x.get(), window, 0, 0);
        x.sync();
        if (!waitForPosition(0, 0)) return ::testing::AssertionFailure() << "the window could not be placed";
        if (!waitFor(statusShown)) return ::testing::AssertionFailure() << "the status text never appeared";
        return ::testing::AssertionSuccess();
    }

    bool waitForPosition(int wantedX, int wantedY) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(changeTimeoutMs);
        int px = 0, py = 0, w = 0, h = 0;
        while (std::chrono::steady_clock::now() < deadline) {
            if (x.geometry(window, px, py, w, h) && px == wantedX && py == wantedY) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    // Takes screenshots until one satisfies test; false (and the last one kept) after the time limit.
    bool waitFor(const std::function<bool(const Screenshot&)>& test, int timeoutMs = changeTimeoutMs) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        do {
            shot = x.capture(window);
            if (shot.width > 0 && test(shot)) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
        } while (std::chrono::steady_clock::now() < deadline);
        shot.savePpm(::testing::TempDir() + "/fountain-failure.ppm");
        return false;
    }

    ChildProcess child;
    XDriver x;
    Window window = 0;
    Screenshot shot;
};

struct PanelCase {
    const char* name;
    std::string readme;
    int top;     // window rows of the panel's edges
    int bottom;
};

void PrintTo(const PanelCase& c, std::ostream* out) { *out << c.name; }

class FountainPanel : public ::testing::TestWithParam<PanelCase> {};

TEST_P(FountainPanel, PanelAtTheWorkedExamplePixelsUntilAKeyIsPressed) {
    const PanelCase& c = GetParam();
    WorkDir dir(c.readme);
    Fountain app(dir.root);
    ASSERT_TRUE(app.start());
    // Columns outside the fountain's cone, so no particle can cover them.
    auto panelShown = [&](const Screenshot& s) {
        for (int x : {200, 300, 700, 830}) {
            if (!whiteRowEdge(s, x, c.top) || !whiteRowEdge(s, x, c.bottom)) return false;
        }
        return whiteColumnEdge(s, 178, (c.top + c.bottom) / 2) && whiteColumnEdge(s, 836, (c.top + c.bottom) / 2) &&
               black(s.at(175, c.top + 5)) && black(s.at(300, c.top - 3)) && black(s.at(300, c.bottom + 3));
    };
    EXPECT_TRUE(app.waitFor(panelShown));
    EXPECT_TRUE(black(app.shot.at(300, c.top + 3)));  // the fill over the black background

    app.x.tapKey(app.window, "space");
    EXPECT_TRUE(app.waitFor([&](const Screenshot& s) {
        return countWhere(s, 170, c.top - 4, 370, c.bottom + 4, [](Rgb p) { return !black(p); }) == 0 &&
               countWhere(s, 660, c.top - 4, 845, c.bottom + 4, [](Rgb p) { return !black(p); }) == 0;
    }));
}

INSTANTIATE_TEST_SUITE_P(Readmes, FountainPanel,
                         ::testing::Values(PanelCase{"ThreeLines", "one\ntwo\nthree\n", 338, 420},
                                           PanelCase{"ZeroBytes", "", 356, 402}),
                         [](const ::testing::TestParamInfo<PanelCase>& info) { return std::string(info.param.name); });

TEST(Fountain, PinkStatusAndParticlesRisingFromTheBottomCentre) {
    WorkDir dir(std::nullopt);
    Fountain app(dir.root);
    ASSERT_TRUE(app.start());
    // Some particles have risen well above the spawn point.
    ASSERT_TRUE(app.waitFor([](const Screenshot& s) {
        return countWhere(s, 400, 560, 624, 700, [](Rgb p) { return !black(p); }) > 50;
    }));
    const Screenshot& s = app.shot;
    int outside = 0;
    for (int y = 0; y < s.height; ++y) {
        for (int x = 0; x < s.width; ++x) {
            if (x < 200 && y < 40) continue;  // the status lines
            if (!black(s.at(x, y)) && !insideFountainCone(x, y, 512.0f, 758.0f)) ++outside;
        }
    }
    EXPECT_EQ(outside, 0);
    EXPECT_GT(countWhere(s, 490, 740, 534, 767, [](Rgb p) { return !black(p); }), 20);  // new ones at the spawn point
    EXPECT_GT(countWhere(s, 10, 12, 130, 20, [](Rgb p) { return same(p, {255, 0, 128}); }), 40);
    EXPECT_EQ(countWhere(s, 0, 0, 199, 39, [](Rgb p) { return !black(p) && !same(p, {255, 0, 128}); }), 0);
}

TEST(Fountain, HoldingAButtonMovesTheFountainWhereItStaysAfterRelease) {
    WorkDir dir(std::nullopt);
    Fountain app(dir.root);
    ASSERT_TRUE(app.start());
    app.x.moveTo(app.window, 200, 600);
    app.x.sync();
    app.x.buttonDown(3);
    EXPECT_TRUE(app.waitFor([](const Screenshot& s) {
        return countWhere(s, 185, 585, 215, 612, [](Rgb p) { return !black(p); }) > 20;
    }));
    app.x.buttonUp(3);
    app.x.moveTo(app.window, 900, 100);
    // The old spawn point empties while new particles keep coming from the press point.
    EXPECT_TRUE(app.waitFor([](const Screenshot& s) {
        return countWhere(s, 490, 740, 534, 767, [](Rgb p) { return !black(p); }) == 0 &&
               countWhere(s, 185, 585, 215, 612, [](Rgb p) { return !black(p); }) > 20;
    }));
    const Screenshot& s = app.shot;
    EXPECT_EQ(countWhere(s, 850, 60, 950, 140, [](Rgb p) { return !black(p); }), 0);
}

TEST(Fountain, FSwitchesToFullScreenAndBack) {
    WorkDir dir(std::string("a\n"));
    Fountain app(dir.root);
    ASSERT_TRUE(app.start());
    int x = 0, y = 0, w = 0, h = 0;
    ASSERT_TRUE(app.x.geometry(app.window, x, y, w, h));
    EXPECT_EQ(w, 1024);
    EXPECT_EQ(h, 768);
    app.x.tapKey(app.window, "f");
    EXPECT_TRUE(app.x.waitForSize(app.window, 1280, 1024, changeTimeoutMs));
    // The panel stays up, centred in the larger window: H = 48, panel y 478 to 536.
    EXPECT_TRUE(app.waitFor([](const Screenshot& s) { return whiteRowEdge(s, 330, 478); }));
    app.x.tapKey(app.window, "f");
    EXPECT_TRUE(app.x.waitForSize(app.window, 1024, 768, changeTimeoutMs));
    EXPECT_TRUE(app.waitFor([](const Screenshot& s) { return whiteRowEdge(s, 300, 350); }));
}

TEST(Fountain, EscapeEndsTheProgramCleanlyWithTheShippedData) {
    Fountain app(sourceDir + "/bin");
    ASSERT_TRUE(app.start());
    app.x.tapKey(app.window, "Escape");
    const ChildResult result = app.child.wait(changeTimeoutMs);
    EXPECT_TRUE(result.exited);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(app.child.stdoutText(), "");
}

TEST(Fountain, ClosingTheWindowEndsTheProgramCleanly) {
    WorkDir dir(std::string("one\ntwo\n"));
    Fountain app(dir.root);
    ASSERT_TRUE(app.start());
    app.x.closeWindow(app.window);
    const ChildResult result = app.child.wait(changeTimeoutMs);
    EXPECT_TRUE(result.exited);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(app.child.stdoutText(), "");
}

TEST(Fountain, MissingSpriteWarnsOnceAndStillRuns) {
    WorkDir dir(std::nullopt);
    std::filesystem::remove(dir.root + "/data/circle.png");
    Fountain app(dir.root);
    ASSERT_TRUE(app.start());
    // Square particles in the first colours at the spawn point.
    EXPECT_TRUE(app.waitFor([](const Screenshot& s) {
        return countWhere(s, 490, 700, 534, 767, [](Rgb p) { return !black(p); }) > 100;
    }));
    app.x.tapKey(app.window, "Escape");
    const ChildResult result = app.child.wait(changeTimeoutMs);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(app.child.stdoutText(), "OF_WARNING: ofImage - getTextureReference - texture is not allocated\n");
}

TEST(FountainSnapshot, WritesTheFrameAsAPngAndExitsZero) {
    WorkDir dir(std::string("one\ntwo\nthree\n"));
    const std::string output = dir.root + "/shot.png";
    ChildProcess tool({snapshotPath, "--frames", "5", "--seed", "7", "--output", output}, dir.root);
    ASSERT_TRUE(tool.start());
    const ChildResult result = tool.wait(60000);
    ASSERT_TRUE(result.exited) << tool.stderrText();
    EXPECT_EQ(result.status, 0) << tool.stderrText();
    EXPECT_EQ(tool.stdoutText(), "");

    const Screenshot asShot = loadPicture(output);
    ASSERT_EQ(asShot.width, 1024);
    ASSERT_EQ(asShot.height, 768);
    // The right way up: status at the top left, the panel where the worked example puts it,
    // the particles of five frames just above the spawn point.
    EXPECT_TRUE(statusShown(asShot));
    EXPECT_TRUE(whiteRowEdge(asShot, 300, 338));
    EXPECT_TRUE(whiteRowEdge(asShot, 300, 420));
    EXPECT_GT(countWhere(asShot, 470, 700, 554, 767, [](Rgb p) { return !black(p); }), 100);
    EXPECT_EQ(countWhere(asShot, 0, 450, 300, 767, [](Rgb p) { return !black(p); }), 0);
}

TEST(FountainSnapshot, TheSeedFixesTheParticles) {
    WorkDir dir(std::nullopt);
    const std::string a = dir.root + "/a.png", b = dir.root + "/b.png", c = dir.root + "/c.png";
    ASSERT_EQ(runSnapshot(dir.root, {"--frames", "10", "--seed", "7", "--output", a}), 0);
    ASSERT_EQ(runSnapshot(dir.root, {"--frames", "10", "--seed", "7", "--output", b}), 0);
    ASSERT_EQ(runSnapshot(dir.root, {"--frames", "10", "--seed", "8", "--output", c}), 0);
    const Screenshot first = loadPicture(a), again = loadPicture(b), other = loadPicture(c);
    ASSERT_EQ(first.width, 1024);
    // The tool's clock advances a thirtieth of a second a frame, so the status
    // lines are equal too: the pictures of one seed are equal throughout.
    EXPECT_TRUE(first.rgb == again.rgb);
    EXPECT_FALSE(first.rgb == other.rgb);
}

TEST(FountainSnapshot, DefaultOutputIsFountainPngInTheWorkingDirectory) {
    WorkDir dir(std::nullopt);
    ChildProcess tool({snapshotPath, "--frames", "2"}, dir.root);
    ASSERT_TRUE(tool.start());
    const ChildResult result = tool.wait(60000);
    EXPECT_EQ(result.status, 0) << tool.stderrText();
    EXPECT_TRUE(std::filesystem::is_regular_file(dir.root + "/fountain.png"));
}

TEST(FountainSnapshot, BadOptionsGiveTheUsageAndFail) {
    const std::vector<std::vector<std::string>> cases = {
        {"--frames", "0"}, {"--frames", "ten"}, {"--frames"}, {"--seed", "1x"},
        {"--output", "picture.jpg"}, {"--colour", "red"}, {"extra"},
    };
    for (const auto& arguments : cases) {
        WorkDir dir(std::nullopt);
        std::vector<std::string> argv = {snapshotPath};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        ChildProcess tool(argv, dir.root);
        ASSERT_TRUE(tool.start());
        const ChildResult result = tool.wait(10000);
        EXPECT_TRUE(result.exited);
        EXPECT_NE(result.status, 0) << arguments.front();
        EXPECT_NE(tool.stderrText().find("usage: fountain-snapshot"), std::string::npos) << arguments.front();
        EXPECT_FALSE(std::filesystem::exists(dir.root + "/fountain.png"));
    }
}

}  // namespace
