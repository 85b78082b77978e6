// Data paths, number/text conversion, splitting, the browser opener and the
// version text.
#include "glint.h"
#include "support/capture.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <locale>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Changes the working directory for the scope of a test.
class WorkingDirectory {
public:
    // saved_ is initialised before the body changes directory, so it holds the directory the test
    // started in.
    explicit WorkingDirectory(const fs::path& dir) : saved_(fs::current_path()) { fs::current_path(dir); }
    // Declare a WorkingDirectory after the TempFolder it enters. Locals are destroyed in reverse
    // order, so the process is back outside before the folder object goes away.
    ~WorkingDirectory() { fs::current_path(saved_); }

private:
    fs::path saved_;
};

class DataPathTest : public ::testing::Test {
protected:
    // The root and the on/off switch outlive a single test, so both are put back here; otherwise a
    // root such as "assets" would leak into whichever test runs next.
    void TearDown() override {
        ofEnableDataPath();
        ofSetDataPathRoot("data/");
    }
};

TEST_F(DataPathTest, RelativeNamesGetTheRootAndRootedOnesAreKept) {
    // A path is kept when it starts with the root, with a slash, or with a letter, a colon and a
    // slash or backslash; the others get the root put in front. "data" has four characters against
    // the root's five, so it can't match and becomes "data/data". The empty path yields the root
    // itself.
    const struct {
        const char* path;
        const char* expected;
    } cases[] = {
        {"readme.txt", "data/readme.txt"},
        {"circle.png", "data/circle.png"},
        {"data/readme.txt", "data/readme.txt"},      // already under the root
        {"Data/readme.txt", "data/Data/readme.txt"},  // the comparison is case-sensitive
        {"dat", "data/dat"},                         // shorter than the root
        {"data", "data/data"},
        {"a", "data/a"},
        {"/tmp/a.png", "/tmp/a.png"},
        {"D:\\images\\a.png", "D:\\images\\a.png"},  // drive letter
        {"c:/x.png", "c:/x.png"},
        {"c:x.png", "data/c:x.png"},  // a colon in a file name makes no drive path
        {"1:\\x.png", "data/1:\\x.png"},
        {"a:", "data/a:"},
        {"sub/dir/x.png", "data/sub/dir/x.png"},
        {"", "data/"},
    };
    for (const auto& c : cases) EXPECT_EQ(ofToDataPath(c.path), c.expected) << "path \"" << c.path << "\"";
}

TEST_F(DataPathTest, SwitchedOffReturnsEveryPathUnchanged) {
    ofDisableDataPath();
    for (const char* path : {"readme.txt", "a", "data/x", "/tmp/a.png", ""}) {
        EXPECT_EQ(ofToDataPath(path), path);
        // Asking for an absolute path makes no difference while the switch is off: "a" stays "a"
        // and gets neither root nor working directory.
        EXPECT_EQ(ofToDataPath(path, true), path);
    }
    // Switching back on must find the root still set; disabling suspends it and doesn't clear it.
    ofEnableDataPath();
    EXPECT_EQ(ofToDataPath("a"), "data/a");
}

TEST_F(DataPathTest, RootIsUsedVerbatim) {
    ofSetDataPathRoot("assets");
    // No separator is inserted between root and name, so a root meant as a folder must bring its
    // own slash.
    EXPECT_EQ(ofToDataPath("x.png"), "assetsx.png");
    // This path begins with the six characters "assets" and so counts as already under the root.
    // The test is a plain prefix comparison, with no regard for folder boundaries.
    EXPECT_EQ(ofToDataPath("assets/x.png"), "assets/x.png");
    ofSetDataPathRoot("../shared/");
    EXPECT_EQ(ofToDataPath("x.png"), "../shared/x.png");
}

TEST_F(DataPathTest, MakeAbsoluteJoinsTheWorkingDirectory) {
    glintTest::TempFolder dir;
    ASSERT_FALSE(dir.path().empty());
    WorkingDirectory inside(dir.path());
    // The expected text is built from dir.path(), so the comparison needs that spelling to be the
    // one the system reports for the working directory.
    const std::string cwd = dir.path();
    EXPECT_EQ(ofToDataPath("a.png", true), cwd + "/data/a.png");
    EXPECT_EQ(ofToDataPath("data/a.png", true), cwd + "/data/a.png");
    EXPECT_EQ(ofToDataPath("/tmp/a.png", true), "/tmp/a.png");
    // A drive-letter path names its own place and is left alone.
    EXPECT_EQ(ofToDataPath("D:\\a.png", true), "D:\\a.png");
    // With a rooted data folder the joined path is absolute already, and putting the working
    // directory in front would spoil it.
    ofSetDataPathRoot("/srv/data/");
    EXPECT_EQ(ofToDataPath("a.png", true), "/srv/data/a.png");
}

