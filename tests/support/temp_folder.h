// A private folder for one test's files, under the system's temporary
// directory, removed with everything in it when the object goes.
#pragma once

#include "support/child_process.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace glintTest {

class TempFolder {
public:
    TempFolder() : dir(makeTempDir()) {
        if (dir.empty()) {
            ADD_FAILURE() << "can't make a temporary folder";
            return;
        }
        // The path as the system resolves it (a working directory reads back so).
        std::error_code ignored;
        const std::filesystem::path real = std::filesystem::canonical(dir, ignored);
        if (!real.empty()) dir = real.string();
    }
    ~TempFolder() { removeTree(dir); }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder's path, without a trailing slash.
    const std::string& path() const { return dir; }
    // The path of a file in it.
    std::string file(const std::string& name) const { return dir + "/" + name; }

private:
    std::string dir;
};

}  // namespace glintTest
