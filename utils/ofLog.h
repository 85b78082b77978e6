// The log: levelled diagnostic lines on standard output, filtered by one
// process-wide threshold, and the two console-colour helpers.
#pragma once

#include <cstdint>
#include <string>

enum { OF_VERBOSE = 0, OF_NOTICE = 1, OF_WARNING = 2, OF_ERROR = 3, OF_FATAL_ERROR = 4 };

// Writes the level's prefix, the printf-style message and a newline, unless
// level is below the threshold. Failed writes are ignored.
void ofLog(int level, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Writes the level's prefix and the message verbatim (no format expansion),
// then a newline, unless level is below the threshold.
void ofLog(int level, const std::string& message);

// Sets the threshold: lines below it are dropped.
void ofSetLogLevel(int level);

// Returns the current threshold.
int ofGetLogLevel();

// Sets the console text colour from a console attribute word (bit 0 blue,
// bit 1 green, bit 2 red, bit 3 intensity; the next four bits the same for
// the background). Writes nothing unless standard output is a terminal.
void ofSetConsoleColor(std::uint16_t attribute);

// Puts the console back to grey on black (attribute 7).
void ofRestoreConsoleColor();
