// The sound stream: before each block of the mix the application is asked
// for as many buffers as keep the stream nBuffers ahead (without the mix
// lock, so its hooks may call the sound module), and they are queued on the
// stream's voice; captured input, where there is a device, goes to
// audioReceived in the same place.
#include "sound/ofSoundStream.h"

#include "frame/ofBaseApp.h"
#include "frame/ofEvents.h"
#include "sound/ofSoundFeed.h"
#include "sound/ofSoundSystem.h"
#include "utils/ofLog.h"

#include <AL/alc.h>
#include <AL/alext.h>

#include <deque>
#include <mutex>
#include <vector>

namespace {

class Stream : public ofSoundSystem::Client {
public:
    ofBaseApp* app = nullptr;
    int outChannels = 0;
    int inChannels = 0;
    int rate = 0;
    int bufferSize = 0;
    int nBuffers = 0;
    bool setUp = false;
    bool running = false;
    unsigned setUps = 0;                  // counts set-ups and closes, for hooks that do either
    ofSoundFeed feed;
    ALCdevice* capture = nullptr;

    std::mutex readyLock;                 // guards ready: filled by the hooks, emptied by refill
    std::deque<std::vector<float>> ready; // buffers the application gave, not yet queued
    std::vector<float> input;             // captured frames for audioReceived
    ofAudioEventArgs requestedArgs;
    ofAudioEventArgs receivedArgs;

    int readyFrames() {
        std::lock_guard<std::mutex> guard(readyLock);
        return static_cast<int>(ready.size()) * bufferSize;
    }

    void refill(int) override {
        if (!setUp || outChannels == 0) return;
        std::deque<std::vector<float>> taken;
        {
            std::lock_guard<std::mutex> guard(readyLock);
            taken.swap(ready);
        }
        for (const std::vector<float>& buffer : taken)
            feed.queue(buffer.data(), static_cast<int>(buffer.size()) / outChannels);
        feed.play();
    }

    void closeCapture() {
        if (!capture) return;
        alcCaptureStop(capture);
        alcCaptureCloseDevice(capture);
        capture = nullptr;
    }

    void close() override {
        ++setUps;
        feed.close();
        closeCapture();
        setUp = running = false;
        app = nullptr;
        ofSoundSystem::setBlocks(ofSoundSystem::defaultBlockFrames, ofSoundSystem::defaultBlocksAhead);
        std::lock_guard<std::mutex> guard(readyLock);
        ready.clear();
    }
};

Stream stream;                  // the one sound stream
std::recursive_mutex hookLock;  // held while the hooks run, so that closing waits for them

// Asks the application for what the next mixFrames of the mix need, and
// hands it captured input. A hook (or a listener) may set the stream up
// again or close it: what it was filling belonged to the set-up it was
// asked under, so it is dropped, and the new set-up is asked from the next
// block on.
void prepare(int mixFrames) {
    std::lock_guard<std::recursive_mutex> hooks(hookLock);
    if (!stream.setUp || !stream.running) return;
    const unsigned setUp = stream.setUps;
    const int frames = stream.bufferSize;
    if (stream.capture && stream.inChannels > 0) {
        const int channels = stream.inChannels;
        ALCint available = 0;
        alcGetIntegerv(stream.capture, ALC_CAPTURE_SAMPLES, 1, &available);
        for (; available >= frames; available -= frames) {
            std::vector<float>& input = stream.input;
            input.assign(static_cast<std::size_t>(frames) * channels, 0.0f);
            alcCaptureSamples(stream.capture, input.data(), frames);
            if (stream.app) stream.app->audioReceived(input.data(), frames, channels);
            if (stream.setUps != setUp) return;
            stream.receivedArgs.buffer = input.data();
            stream.receivedArgs.bufferSize = frames;
            stream.receivedArgs.nChannels = channels;
            ofNotifyEvent(ofEvents.audioReceived, stream.receivedArgs);
            if (stream.setUps != setUp) return;
        }
    }
    const int channels = stream.outChannels;
    if (channels == 0) return;
    double wanted = 0;
    int waiting = 0;
    {
        std::lock_guard<std::recursive_mutex> mix(ofSoundSystem::mixLock());
        if (!stream.setUp) return;
        wanted = stream.feed.framesPerMix(mixFrames) + static_cast<double>(frames) * (stream.nBuffers - 1);
        waiting = stream.feed.waiting();
    }
    while (stream.running && waiting + stream.readyFrames() < wanted) {
        std::vector<float> buffer(static_cast<std::size_t>(frames) * channels, 0.0f);
        if (stream.app) stream.app->audioRequested(buffer.data(), frames, channels);
        if (stream.setUps != setUp) return;
        stream.requestedArgs.buffer = buffer.data();
        stream.requestedArgs.bufferSize = frames;
        stream.requestedArgs.nChannels = channels;
        ofNotifyEvent(ofEvents.audioRequested, stream.requestedArgs);
        if (stream.setUps != setUp) return;
        std::lock_guard<std::mutex> guard(stream.readyLock);
        stream.ready.push_back(std::move(buffer));
    }
}

}  // namespace

