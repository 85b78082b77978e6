// Sound shutdown for the exit path: nothing in glint starts the sound system
// yet, so the flag stays false and the shutdown finds nothing to close. The
// video shutdown lives with the video system (video/ofVideoSystem.cpp).
#include "frame/ofShutdown.h"

namespace {

bool soundStarted = false;  // set by a sound player that opens the audio system

}  // namespace

void ofSoundShutdown() {
    if (!soundStarted) return;
    soundStarted = false;
}