TEST_F(DataPathTest, MakeAbsoluteWithoutAWorkingDirectoryWarnsAndStaysRelative) {
    glintTest::TempFolder dir;
    ASSERT_FALSE(dir.path().empty());
    const fs::path gone = fs::path(dir.path()) / "gone";
    fs::create_directory(gone);
    // The process has to enter the folder before it is removed. It then stands in a directory that
    // no longer has a name, which makes the lookup of the working directory fail.
    WorkingDirectory inside(gone);
    fs::remove(gone);

    std::string result;
    const std::string output = glintTest::capturedStdout([&] { result = ofToDataPath("a.png", true); });
    EXPECT_EQ(result, "data/a.png");
    // rfind with position 0 can match only at the start, so this checks the beginning of the
    // output and leaves the system's reason after it free.
    EXPECT_EQ(output.rfind("OF_WARNING: ofToDataPath: cannot read the working directory", 0), 0u) << output;
}

TEST_F(DataPathTest, LongWorkingDirectoryIsNotCutShort) {
    glintTest::TempFolder dir;
    ASSERT_FALSE(dir.path().empty());
    fs::path deep = dir.path();
    // 200 characters stay below the 255 that common file systems allow for one name, so the length
    // has to come from nesting: eight levels with their slashes add 1608 characters.
    const std::string part(200, 'd');
    for (int n = 0; n < 8; ++n) deep /= part;  // well past 1024 characters
    fs::create_directories(deep);
    WorkingDirectory inside(deep);
    const std::string expected = deep.string() + "/data/a.png";
    // Guards the test itself: a shorter path could pass even if a fixed buffer cut off long ones.
    ASSERT_GT(expected.size(), 1600u);
    EXPECT_EQ(ofToDataPath("a.png", true), expected);
}

TEST(ToStringTest, Integers) {
    EXPECT_EQ(ofToString(-5), "-5");
    EXPECT_EQ(ofToString(0), "0");
    EXPECT_EQ(ofToString(1234567), "1234567");
    // Written as a subtraction because 2147483648 doesn't fit an int; the plain literal would have
    // a wider type and test another conversion.
    EXPECT_EQ(ofToString(-2147483647 - 1), "-2147483648");
}

TEST(ToStringTest, DoublesInFixedPointWithExactPrecision) {
    // Widened to double for the table, this float is about 29.9699993, which is why seven decimals
    // show a different text from the double 29.97.
    const float frameRate = 29.97f;  // a frame rate kept in single precision
    const struct {
        double value;
        int precision;
        const char* expected;
    } cases[] = {
        {29.97, 7, "29.9700000"},
        {frameRate, 7, "29.9699993"},
        {30.0, 7, "30.0000000"},
        {2.6, 0, "3"},
        {-1.25, 1, "-1.2"},  // exactly half way: rounds to even like printf
        {-0.004, 2, "-0.00"},
        {1e20, 1, "100000000000000000000.0"},
        {1e-9, 3, "0.000"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ofToString(c.value, c.precision), c.expected) << c.value << " at precision " << c.precision;
    }
}

TEST(ToStringTest, PrecisionBeyondWhatADoubleHasStopsAtItsLastDecimal) {
    // The smallest subnormal, 2^-1074, has 1074 decimals, the last one a 5.
    const double smallest = std::numeric_limits<double>::denorm_min();
    const std::string exact = ofToString(smallest, 1074);
    // One digit, the point and 1074 decimals make 1076 characters.
    ASSERT_EQ(exact.size(), 1076u);
    EXPECT_EQ(exact.substr(0, 6), "0.0000");
    EXPECT_EQ(exact.back(), '5');
    const struct {
        double value;
        int precision;
    } cases[] = {{smallest, 1075}, {smallest, 20000000}, {0.1, 20000000}, {-1e300, 2147483647}};
    // No double has more than 1074 decimals, so a larger precision must give the same text as
    // 1074. Without that stop, a precision of 20000000 would pad the result with millions of
    // zeros.
    for (const auto& c : cases) {
        EXPECT_EQ(ofToString(c.value, c.precision), ofToString(c.value, 1074)) << c.value << " at " << c.precision;
    }
}

// Decimal comma and digit grouping, as some locales have.
struct CommaPunct : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // The string holds one character of value 3, meaning groups of three digits: under this locale
    // a stream would print 1234567 as 1.234.567 and 1234.5 as 1.234,5.
    std::string do_grouping() const override { return "\3"; }
};

