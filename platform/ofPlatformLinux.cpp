// Linux implementation of the platform layer: POSIX clocks and sleeps, the
// display check and the watch on the window, the stop signals, GLX swap
// control through libepoxy, ANSI console colours and xdg-open.
// libepoxy's headers must come before any other GL header.
#include <epoxy/gl.h>
#include <epoxy/glx.h>
#include <GL/freeglut.h>
#include <X11/Xlib.h>

#include "platform/ofPlatform.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <sys/wait.h>
#include <unistd.h>

namespace {

bool processExiting = false;  // exit() has begun; set by the first exit handler to run
bool displayLost = false;     // the connection to the window system broke
Display* watchConnection = nullptr;  // the display check's connection, kept open; it watches the window
Window watchedWindow = 0;            // the window watched for destruction from outside; 0 while none
bool windowLost = false;             // the watched window was destroyed from outside
XErrorHandler previousErrorHandler = nullptr;  // Xlib's error handler before ours
volatile std::sig_atomic_t stopSignal = 0;     // the stop signal that came; 0 while none

std::uint32_t millisOf(clockid_t clock) {
    timespec ts{};
    clock_gettime(clock, &ts);
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(ts.tv_sec) * 1000u +
                                      static_cast<std::uint64_t>(ts.tv_nsec) / 1000000u);
}

std::int64_t nanosOf(clockid_t clock) {
    timespec ts{};
    clock_gettime(clock, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

timespec timespecOf(std::int64_t nanos) {
    return timespec{static_cast<time_t>(nanos / 1000000000), static_cast<long>(nanos % 1000000000)};
}

void markExiting() { processExiting = true; }

// GLUT's own exit handler destroys the window, which calls this again:
// ending with 0 there would replace the status the program asked for.
void exitOnClose() {
    if (!processExiting) std::exit(0);
}

// Xlib calls this when the connection breaks; it must not return.
int exitOnDisplayLoss(Display* display) {
    if (!displayLost) {
        displayLost = true;
        std::fprintf(stderr, "%s: lost the connection to display '%s'\n", program_invocation_short_name,
                     DisplayString(display));
        std::exit(1);
    }
    // Called again from an exit handler that still talks to the display.
    std::fflush(nullptr);
    _exit(1);
}

// Requests on the window after another client destroyed it (a swap, a
// position query) fail; the failure only confirms the loss, which the frame
// loop then acts on. Every other error goes to the handler before ours.
int noteWindowErrors(Display* display, XErrorEvent* error) {
    if (watchedWindow != 0 && error->resourceid == watchedWindow &&
        (error->error_code == BadWindow || error->error_code == BadDrawable)) {
        windowLost = true;
        return 0;
    }
    return previousErrorHandler != nullptr ? previousErrorHandler(display, error) : 0;
}

// Reads what the watching connection received without waiting: the
// window's destruction, or (through Xlib's I/O error handler) the loss of
// the display.
void readWindowEvents() {
    if (watchConnection == nullptr || watchedWindow == 0) return;
    while (XPending(watchConnection) > 0) {
        XEvent event;
        XNextEvent(watchConnection, &event);
        if (event.type == DestroyNotify && event.xdestroywindow.window == watchedWindow) windowLost = true;
    }
}

// Only records the signal: the frame loop ends the program between frames.
void onStopSignal(int signal) {
    if (stopSignal != 0) {
        // Asked again: the first may never be seen (a sketch stuck in a
        // hook), so this one does what the signal does by default.
        struct sigaction byDefault{};
        byDefault.sa_handler = SIG_DFL;
        sigemptyset(&byDefault.sa_mask);
        sigaction(signal, &byDefault, nullptr);
        raise(signal);
        return;
    }
    stopSignal = signal;
}

// Runs after the frame's exit handler and before GLUT's, whose clean-up
// would only talk to the dead display (and have Xlib complain about it).
void endIfDisplayLost() {
    if (!displayLost) return;
    std::fflush(nullptr);
    _exit(1);
}

}  // namespace

std::uint32_t ofPlatformMillis() { return millisOf(CLOCK_MONOTONIC); }

std::uint64_t ofPlatformMicros() { return static_cast<std::uint64_t>(nanosOf(CLOCK_MONOTONIC)) / 1000u; }

void ofPlatformSleepMillis(int ms) {
    if (ms <= 0) return;
    const timespec deadline = timespecOf(nanosOf(CLOCK_MONOTONIC) + static_cast<std::int64_t>(ms) * 1000000);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {}
}

void ofPlatformPacingSleepMillis(int ms) {
    if (ms <= 0) return;
    // A sleep wakes up late by the timer slack and the scheduler's latency,
    // a few tenths of a millisecond on a busy machine, and a loop paced by
    // sleeps runs that much slow every frame. So the wake-up is set early by
    // the lateness seen so far (a running average), which makes the sleeps
    // last the asked time on average; no sleep ends before half of it.
    static std::int64_t lateNanos = 0;
    const std::int64_t asked = static_cast<std::int64_t>(ms) * 1000000;
    const std::int64_t start = nanosOf(CLOCK_MONOTONIC);
    const std::int64_t early = std::min(std::max<std::int64_t>(lateNanos, 0), asked / 2);
    const timespec deadline = timespecOf(start + asked - early);
    // A signal may cut the sleep short; sleeping to the same deadline again
    // finishes it, unless the signal asks the program to stop.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
        if (stopSignal != 0) return;
    }
    const std::int64_t late = nanosOf(CLOCK_MONOTONIC) - (start + asked);
    lateNanos += (late - lateNanos + early) / 8;
}

