// Rendering the mix on demand instead of playing it, through OpenAL's
// loopback device: for tests that measure what would be heard, and for
// writing what a sketch plays into a file. Also the close at exit.
#pragma once

// Opens the audio system on the loopback device at sampleRate frames per
// second (8000..192000), closing what was open first: nothing is played
// and time does not pass by itself; the mix advances only as
// ofSoundRenderLoopback renders it, on the calling thread (the sound
// stream's hooks run there too). False when OpenAL can't mix.
bool ofSoundSetupLoopback(int sampleRate = 44100);

// Renders the next nFrames frames of the mix into out (2 * nFrames floats,
// left and right interleaved): every player, track and the sound stream
// advance by exactly that much. Zeros unless the audio system was opened by
// ofSoundSetupLoopback.
void ofSoundRenderLoopback(float* out, int nFrames);

// Times the output ran dry since the audio system opened: the renderer
// fell behind the device (or, without a device, behind the clock).
int ofSoundGetUnderruns();

// Closes the audio system if it was started: players are unloaded, tracks
// closed, the stream closed, the devices released. Called at exit.
void ofSoundShutdown();
