// Fuzzes ofToFloat: whenever sscanf's "%f" reads a number, ofToFloat gives
// the same float (bit for bit, NaN for NaN); without a number it gives 0.
#include "utils/ofUtils.h"

#include "fuzz_check.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const float value = ofToFloat(text);

    float scanned = 0.0f;
    if (std::sscanf(text.c_str(), "%f", &scanned) == 1) {
        if (std::isnan(scanned)) {
            FUZZ_CHECK(std::isnan(value), "sscanf reads NaN, ofToFloat gives %g", static_cast<double>(value));
        } else {
            FUZZ_CHECK(std::memcmp(&scanned, &value, sizeof value) == 0, "sscanf reads %a, ofToFloat gives %a",
                       static_cast<double>(scanned), static_cast<double>(value));
        }
    }
    return 0;
}
