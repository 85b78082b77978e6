// Clock and calendar over the platform's millisecond timer and local time.
#include "frame/ofTime.h"

#include "platform/ofPlatform.h"

#include <ctime>

namespace {

std::uint32_t startMillis = ofPlatformMillis();  // elapsed time counts from here

std::tm localNow() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    localtime_r(&now, &parts);
    return parts;
}

}  // namespace

std::uint32_t ofGetSystemTime() { return ofPlatformMillis(); }

void ofResetElapsedTimeCounter() { startMillis = ofPlatformMillis(); }

int ofGetElapsedTimeMillis() { return static_cast<int>(ofPlatformMillis() - startMillis); }

float ofGetElapsedTimef() { return static_cast<float>(static_cast<int>(ofPlatformMillis() - startMillis) / 1000.0); }

int ofGetSeconds() { return localNow().tm_sec; }

int ofGetMinutes() { return localNow().tm_min; }

int ofGetHours() { return localNow().tm_hour; }

int ofGetYear() { return localNow().tm_year + 1900; }

int ofGetMonth() { return localNow().tm_mon + 1; }

int ofGetDay() { return localNow().tm_mday; }

int ofGetWeekday() { return localNow().tm_wday; }