void ofPlatformKeepFreedMemory() {
#ifdef __GLIBC__
    // glibc trims the heap once 128 kB lie free at its top and serves blocks
    // from 128 kB up with their own mappings, raising that bound only after
    // such a block is freed. Both bounds go to what glibc itself would raise
    // them to at most (32 MB), so a frame's driver memory is used again by
    // the next frame; a larger block still gets its own mapping.
    constexpr int keep = 32 * 1024 * 1024;
    mallopt(M_TRIM_THRESHOLD, keep);
    mallopt(M_MMAP_THRESHOLD, keep);
#endif
}

std::uint32_t ofPlatformTickCount() { return millisOf(CLOCK_BOOTTIME); }

bool ofPlatformCheckDisplay() {
    // A trial connection: GLUT's own failure ends the program from inside
    // glutInit with a message of its own, under GLUT's name for the program.
    // It stays open: were it the server's only client, closing it could
    // reset the server just as GLUT connects.
    if (watchConnection != nullptr) return true;
    watchConnection = XOpenDisplay(nullptr);
    if (watchConnection != nullptr) return true;
    const char* name = std::getenv("DISPLAY");
    if (name == nullptr || *name == '\0') {
        std::fprintf(stderr, "%s: cannot open display (DISPLAY is not set)\n", program_invocation_short_name);
    } else {
        std::fprintf(stderr, "%s: cannot open display '%s'\n", program_invocation_short_name, name);
    }
    return false;
}

void ofPlatformExitOnWindowClose() {
    // freeglut calls the close callback before it destroys the window and
    // its context; leaving through exit() there keeps the context alive for
    // the exit handlers. Main-loop continuation covers any other path.
    glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_CONTINUE_EXECUTION);
    glutCloseFunc(exitOnClose);
    // Registered after GLUT's exit handler (glutInit), so it runs before it.
    static const bool registered = std::atexit(markExiting) == 0;
    (void)registered;
}

void ofPlatformExitOnDisplayLoss() {
    XSetIOErrorHandler(exitOnDisplayLoss);
    static const bool registered = std::atexit(endIfDisplayLost) == 0;
    (void)registered;
}