void ofSoundStreamSetup(int nOutputChannels, int nInputChannels, ofBaseApp* app, int sampleRate, int bufferSize,
                        int nBuffers) {
    ofSoundStreamClose();
    if (nOutputChannels < 0 || nOutputChannels > 8 || nInputChannels < 0 || nInputChannels > 2 ||
        nOutputChannels + nInputChannels == 0 || sampleRate < 8000 || sampleRate > 192000 || bufferSize < 16 ||
        bufferSize > 8192 || nBuffers < 2 || nBuffers > 16) {
        ofLog(OF_WARNING,
              "ofSoundStreamSetup: can't stream %d output and %d input channels at %d Hz in %d buffers of %d",
              nOutputChannels, nInputChannels, sampleRate, nBuffers, bufferSize);
        return;
    }
    if (!ofSoundSystem::start("ofSoundStreamSetup")) return;
    std::lock_guard<std::recursive_mutex> hooks(hookLock);
    std::lock_guard<std::recursive_mutex> mix(ofSoundSystem::mixLock());
    if (nOutputChannels > 0) {
        if (!stream.feed.open(nOutputChannels, sampleRate)) {
            ofLog(OF_WARNING, "ofSoundStreamSetup: no voice left to play on");
            return;
        }
        // Played as it is: each channel on its own side, mono on both.
        stream.feed.setGains(1.0f, 1.0f);
    }
    if (nInputChannels > 0) {
        const ALCenum format = nInputChannels == 1 ? AL_FORMAT_MONO_FLOAT32 : AL_FORMAT_STEREO_FLOAT32;
        stream.capture = alcCaptureOpenDevice(nullptr, sampleRate, format, bufferSize * nBuffers);
        if (stream.capture) alcCaptureStart(stream.capture);
        else ofLog(OF_WARNING, "ofSoundStreamSetup: no capture device, audioReceived will not be called");
    }
    stream.app = app;
    stream.outChannels = nOutputChannels;
    stream.inChannels = nInputChannels;
    stream.rate = sampleRate;
    stream.bufferSize = bufferSize;
    stream.nBuffers = nBuffers;
    stream.setUp = true;
    stream.running = true;
    ++stream.setUps;
    ofSoundSystem::setBlocks(bufferSize, nBuffers);
    ofSoundSystem::addClient(&stream);
    ofSoundSystem::setBlockPreparer(prepare);
}

void ofSoundStreamStart() {
    std::lock_guard<std::recursive_mutex> hooks(hookLock);
    if (stream.setUp) stream.running = true;
}

void ofSoundStreamStop() {
    std::lock_guard<std::recursive_mutex> hooks(hookLock);
    stream.running = false;
}

void ofSoundStreamClose() {
    std::lock_guard<std::recursive_mutex> hooks(hookLock);
    std::lock_guard<std::recursive_mutex> mix(ofSoundSystem::mixLock());
    if (!stream.setUp) return;
    ofSoundSystem::setBlockPreparer(nullptr);
    ofSoundSystem::removeClient(&stream);
    stream.close();
}
