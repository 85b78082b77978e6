// Fuzzes ofToDataPath. The first byte chooses the switches (bit 0
// makeAbsolute, bit 1 data path off, bit 2 a root of our own); with a root of
// our own the rest is root, NUL, path, otherwise all of it is the path.
#include "utils/ofUtils.h"

#include "fuzz_check.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

bool startsWith(const std::string& text, const std::string& prefix) { return text.compare(0, prefix.size(), prefix) == 0; }

bool endsWith(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// "D:\x" or "D:/x": a drive letter, a colon and a separator.
bool drivePath(const std::string& text) {
    if (text.size() < 3 || text[1] != ':' || (text[2] != '\\' && text[2] != '/')) return false;
    const char letter = static_cast<char>(text[0] | 0x20);  // lower case
    return letter >= 'a' && letter <= 'z';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const bool makeAbsolute = data[0] & 1;
    const bool disabled = data[0] & 2;
    std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
    std::string root = "data/";
    if (data[0] & 4) {
        const std::size_t nul = rest.find('\0');
        if (nul == std::string::npos) return 0;
        root = rest.substr(0, nul);
        rest = rest.substr(nul + 1);
    }
    const std::string& path = rest;

    if (disabled) ofDisableDataPath(); else ofEnableDataPath();
    ofSetDataPathRoot(root);
    const std::string result = ofToDataPath(path, makeAbsolute);
    ofEnableDataPath();
    ofSetDataPathRoot("data/");

    if (disabled) {
        FUZZ_CHECK(result == path, "the switch is off, yet the path changed");
        return 0;
    }
    const bool rooted = (!path.empty() && path[0] == '/') || drivePath(path);
    const std::string relative = rooted || startsWith(path, root) ? path : root + path;
    if (!makeAbsolute || (!relative.empty() && relative[0] == '/') || drivePath(relative)) {
        FUZZ_CHECK(result == relative, "resolved to something else than the root and the path");
    } else {
        FUZZ_CHECK(endsWith(result, "/" + relative), "the absolute path does not end in the relative one");
        FUZZ_CHECK(!result.empty() && result[0] == '/', "the absolute path does not start at /");
    }
    return 0;
}
