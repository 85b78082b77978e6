// The fountain application.
#include "testApp.h"

void testApp::setup() {
    ofSetFrameRate(30);
    ofSetVerticalSync(true);
    ofBackground(0, 0, 0);
}
