// Real X input and screenshots for whole-program tests.
#include "support/x11_driver.h"

#include <X11/Xutil.h>
#include <X11/extensions/XRes.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <cstdio>
#include <thread>

namespace glintTest {

namespace {

// Drives another program from outside over one X connection: it finds the program's window by
// process id, sends keys, motion and buttons through XTest, and copies window pixels into a
// Screenshot. A test normally calls waitForWindow first and hands the result to the other calls.
// The input calls flush their requests but don't wait for the program to react, so a test has to
// wait or poll before checking the effect.
void sleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// The process that created window, through the X-Resource extension (the
// server knows each client's pid; programs need not announce it).
bool windowPid(Display* display, Window window, pid_t& pid) {
    XResClientIdSpec client{window, XRES_CLIENT_ID_PID_MASK};
    long count = 0;
    XResClientIdValue* values = nullptr;
    if (XResQueryClientIds(display, 1, &client, &count, &values) != Success) return false;
    bool found = false;
    for (long i = 0; i < count && !found; ++i) {
        const pid_t owner = XResGetClientPid(&values[i]);
        // XResGetClientPid gives -1 for an entry that holds no pid, so only positive values count.
        if (owner > 0) {
            pid = owner;
            found = true;
        }
    }
    XResClientIdsDestroy(count, values);
    return found;
}

}  // namespace

Rgb Screenshot::at(int x, int y) const {
    // Outside the picture each channel is -1, which no stored byte can equal.
    if (x < 0 || y < 0 || x >= width || y >= height) return Rgb{-1, -1, -1};
    // Three bytes per pixel, rows top first: at width 64, pixel (2, 1) starts at (64 + 2) * 3 =
    // 198.
    const size_t i = (static_cast<size_t>(y) * width + x) * 3;
    return Rgb{rgb[i], rgb[i + 1], rgb[i + 2]};
}

bool Screenshot::savePpm(const std::string& path) const {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    std::fprintf(f, "P6\n%d %d\n255\n", width, height);
    std::fwrite(rgb.data(), 1, rgb.size(), f);
    std::fclose(f);
    return true;
}

XDriver::XDriver(const char* displayName) { display = XOpenDisplay(displayName); }

XDriver::~XDriver() {
    // XOpenDisplay returns null when it can't connect, and XCloseDisplay must not be given that.
    if (display) XCloseDisplay(display);
}

Window XDriver::waitForWindow(pid_t pid, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < deadline) {
        Window root = DefaultRootWindow(display), parent = 0, *children = nullptr;
        unsigned int count = 0;
        Window found = 0;
        // Only direct children of the root are listed, so a window that a window manager has put
        // inside a frame of its own is not among them.
        if (XQueryTree(display, root, &root, &parent, &children, &count)) {
            for (unsigned int i = 0; i < count && !found; ++i) {
                pid_t owner = 0;
                XWindowAttributes attributes;
                // A window that exists but isn't viewable yet is passed over and looked at again
                // in the next round, so the caller gets one that is already mapped.
                if (windowPid(display, children[i], owner) && owner == pid &&
                    XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable) {
                    found = children[i];
                }
            }
            // Xlib allocates a new child list for each query, so it is freed in every round.
            if (children) XFree(children);
        }
        if (found) return found;
        sleepMs(20);
    }
    return 0;
}

bool XDriver::geometry(Window window, int& x, int& y, int& width, int& height) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes)) return false;
    Window child = 0;
    // The position in the attributes is relative to the parent window; translating the window's
    // own (0, 0) gives root coordinates, which moveTo needs.
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    width = attributes.width;
    height = attributes.height;
    return true;
}

bool XDriver::waitForSize(Window window, int width, int height, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    int x = 0, y = 0, w = 0, h = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        // A failed query counts as a size not reached yet, and polling goes on until the deadline.
        if (geometry(window, x, y, w, h) && w == width && h == height) return true;
        sleepMs(20);
    }
    return false;
}

void XDriver::keyDown(Window window, const std::string& keysym) {
    // XTest keys go to whichever window has the focus, as from a real keyboard, so the focus is
    // set first. A window of 0 leaves it where it is.
    if (window) XSetInputFocus(display, window, RevertToParent, CurrentTime);
    // A keycode stands for a physical key: "a" and "A" press the same one, and a capital needs
    // Shift held down around it.
    const KeyCode code = XKeysymToKeycode(display, XStringToKeysym(keysym.c_str()));
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XFlush(display);
}

void XDriver::keyUp(const std::string& keysym) {
    const KeyCode code = XKeysymToKeycode(display, XStringToKeysym(keysym.c_str()));
    XTestFakeKeyEvent(display, code, False, CurrentTime);
    XFlush(display);
}

void XDriver::tapKey(Window window, const std::string& keysym) {
    keyDown(window, keysym);
    keyUp(keysym);
}

void XDriver::moveTo(Window window, int x, int y) {
    int wx = 0, wy = 0, w = 0, h = 0;
    geometry(window, wx, wy, w, h);
    // The pointer is placed in screen coordinates: (10, 20) in a window at (100, 50) becomes (110,
    // 70).
    XTestFakeMotionEvent(display, DefaultScreen(display), wx + x, wy + y, CurrentTime);
    XFlush(display);
}

void XDriver::buttonDown(int button) {
    // The press lands wherever the pointer is, so moveTo has to come before it.
    XTestFakeButtonEvent(display, static_cast<unsigned>(button), True, CurrentTime);
    XFlush(display);
}

void XDriver::buttonUp(int button) {
    XTestFakeButtonEvent(display, static_cast<unsigned>(button), False, CurrentTime);
    XFlush(display);
}

void XDriver::closeWindow(Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // This asks the program to close its window, as a window manager's close button does; the
    // program itself decides what to do. With NoEventMask the event goes to the client that
    // created the window.
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

Screenshot XDriver::capture(Window window) {
    Screenshot shot;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes)) return shot;
    // X refuses this request unless the window is viewable and lies wholly on the screen.
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (!image) return shot;
    shot.width = attributes.width;
    shot.height = attributes.height;
    shot.rgb.resize(static_cast<size_t>(shot.width) * shot.height * 3);
    for (int y = 0; y < shot.height; ++y) {
        for (int x = 0; x < shot.width; ++x) {
            const unsigned long p = XGetPixel(image, x, y);
            const size_t i = (static_cast<size_t>(y) * shot.width + x) * 3;
            // The shifts fit pixels with red in bits 16 to 23, green in 8 to 15 and blue lowest:
            // 0xFF8040 gives 255, 128, 64.
            shot.rgb[i] = static_cast<unsigned char>((p & image->red_mask) >> 16);
            shot.rgb[i + 1] = static_cast<unsigned char>((p & image->green_mask) >> 8);
            shot.rgb[i + 2] = static_cast<unsigned char>(p & image->blue_mask);
        }
    }
    XDestroyImage(image);
    return shot;
}

// Unlike XFlush, this waits until the server has processed the requests sent so far; False keeps
// queued events.
void XDriver::sync() { XSync(display, False); }

}  // namespace glintTest
