// Fuzzes ofToInt: whenever sscanf's "%ld" reads a number that fits an int,
// ofToInt gives that number; out of range it saturates; without a number it
// gives 0.
#include "utils/ofUtils.h"

#include "fuzz_check.h"

#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const int value = ofToInt(text);

    // strtol saturates at the long range and tells so through errno; sscanf
    // leaves out-of-range values undefined, so it is asked only in range.
    errno = 0;
    char* end = nullptr;
    const long wide = std::strtol(text.c_str(), &end, 10);
    const bool number = end != text.c_str();
    if (!number) {
        FUZZ_CHECK(value == 0, "no number, yet %d", value);
    } else if (errno == ERANGE || wide > INT_MAX || wide < INT_MIN) {
        FUZZ_CHECK(value == (wide > 0 ? INT_MAX : INT_MIN), "out of range, yet %d", value);
    } else {
        long scanned = 0;
        FUZZ_CHECK(std::sscanf(text.c_str(), "%ld", &scanned) == 1, "sscanf reads no number");
        FUZZ_CHECK(scanned == value, "sscanf reads %ld, ofToInt gives %d", scanned, value);
    }
    return 0;
}
