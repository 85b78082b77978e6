// Sound and video shutdown for the exit path: nothing in glint starts either
// system, so the flags stay false and the shutdowns find nothing to close.
#include "frame/ofShutdown.h"

namespace {

bool soundStarted = false;  // set by a sound player that opens the audio system
bool videoStarted = false;  // set by a video grabber or player that opens the framework

}  // namespace

void ofSoundShutdown() {
    if (!soundStarted) return;
    soundStarted = false;
}

void ofVideoShutdown() {
    if (!videoStarted) return;
    videoStarted = false;
}