TEST(ToStringTest, GlobalLocaleDoesNotChangeTheText) {
    // The new locale takes ownership of the facet through its reference count, so nothing deletes
    // it here.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaPunct));
    const std::string real = ofToString(1234.5, 1);
    const std::string whole = ofToString(1234567);
    const std::string shortest = ofToString(1234.5);
    const std::string wide = ofToString(1234567UL);
    // The texts are collected first and compared after this line, so a failing check neither
    // prints in the odd locale nor leaves it set for later tests.
    std::locale::global(previous);
    EXPECT_EQ(real, "1234.5");
    EXPECT_EQ(whole, "1234567");
    EXPECT_EQ(shortest, "1234.5");
    EXPECT_EQ(wide, "1234567");
}

TEST(ToStringTest, EveryIntegerTypeGivesItsDecimalValue) {
    // The conversions stand in the table as finished strings, because a shared value column would
    // turn each argument into one type and hide which overload it picks. std::uint8_t{200} must
    // come out as a number although it is a character type.
    const struct {
        std::string text;
        const char* expected;
    } cases[] = {
        {ofToString(std::size_t{4000000000u}), "4000000000"},
        {ofToString(-3L), "-3"},
        {ofToString(7u), "7"},
        {ofToString(std::numeric_limits<long long>::min()), "-9223372036854775808"},
        {ofToString(std::numeric_limits<unsigned long long>::max()), "18446744073709551615"},
        {ofToString(-(std::int64_t{1} << 40)), "-1099511627776"},
        {ofToString(static_cast<short>(-12)), "-12"},
        {ofToString(std::uint16_t{65535}), "65535"},
        {ofToString(std::uint8_t{200}), "200"},
        {ofToString(true), "1"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.text, c.expected);
}

TEST(ToStringTest, FloatsAndDoublesWithoutPrecisionKeepTheirDecimals) {
    // The expected texts have the fewest digits that read back as the same value, so 0.1 + 0.2
    // needs seventeen. Six significant digits, the usual default, would turn 123456.789 into
    // 123457 and 1e6 into 1e+06.
    const struct {
        std::string text;
        const char* expected;
    } cases[] = {
        {ofToString(3.7), "3.7"},
        {ofToString(3.7f), "3.7"},
        {ofToString(29.97f), "29.97"},  // the float's own shortest text, not its widening
        {ofToString(-0.25f), "-0.25"},
        {ofToString(2.0), "2"},
        {ofToString(0.0), "0"},
        {ofToString(1e6), "1000000"},
        {ofToString(0.1 + 0.2), "0.30000000000000004"},
        {ofToString(123456.789), "123456.789"},
        {ofToString(0.00012), "0.00012"},
        {ofToString(1e-7), "1e-07"},
        {ofToString(2.5e20), "2.5e+20"},
        {ofToString(1.0L / 4), "0.25"},
        {ofToString(std::numeric_limits<double>::infinity()), "inf"},
        {ofToString(-std::numeric_limits<float>::infinity()), "-inf"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.text, c.expected);
}

TEST(ToStringTest, NoFormattingCarriesOverBetweenCalls) {
    // The order matters: a precision of 2 kept from this call would show up in one of the next
    // two.
    EXPECT_EQ(ofToString(1.0 / 3.0, 2), "0.33");
    EXPECT_EQ(ofToString(42), "42");
    EXPECT_EQ(ofToString(1.0 / 3.0, 5), "0.33333");
}

TEST(ToNumberTest, LeadingIntegers) {
    // Parsing skips leading blanks and stops at the first character that can't continue a decimal
    // integer: "3.9" ends at the point and "0x1F" after its zero. In "- 5" no digit follows the
    // sign, so the result is 0. Values out of range are clamped to the nearest int limit.
    const struct {
        const char* text;
        int expected;
    } cases[] = {
        {"42", 42},   {"  -7abc", -7}, {"+12", 12}, {"3.9", 3}, {"abc", 0}, {"", 0}, {"- 5", 0},
        {"0x1F", 0},  {"99999999999", 2147483647}, {"-99999999999", -2147483647 - 1},
    };
    for (const auto& c : cases) EXPECT_EQ(ofToInt(c.text), c.expected) << "\"" << c.text << "\"";
}

TEST(ToNumberTest, LeadingFloats) {
    // The comma in "1,5" ends the number, leaving 1; text with no leading number gives 0.
    const struct {
        const char* text;
        float expected;
    } cases[] = {
        {"2.5", 2.5f}, {" -1e3x", -1000.0f}, {".5", 0.5f}, {"7", 7.0f}, {"abc", 0.0f}, {"", 0.0f}, {"1,5", 1.0f},
    };
    for (const auto& c : cases) EXPECT_EQ(ofToFloat(c.text), c.expected) << "\"" << c.text << "\"";
}

TEST(SplitTest, TokensBetweenAnyDelimiters) {
    using Tokens = std::vector<std::string>;
    // Each character of the delimiter string separates by itself, and empty pieces are dropped, so
    // ",a,,b," gives two tokens. Without delimiters the text is one token, unless it is empty and
    // gives none.
    const struct {
        const char* text;
        const char* delimiters;
        Tokens expected;
    } cases[] = {
        {",a,,b,", ",", {"a", "b"}},
        {"", ",", {}},
        {",,,", ",", {}},
        {"whole text", "", {"whole text"}},
        {"", "", {}},
        {"a b;c", " ;", {"a", "b", "c"}},
        {"one", ",", {"one"}},
        {"x;;y z", "; ", {"x", "y", "z"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ofSplitString(c.text, c.delimiters), c.expected)
            << "\"" << c.text << "\" on \"" << c.delimiters << "\"";
    }
}

TEST(VersionTest, Text) { EXPECT_EQ(ofGetVersionInfo(), "of version: 6\n"); }

// Puts a fake opener first on PATH that records its arguments, one per line
// after their count, into a file beside it.
class BrowserTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(dir_.path().empty());
        record_ = fs::path(dir_.path()) / "opened";
        const fs::path opener = fs::path(dir_.path()) / "xdg-open";
        std::ofstream script(opener);
        // The script writes to a ".part" file and renames it at the end, so recorded() can't find
        // the file while it is half written.
        script << "#!/bin/sh\n"
               << "printf '%s\\n' \"$#\" \"$@\" > '" << record_.string() << ".part'\n"
               << "mv '" << record_.string() << ".part' '" << record_.string() << "'\n";
        // Closing flushes the text and releases the file; Linux refuses to execute a file that is
        // still open for writing.
        script.close();
        fs::permissions(opener, fs::perms::owner_all);
        const char* path = std::getenv("PATH");
        // Copied into a string because the pointer from getenv may become invalid once setenv
        // replaces the variable.
        savedPath_ = path ? path : "";
        setenv("PATH", (dir_.path() + ":" + savedPath_).c_str(), 1);
    }
    void TearDown() override { setenv("PATH", savedPath_.c_str(), 1); }

    // What the opener recorded, waiting for it to be written; empty if it
    // never ran.
    std::string recorded(int waitMillis) {
        // Polls every 20 ms and returns as soon as the file is there, so a long limit costs time
        // only when the opener doesn't run. A limit of 300 means sixteen looks, at 0, 20 and so on
        // up to 300.
        for (int waited = 0; waited <= waitMillis; waited += 20) {
            if (fs::exists(record_)) {
                std::ifstream in(record_);
                std::stringstream text;
                text << in.rdbuf();
                return text.str();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return "";
    }

    glintTest::TempFolder dir_;
    fs::path record_;
    std::string savedPath_;
};

TEST_F(BrowserTest, RefusesAnythingNotStartingWithHttp) {
    // The prefix is compared literally, so upper case, https and a single slash are refused alike.
    for (const char* url : {"https://example.com", "HTTP://example.com", "http:/", "ftp://x", "", "file:///etc"}) {
        EXPECT_EQ(glintTest::capturedStdout([&] { ofLaunchBrowser(url); }), "OF_WARNING: ofLaunchBrowser: url must begin http://\n")
            << url;
    }
    // Give a wrongly started opener time to show itself.
    EXPECT_EQ(recorded(300), "");
}

TEST_F(BrowserTest, HandsTheUrlToTheOpenerAsOneArgument) {
    // Every shell-special character stays inside the one argument; run in
    // the temporary folder so that a command that did run would leave a file.
    WorkingDirectory inside(dir_.path());
    const std::string url = "http://example.invalid/a b;touch ran1;$(touch ran2)`touch ran3`|touch ran4&'\"";
    EXPECT_EQ(glintTest::capturedStdout([&] { ofLaunchBrowser(url); }), "");
    // The count of 1 shows that the blank didn't split the URL. Waiting for this record also means
    // the opener has run before the check for stray files below.
    EXPECT_EQ(recorded(10000), "1\n" + url + "\n");
    for (const char* name : {"ran1", "ran2", "ran3", "ran4"}) EXPECT_FALSE(fs::exists(fs::path(dir_.path()) / name)) << name;
}

}  // namespace
