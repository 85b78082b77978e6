// The video system: started by the first player or recorder, it routes
// FFmpeg's messages to the log at OF_VERBOSE (standard error stays clean)
// and closes whatever is still open when the program exits.
#include "video/ofVideoSystem.h"

#include "frame/ofShutdown.h"
#include "utils/ofLog.h"

extern "C" {
#include <libavutil/error.h>
#include <libavutil/log.h>
}

#include <cstdarg>
#include <cstdio>
#include <map>
#include <mutex>
#include <string>

namespace {

bool started = false;                                 // the log route is in place and exit must close
std::map<const void*, std::function<void()>> openThings;  // players and recorders still open, by owner
std::mutex messageMutex;                              // FFmpeg may log from its codec threads
std::string pendingLine;                              // a message FFmpeg has not ended with a newline yet
int printPrefix = 1;                                  // FFmpeg's own state for the "[codec @ 0x...]" prefix

// FFmpeg's log callback: whole lines, at FFmpeg's own threshold, go to our
// log at OF_VERBOSE; anything more talkative is dropped.
void routeMessage(void* avClass, int level, const char* format, va_list args) {
    if (level > av_log_get_level() || ofGetLogLevel() > OF_VERBOSE) return;
    char part[1024];
    std::lock_guard<std::mutex> lock(messageMutex);
    av_log_format_line2(avClass, level, format, args, part, sizeof part, &printPrefix);
    pendingLine += part;
    size_t end;
    while ((end = pendingLine.find('\n')) != std::string::npos) {
        if (end > 0) ofLog(OF_VERBOSE, "FFmpeg: " + pendingLine.substr(0, end));
        pendingLine.erase(0, end + 1);
    }
}

}  // namespace

void ofVideoSystemStart() {
    if (started) return;
    av_log_set_callback(routeMessage);
    started = true;
}

bool ofVideoSystemStarted() { return started; }

std::string ofVideoErrorText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {0};
    av_strerror(code, text, sizeof text);
    return text;
}

void ofVideoSystemAdd(const void* owner, std::function<void()> close) { openThings[owner] = std::move(close); }

void ofVideoSystemRemove(const void* owner) { openThings.erase(owner); }

// Closes every player and recorder still open (a recorder finishes its
// file), so that the objects the application deletes later find nothing
// left to free; only if the video system was started.
void ofVideoShutdown() {
    if (!started) return;
    while (!openThings.empty()) {
        auto close = std::move(openThings.begin()->second);
        openThings.erase(openThings.begin());
        close();
    }
    started = false;
}
