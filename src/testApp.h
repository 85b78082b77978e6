// The fountain application: the sprite, the emitter that follows the mouse
// while a button is held, full-screen switching, and the start-up panel
// with the lines of data/readme.txt.
#pragma once

#include "ParticleEmitter.h"
#include "glint.h"

#include <memory>
#include <string>
#include <vector>

class testApp : public ofBaseApp {
public:
    // Sets the frame up (30 fps, vertical sync, black), loads the sprite and
    // the readme, and creates the emitter at the bottom centre. A sprite
    // that can't be read leaves one warning line and square particles; a
    // readme that is missing or not a regular file means no panel.
    void setup() override;
    // Moves the spawn point to the pointer while a button is held, then
    // culls, moves and spawns particles.
    void update() override;
    // The particles, the frame rate and particle count, and the readme panel while it is up.
    void draw() override;
    void windowResized(int w, int h) override;
    // f or F switches full screen on and off; any other key hides the readme panel.
    void keyPressed(int key) override;
    void keyReleased(int key) override;
    void mouseMoved(int x, int y) override;
    void mouseDragged(int x, int y, int button) override;
    void mousePressed(int x, int y, int button) override;
    using ofBaseApp::mouseReleased;
    void mouseReleased(int x, int y, int button) override;

    std::unique_ptr<ParticleEmitter> emitter;  // the fountain; created by setup
    ofImage image;                             // the particle sprite
    bool bFullscreen = false;                  // display mode last asked for with f
    bool bMousePressed = false;                // a button is held
    ofxVec2f mousePos;                         // pointer position last reported
    std::vector<std::string> readmeLines;      // lines of the readme, in file order
    bool bShowReadme = false;                  // the readme panel is drawn

private:
    void readReadme();

    // The panel kept as one picture while its visible lines and the window stay as they are.
    ofPictureLayer panel;
    std::vector<std::string> panelLines;  // the visible lines the picture shows
    int panelVersion = 0;                 // counts changes among them
};
