// Shutting down the sound system and the video framework at exit: each
// shutdown only acts if its system was started.
#pragma once

// Closes the sound system if it was started (sound/ofSoundRender.cpp).
void ofSoundShutdown();
// Closes the video framework if it was started.
void ofVideoShutdown();
