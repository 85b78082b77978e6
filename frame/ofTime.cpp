// Clock and calendar over the platform's monotonic timer and local time.
// Elapsed time is kept in 64-bit microseconds; the millisecond and second
// readings are cut from it.
#include "frame/ofTime.h"

#include "frame/ofAppGlutWindowState.h"
#include "platform/ofPlatform.h"

#include <ctime>

namespace {

std::uint64_t (*clockMicros)() = ofPlatformMicros;  // the clock elapsed time reads; tests put their own
std::uint64_t startMicros = ofPlatformMicros();     // elapsed time counts from here

std::tm localNow() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    localtime_r(&now, &parts);
    return parts;
}

}  // namespace

std::uint32_t ofGetSystemTime() { return ofPlatformMillis(); }

void ofResetElapsedTimeCounter() {
    const std::uint64_t now = clockMicros();
    const std::uint64_t dropped = now - startMicros;
    startMicros = now;
    // The frame loop's last readings move with the count, so pacing and the
    // frame time go on measuring true intervals across the reset.
    ofShiftFrameClock(dropped);
}

std::uint64_t ofGetElapsedTimeMicros() { return clockMicros() - startMicros; }

int ofGetElapsedTimeMillis() {
    // The low 32 bits of the whole milliseconds, read as an int.
    return static_cast<int>(static_cast<std::uint32_t>(ofGetElapsedTimeMicros() / 1000u));
}

float ofElapsedSecondsAt(std::uint64_t micros) {
    // Whole milliseconds from the 64-bit count, so the reading never turns
    // negative however long the program runs.
    return static_cast<float>(static_cast<double>(micros / 1000u) / 1000.0);
}

float ofGetElapsedTimef() { return ofElapsedSecondsAt(ofGetElapsedTimeMicros()); }

void ofSetClockSource(std::uint64_t (*micros)()) {
    clockMicros = micros != nullptr ? micros : ofPlatformMicros;
    startMicros = clockMicros();
}

int ofGetSeconds() { return localNow().tm_sec; }

int ofGetMinutes() { return localNow().tm_min; }

int ofGetHours() { return localNow().tm_hour; }

int ofGetYear() { return localNow().tm_year + 1900; }

int ofGetMonth() { return localNow().tm_mon + 1; }

int ofGetDay() { return localNow().tm_mday; }

int ofGetWeekday() { return localNow().tm_wday; }
