// Clock and calendar: milliseconds since the run started, the system's
// millisecond timer, and the local date and time.
#pragma once

#include <cstdint>

// Milliseconds of the system's monotonic timer.
std::uint32_t ofGetSystemTime();
// Restarts elapsed time from now.
void ofResetElapsedTimeCounter();
// Milliseconds since program start or the last reset (wraps at 2^32).
int ofGetElapsedTimeMillis();
// Microseconds since program start or the last reset, in 64 bits: no wrap
// for half a million years.
std::uint64_t ofGetElapsedTimeMicros();
// Seconds since program start or the last reset, counted in whole
// milliseconds.
float ofGetElapsedTimef();

int ofGetSeconds();
int ofGetMinutes();
int ofGetHours();
int ofGetYear();
int ofGetMonth();
int ofGetDay();
int ofGetWeekday();
