// Linked into every program of the sanitizer build: looks for leaks at exit
// before the GL driver is taken down. The sanitizer's own check comes last,
// after the GL libraries' exit handlers have closed the driver; what the
// driver then leaves behind, or keeps only from its own unloaded data, would
// show up as leaks with no name to them.
#include <sanitizer/lsan_interface.h>

#include <dlfcn.h>

#include <cstdlib>

namespace {

void checkForLeaks() { __lsan_do_leak_check(); }

// A program that never enters the main loop checks as its exit begins.
const int registered = std::atexit(checkForLeaks);

}  // namespace

// In front of GLUT's own: by the time the main loop starts, the window and
// the GL context exist and the GL libraries have registered their exit
// handlers, so a check registered now runs before them. Only the first
// check does anything.
extern "C" void glutMainLoop() {
    std::atexit(checkForLeaks);
    using Entry = void (*)();
    static const Entry real = reinterpret_cast<Entry>(dlsym(RTLD_NEXT, "glutMainLoop"));
    if (real != nullptr) real();
}

// A program that draws through SDL closes its GL library in SDL_Quit, which
// takes the driver down there and then: the check comes first.
extern "C" void SDL_Quit() {
    checkForLeaks();
    using Entry = void (*)();
    static const Entry real = reinterpret_cast<Entry>(dlsym(RTLD_NEXT, "SDL_Quit"));
    if (real != nullptr) real();
}
