// Video shutdown for the exit path: nothing in glint starts the video
// framework, so the flag stays false and the shutdown finds nothing to
// close. The sound system closes itself (sound/ofSoundRender.cpp).
#include "frame/ofShutdown.h"

namespace {

bool videoStarted = false;  // set by a video grabber or player that opens the framework

}  // namespace

void ofVideoShutdown() {
    if (!videoStarted) return;
    videoStarted = false;
}
