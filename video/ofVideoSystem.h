// The video system's process-wide part: FFmpeg's messages routed to the log,
// and the players and recorders that are open, closed by the exit path.
#pragma once

#include <functional>
#include <string>

// Starts the video system once: FFmpeg's messages go to the log at OF_VERBOSE
// from here on, and the exit path has something to close.
void ofVideoSystemStart();
// Whether the video system was started and not yet shut down.
bool ofVideoSystemStarted();
// FFmpeg's text for one of its error codes, for a warning line.
std::string ofVideoErrorText(int code);

// Registers something open that must be closed at exit (a player with a
// movie, a recorder with a file); closing it at exit calls close.
void ofVideoSystemAdd(const void* owner, std::function<void()> close);
// Removes what owner registered; closing it no longer needs the exit path.
void ofVideoSystemRemove(const void* owner);
