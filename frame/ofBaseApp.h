// The application interface: a sketch derives from ofBaseApp and overrides
// the hooks it needs; the frame calls them.
#pragma once

class ofBaseApp {
public:
    virtual ~ofBaseApp() = default;

    virtual void setup() {}
    virtual void update() {}
    virtual void draw() {}
    // Once, as the program ends (Esc, the window closed, a stop signal,
    // exit()), after sound, video and images are shut down: sounds read
    // unloaded and an open recorder is already finished, so nothing can be
    // played or recorded from here.
    virtual void exit() {}
    virtual void windowResized(int w, int h) { (void)w; (void)h; }
    virtual void keyPressed(int key) { (void)key; }
    virtual void keyReleased(int key) { (void)key; }
    virtual void mouseMoved(int x, int y) { (void)x; (void)y; }
    virtual void mouseDragged(int x, int y, int button) { (void)x; (void)y; (void)button; }
    virtual void mousePressed(int x, int y, int button) { (void)x; (void)y; (void)button; }
    virtual void mouseReleased() {}
    virtual void mouseReleased(int x, int y, int button) { (void)x; (void)y; (void)button; }
    // Audio buffers (interleaved floats); nothing in glint calls these yet.
    virtual void audioReceived(float* input, int bufferSize, int nChannels) { (void)input; (void)bufferSize; (void)nChannels; }
    virtual void audioRequested(float* output, int bufferSize, int nChannels) { (void)output; (void)bufferSize; (void)nChannels; }

    int mouseX = 0;  // pointer position, written before each mouse hook
    int mouseY = 0;
};
