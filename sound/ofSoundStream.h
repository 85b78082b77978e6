// The sound stream: makes the application's audio hooks live. Its
// audioRequested fills buffers that are played, mixed with the players;
// its audioReceived gets captured input where a capture device exists.
//
// The hooks, and then the audioRequested / audioReceived events, run on
// the sound module's own thread, never on the frame's: a sketch paced at 30
// frames per second still plays without gaps. Share data with draw() and
// update() through something thread-safe (an atomic, a mutex).
#pragma once

class ofBaseApp;

// Sets the stream up and starts it: app's audioRequested(output,
// bufferSize, nOutputChannels) is asked for bufferSize frames of
// nOutputChannels interleaved floats (-1..1) at sampleRate, about nBuffers
// buffers ahead of what is heard; with nInputChannels > 0, audioReceived
// gets as much captured input, or, without a capture device, a warning line
// says it won't. app may be null: the events are still notified. Closes a
// stream that was set up first; called from a hook, it applies from the
// next block and the buffer being filled is dropped.
// bufferSize x nBuffers is how far the mix is rendered ahead of what is
// heard: fewer buffers answer sooner, more ride out a busy machine (the
// defaults held without a dropout on a loaded two-core machine; 4 buffers
// of 256 did not there without real-time scheduling).
void ofSoundStreamSetup(int nOutputChannels, int nInputChannels, ofBaseApp* app, int sampleRate = 44100,
                        int bufferSize = 256, int nBuffers = 8);

// Calls the hooks again after ofSoundStreamStop.
void ofSoundStreamStart();

// Stops calling the hooks; what they already gave is still played.
void ofSoundStreamStop();

// Stops and releases the stream.
void ofSoundStreamClose();
