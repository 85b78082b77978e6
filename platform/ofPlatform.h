// The few operating-system services glint needs, behind one header; each OS
// has one source file for them, chosen by the build.
#pragma once

#include <cstdint>
#include <string>

// Milliseconds of a monotonic clock, wrapping at 2^32.
std::uint32_t ofPlatformMillis();

// Microseconds of the same monotonic clock, in 64 bits (no wrap in practice).
std::uint64_t ofPlatformMicros();

// Sleeps for at least ms milliseconds; 0 or less returns at once.
void ofPlatformSleepMillis(int ms);

// The frame pacing's sleep: ms milliseconds on average, waking early by the
// lateness seen so far; 0 or less returns at once.
void ofPlatformPacingSleepMillis(int ms);

// Keeps memory freed at the top of the heap for reuse instead of handing it
// back to the system at once. A GL driver allocates and frees megabytes in
// every frame; returned each time, they come back as a page fault per 4 kB.
void ofPlatformKeepFreedMemory();

// Milliseconds since the system started, as a seed source.
std::uint32_t ofPlatformTickCount();

// Whether the window system can be reached. When it can't, writes one line
// to standard error ("<program>: cannot open display ...") and returns false.
// When it can, the trial connection stays open for the rest of the run: a
// server that resets when its last client leaves would otherwise reset
// before GLUT connects and refuse it. It then watches the window.
bool ofPlatformCheckDisplay();

// Makes closing the current GLUT window end the process through exit(0),
// while the GL context still exists, so exit handlers see a live context.
// A window that GLUT destroys while the process is already exiting ends
// nothing: the status the program exits with stays its own.
void ofPlatformExitOnWindowClose();

// Makes a lost connection to the window system (the server went away) end
// the process with status 1 after one line on standard error
// ("<program>: lost the connection to display ..."). Called right after
// glutInit: the exit handlers registered later (the frame's) still run,
// GLUT's own clean-up of the dead connection does not.
void ofPlatformExitOnDisplayLoss();

// Makes the current window's destruction from outside (another client
// destroying it, where a close through the window manager ends with 0) end
// the process through exit(1) after one line on standard error
// ("<program>: lost the window on display ..."), at the next
// ofPlatformExitIfStopped. Watched on the display check's connection.
void ofPlatformExitOnWindowLoss();

// Makes SIGINT, SIGTERM and SIGHUP end the process through exit() with
// status 128 + the signal's number, at the next ofPlatformExitIfStopped: the
// handler only records the signal. A second one before the exit is done
// ends the process at once, as the signal does by default, so a sketch
// stuck in a hook can still be stopped. A signal ignored when the program
// started stays ignored.
void ofPlatformExitOnStopSignals();

// Ends the process through exit() when a stop signal came or the window was
// lost (see above); otherwise returns at once. The frame loop calls it once
// a pass.
void ofPlatformExitIfStopped();

// The program's own name (the last part of the path it was started by).
const char* ofPlatformProgramName();

// Sets the swap interval of the current GL context through whichever GLX
// swap-control extension the driver offers; returns false when none is.
bool ofPlatformSetSwapInterval(int interval);

// Whether a GL context is current on this thread.
bool ofPlatformHasGLContext();

// Whether the current GL context offers the named GL extension (false
// without a context).
bool ofPlatformHasGLExtension(const char* name);

// Writes the console colour for a console attribute word as an ANSI
// sequence, only when standard output is a terminal.
void ofPlatformSetConsoleColor(std::uint16_t attribute);

// Opens url with the desktop's opener, started directly (no shell), without
// waiting for it. Returns false when the opener could not be started.
bool ofPlatformOpenUrl(const std::string& url);
