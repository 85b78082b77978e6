// Rendering the mix on demand, the underrun count and the close at exit:
// thin doors into the audio system.
#include "sound/ofSoundRender.h"

#include "sound/ofSoundSystem.h"

bool ofSoundSetupLoopback(int sampleRate) { return ofSoundSystem::startLoopback(sampleRate); }

void ofSoundRenderLoopback(float* out, int nFrames) {
    if (out != nullptr) ofSoundSystem::render(out, nFrames);
}

int ofSoundGetUnderruns() { return ofSoundSystem::underruns(); }

void ofSoundShutdown() { ofSoundSystem::shutdown(); }
