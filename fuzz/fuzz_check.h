// Shared by the fuzz targets: a check that stops the run with a message, so
// a broken property is a finding just like a crash, and the scratch file the
// file-reading targets hand their input to.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#define FUZZ_CHECK(condition, ...)                                              \
    do {                                                                        \
        if (!(condition)) {                                                     \
            std::fprintf(stderr, "fuzz check failed: %s: ", #condition);        \
            std::fprintf(stderr, __VA_ARGS__);                                  \
            std::fprintf(stderr, "\n");                                         \
            std::abort();                                                       \
        }                                                                       \
    } while (0)

// Writes bytes to this process's scratch file for the target, named with the
// extension the loaders go by; returns its path, or "" when it can't be written.
inline std::string fuzzWriteScratchFile(const char* target, const char* extension, const std::uint8_t* data,
                                        std::size_t size) {
    const char* dir = std::getenv("TMPDIR");
    const std::string path = std::string(dir && *dir ? dir : "/tmp") + "/glint-fuzz-" + target + "-" +
                             std::to_string(getpid()) + "." + extension;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return "";
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    return path;
}
