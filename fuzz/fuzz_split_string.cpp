// Fuzzes ofSplitString. The input is the delimiter set, a NUL byte, then the
// text (no NUL: the whole input is the text, with no delimiters). The tokens
// must be non-empty, free of delimiters, and together the text with every
// delimiter removed, in order.
#include "utils/ofUtils.h"

#include "fuzz_check.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t nul = input.find('\0');
    const std::string delimiters = nul == std::string::npos ? std::string() : input.substr(0, nul);
    const std::string text = nul == std::string::npos ? input : input.substr(nul + 1);

    const std::vector<std::string> tokens = ofSplitString(text, delimiters);

    std::string kept;
    for (char c : text) {
        if (delimiters.find(c) == std::string::npos) kept += c;
    }
    std::string joined;
    for (const std::string& token : tokens) {
        FUZZ_CHECK(!token.empty(), "empty token");
        FUZZ_CHECK(token.find_first_of(delimiters) == std::string::npos, "token holds a delimiter");
        joined += token;
    }
    FUZZ_CHECK(joined == kept, "tokens are not the text without its delimiters");
    if (delimiters.empty()) FUZZ_CHECK(tokens.size() == (text.empty() ? 0u : 1u), "no delimiters, yet %zu tokens", tokens.size());
    return 0;
}
