// The audio system shared by players, tracks and the sound stream: OpenAL
// Soft's loopback device mixes every voice, one thread renders the mix
// block by block and hands it to the output device (or paces it in real
// time when there is none), and the mix it renders feeds the spectrum.
#pragma once

#include <AL/al.h>

#include <mutex>

namespace ofSoundSystem {

// Something that keeps sources fed or follows their progress: refill runs
// before each rendered block and rendered after it, both with the mix lock
// held; close runs when the audio system closes and must release every
// OpenAL object the client holds.
class Client {
public:
    virtual ~Client() = default;
    virtual void refill(int mixFrames) { (void)mixFrames; }
    virtual void rendered(long long mixFramesEnd) { (void)mixFramesEnd; }
    virtual void close() = 0;
};

// Held around every change to the mix and around each rendered block, so
// that changes to several sources land between two blocks.
std::recursive_mutex& mixLock();

// Opens the audio system unless it is open: the output device, or a silent
// real-time one (with one warning line) where there is no device. False
// only when OpenAL itself can't mix (with one error line). The lines begin
// with who, the name of what asked for sound.
bool start(const char* who);

// Opens the audio system on the loopback device alone: nothing is played or
// paced, blocks are rendered only by render(). Closes what was open first.
bool startLoopback(int sampleRate);

// Whether the audio system is open.
bool isStarted();

// Closes the audio system if it is open: every client's close, then the
// thread, the sources and the devices.
void shutdown();

// Renders nFrames of the mix (stereo, interleaved floats) in loopback mode;
// zeros when the system was not opened with startLoopback.
void render(float* out, int nFrames);

// Runs before each block without the mix lock (the sound stream asks the
// application for its buffers there); null for none.
void setBlockPreparer(void (*prepare)(int mixFrames));

// Clients are told of every block and of the close.
void addClient(Client* client);
void removeClient(Client* client);

// The rate of the mix in frames per second.
int mixRate();

// Mix frames rendered so far, and the position in the mix being heard now
// (rendered frames less what still waits in the output).
long long renderedFrames();
double heardFrame();

// Times the output ran dry since the system opened.
int underruns();

// The block size and how many blocks are kept ahead of the output (besides
// two of the device's periods). The defaults, also the sound stream's, hold
// without dropouts on a busy two-core machine: 8 blocks of 256 frames.
constexpr int defaultBlockFrames = 256;
constexpr int defaultBlocksAhead = 8;
void setBlocks(int blockFrames, int blocksAhead);

// Copies the mono mix (the two sides averaged) of the nFrames ending at the
// position heard now into out; zeros where nothing was rendered.
void heardMix(float* out, int nFrames);

// Master volume, the gain of everything heard.
void setMasterVolume(float volume);

// Makes a pair of sources for one voice, the first panned hard left, the
// second hard right. False (and the sources zero) when none are left.
bool makeSourcePair(ALuint sources[2]);

// Deletes a pair made by makeSourcePair and zeroes it.
void deleteSourcePair(ALuint sources[2]);

}  // namespace ofSoundSystem