void ofPlatformExitOnWindowLoss() {
    const Window window = glXGetCurrentDrawable();
    if (watchConnection == nullptr || window == 0) return;
    watchedWindow = window;
    windowLost = false;
    if (previousErrorHandler == nullptr) previousErrorHandler = XSetErrorHandler(noteWindowErrors);
    XSelectInput(watchConnection, window, StructureNotifyMask);
    // A window already gone makes this an error, which marks the loss.
    XSync(watchConnection, False);
}

void ofPlatformExitOnStopSignals() {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        // A signal ignored from the start (nohup, a background job) or
        // handled by the program itself is left as it is.
        struct sigaction current{};
        if (sigaction(signal, nullptr, &current) != 0 || (current.sa_flags & SA_SIGINFO) != 0 ||
            current.sa_handler != SIG_DFL) {
            continue;
        }
        struct sigaction stop{};
        stop.sa_handler = onStopSignal;
        sigemptyset(&stop.sa_mask);
        stop.sa_flags = SA_RESTART;
        sigaction(signal, &stop, nullptr);
    }
}

void ofPlatformExitIfStopped() {
    if (stopSignal != 0) std::exit(128 + stopSignal);
    readWindowEvents();
    if (windowLost) {
        std::fprintf(stderr, "%s: lost the window on display '%s'\n", program_invocation_short_name,
                     DisplayString(watchConnection));
        std::exit(1);
    }
}

const char* ofPlatformProgramName() { return program_invocation_short_name; }

bool ofPlatformSetSwapInterval(int interval) {
    Display* display = glXGetCurrentDisplay();
    GLXDrawable drawable = glXGetCurrentDrawable();
    if (display == nullptr || drawable == 0) return false;
    const int screen = DefaultScreen(display);
    if (epoxy_has_glx_extension(display, screen, "GLX_EXT_swap_control")) {
        glXSwapIntervalEXT(display, drawable, interval);
        return true;
    }
    if (epoxy_has_glx_extension(display, screen, "GLX_MESA_swap_control")) {
        return glXSwapIntervalMESA(static_cast<unsigned>(interval)) == 0;
    }
    // The SGI extension cannot switch synchronisation off.
    if (interval > 0 && epoxy_has_glx_extension(display, screen, "GLX_SGI_swap_control")) {
        return glXSwapIntervalSGI(interval) == 0;
    }
    return false;
}

bool ofPlatformHasGLContext() { return glXGetCurrentContext() != nullptr; }

bool ofPlatformHasGLExtension(const char* name) {
    if (!ofPlatformHasGLContext()) return false;
    return epoxy_has_gl_extension(name);
}

void ofPlatformSetConsoleColor(std::uint16_t attribute) {
    if (!isatty(STDOUT_FILENO)) return;
    // Console attribute bits are blue, green, red; ANSI numbers them red,
    // green, blue.
    auto ansi = [](int bits) { return ((bits & 4) ? 1 : 0) | ((bits & 2) ? 2 : 0) | ((bits & 1) ? 4 : 0); };
    const int fg = attribute & 0x7;
    const bool bright = (attribute & 0x8) != 0;
    const int bg = (attribute >> 4) & 0x7;
    const bool brightBg = (attribute & 0x80) != 0;
    std::printf("\033[0;%d;%dm", (bright ? 90 : 30) + ansi(fg), (brightBg ? 100 : 40) + ansi(bg));
    std::fflush(stdout);
}

bool ofPlatformOpenUrl(const std::string& url) {
    // Double fork so the opener is never left as a zombie of ours; the url
    // is one argument of execvp, never seen by a shell.
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        const pid_t grandchild = fork();
        if (grandchild == 0) {
            char* const argv[] = {const_cast<char*>("xdg-open"), const_cast<char*>(url.c_str()), nullptr};
            execvp("xdg-open", argv);
            _exit(127);
        }
        _exit(grandchild < 0 ? 1 : 0);
    }
    int status = 0;
    while (waitpid(child, &status, 0) == -1 && errno == EINTR) {}
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
