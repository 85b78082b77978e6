// Shutting down the sound system and the video system at exit; each
// shutdown only acts if its system was started.
#pragma once

// Closes the sound system if it was started (sound/ofSoundRender.cpp).
void ofSoundShutdown();
// Closes the players and recorders still open, if the video system was
// started (video/ofVideoSystem.cpp).
void ofVideoShutdown();
