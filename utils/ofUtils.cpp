// Data-folder paths, number-to-text and text-to-number conversion, splitting,
// opening a web address and the version text. The only state is the data-path
// switch and root.
#include "utils/ofUtils.h"

#include "platform/ofPlatform.h"
#include "utils/ofLog.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iomanip>
#include <locale>
#include <sstream>
#include <system_error>
#include <utility>

namespace {

bool dataPathEnabled = true;  // off: ofToDataPath hands every path back unchanged

// The prefix put before bare names, "data/" until ofSetDataPathRoot. Built on
// first use so that code running during static initialisation sees it too.
std::string& dataPathRoot() {
    static std::string root = "data/";
    return root;
}

// Whether a path names its own location and so takes no root: it starts at
// the file system root, or it is a drive path ("D:\images\a.png"). A name
// such as "c:x.png" is an ordinary file name here, relative like any other.
bool isRooted(const std::string& path) {
    if (!path.empty() && path[0] == '/') return true;
    if (path.size() < 3 || path[1] != ':' || (path[2] != '\\' && path[2] != '/')) return false;
    const char letter = static_cast<char>(path[0] | 0x20);  // lower case
    return letter >= 'a' && letter <= 'z';
}

// A string stream that always writes "." as the decimal point and never
// groups digits, whatever locale the program has made global.
std::ostringstream classicStream() {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    return out;
}

// Decimal text of any integer; to_chars never looks at the locale.
template <typename Integer>
std::string decimalText(Integer value) {
    char text[24];
    const std::to_chars_result end = std::to_chars(text, text + sizeof text, value);
    return std::string(text, end.ptr);
}

// The shortest text that reads back as value, in fixed-point notation where
// that stays short and readable, in exponent notation for the tiny and huge.
template <typename Real>
std::string shortestText(Real value) {
    const Real magnitude = std::fabs(value);
    const bool fixed = value == 0 || (magnitude >= Real(1e-5) && magnitude < Real(1e16));
    char text[64];
    const std::to_chars_result end = std::to_chars(text, text + sizeof text, value,
                                                   fixed ? std::chars_format::fixed : std::chars_format::scientific);
    return std::string(text, end.ptr);
}

}  // namespace

void ofEnableDataPath() { dataPathEnabled = true; }

void ofDisableDataPath() { dataPathEnabled = false; }

void ofSetDataPathRoot(std::string root) { dataPathRoot() = std::move(root); }

std::string ofToDataPath(std::string path, bool makeAbsolute) {
    if (!dataPathEnabled) return path;

    const std::string& root = dataPathRoot();
    const bool hasRoot = path.compare(0, root.size(), root) == 0;
    if (!isRooted(path) && !hasRoot) path = root + path;

    // A drive-letter path already names its place; only relative paths are
    // joined to the working directory.
    if (makeAbsolute && !isRooted(path)) {
        std::error_code error;
        const std::filesystem::path cwd = std::filesystem::current_path(error);
        if (error) {
            // Without a readable working directory the relative path is the
            // most that can be said about where the file is.
            ofLog(OF_WARNING, "ofToDataPath: cannot read the working directory (%s), path stays relative: %s",
                  error.message().c_str(), path.c_str());
            return path;
        }
        path = cwd.string() + "/" + path;
    }
    return path;
}

std::string ofToString(int value) {
    std::ostringstream out = classicStream();
    out << value;
    return out.str();
}

std::string ofToString(unsigned value) { return decimalText(value); }

std::string ofToString(long value) { return decimalText(value); }

std::string ofToString(unsigned long value) { return decimalText(value); }

std::string ofToString(long long value) { return decimalText(value); }

std::string ofToString(unsigned long long value) { return decimalText(value); }

std::string ofToString(float value) { return shortestText(value); }

std::string ofToString(double value) { return shortestText(value); }

std::string ofToString(long double value) { return shortestText(static_cast<double>(value)); }

std::string ofToString(double value, int precision) {
    // No double has more than 1074 decimals (the smallest subnormal is
    // 2^-1074); the stream would format a larger precision on the stack and
    // overflow it.
    constexpr int doubleDecimals = 1074;
    std::ostringstream out = classicStream();
    out << std::fixed << std::setprecision(std::min(precision, doubleDecimals)) << value;
    return out.str();
}

int ofToInt(const std::string& text) {
    // The syntax that "%d" reads (blanks, a sign, decimal digits), but an
    // out-of-range number saturates instead of wrapping.
    const char* start = text.c_str();
    char* end = nullptr;
    const long value = std::strtol(start, &end, 10);
    if (end == start) return 0;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

float ofToFloat(const std::string& text) {
    // The syntax that "%f" reads; out of range gives infinity or zero.
    const char* start = text.c_str();
    char* end = nullptr;
    const float value = std::strtof(start, &end);
    return end == start ? 0.0f : value;
}

std::vector<std::string> ofSplitString(const std::string& text, const std::string& delimiters) {
    std::vector<std::string> tokens;
    std::string::size_type end = 0;
    for (;;) {
        const std::string::size_type start = text.find_first_not_of(delimiters, end);
        if (start == std::string::npos) break;
        end = text.find_first_of(delimiters, start);
        tokens.push_back(text.substr(start, end - start));
        if (end == std::string::npos) break;
    }
    return tokens;
}

void ofLaunchBrowser(std::string url) {
    if (url.compare(0, 7, "http://") != 0) {
        ofLog(OF_WARNING, "ofLaunchBrowser: url must begin http://");
        return;
    }
    // The opener gets the url as a single argument; whether it starts is not
    // reported to the caller.
    ofPlatformOpenUrl(url);
}

std::string ofGetVersionInfo() {
    std::ostringstream out = classicStream();
    out << "of version: " << 6 << "\n";
    return out.str();
}
