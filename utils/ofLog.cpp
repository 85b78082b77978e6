// The log: prefix, message and newline as three writes to standard output,
// filtered by the process-wide threshold.
#include "utils/ofLog.h"

#include "platform/ofPlatform.h"

#include <cstdarg>
#include <cstdio>

namespace {

int logThreshold = OF_WARNING;  // lines below this level are dropped

const char* const levelPrefixes[] = {"OF_VERBOSE: ", "OF_NOTICE: ", "OF_WARNING: ", "OF_ERROR: ", "OF_FATAL_ERROR: "};

// Writes the prefix of a named level; other levels have none.
void writePrefix(int level) {
    if (level >= OF_VERBOSE && level <= OF_FATAL_ERROR) std::printf("%s", levelPrefixes[level]);
}

}  // namespace

void ofLog(int level, const char* format, ...) {
    if (level < logThreshold) return;
    writePrefix(level);
    va_list args;
    va_start(args, format);
    std::vprintf(format, args);
    va_end(args);
    std::putchar('\n');
}

void ofLog(int level, const std::string& message) {
    if (level < logThreshold) return;
    writePrefix(level);
    std::puts(message.c_str());
}

void ofSetLogLevel(int level) { logThreshold = level; }

int ofGetLogLevel() { return logThreshold; }

void ofSetConsoleColor(std::uint16_t attribute) { ofPlatformSetConsoleColor(attribute); }

void ofRestoreConsoleColor() { ofPlatformSetConsoleColor(7); }
