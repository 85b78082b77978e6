// Drives a program's window from outside, as a user would: finds it by
// process id, sends real input through the XTest extension, sends the
// window manager's close message, and takes screenshots.
#pragma once

#include "support/pixels.h"

#include <X11/Xlib.h>
#include <sys/types.h>

#include <string>
#include <vector>

namespace glintTest {

struct Screenshot {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;  // rows top first, 3 bytes a pixel

    Rgb at(int x, int y) const;
    // Writes a binary PPM (for looking at a failure).
    bool savePpm(const std::string& path) const;
};

class XDriver {
public:
    // Connects to $DISPLAY, or to the display named; ok() tells whether that worked.
    explicit XDriver(const char* displayName = nullptr);
    ~XDriver();
    bool ok() const { return display != nullptr; }
    Display* get() const { return display; }

    // The viewable top-level window of process pid, or 0 after timeoutMs.
    Window waitForWindow(pid_t pid, int timeoutMs);
    // Window's position (root coordinates of its top-left pixel) and size.
    bool geometry(Window window, int& x, int& y, int& width, int& height);
    // Waits until the window's size is width x height; false after timeoutMs.
    bool waitForSize(Window window, int width, int height, int timeoutMs);

    // Key press and release of a key named as a keysym ("f", "Escape", "Left", "eacute").
    void tapKey(Window window, const std::string& keysym);
    void keyDown(Window window, const std::string& keysym);
    void keyUp(const std::string& keysym);
    // Moves the pointer to (x, y) inside the window.
    void moveTo(Window window, int x, int y);
    // X buttons: 1 left, 2 middle, 3 right.
    void buttonDown(int button);
    void buttonUp(int button);
    // Sends WM_DELETE_WINDOW, as a window manager does when the user closes the window.
    void closeWindow(Window window);
    // Contents of the window as it is on screen.
    Screenshot capture(Window window);
    void sync();

private:
    Display* display = nullptr;
};

}  // namespace glintTest
