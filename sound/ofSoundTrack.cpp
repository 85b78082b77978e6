// The owner-fed voice: samples wait in a queue of their own until the mixer
// wants them, then go to the voice's sources a slice at a time; after each
// rendered block the track notes how far it has played, so that its clock
// can follow what the output is playing at this moment.
#include "sound/ofSoundTrack.h"

#include "sound/ofSoundFeed.h"
#include "sound/ofSoundSystem.h"
#include "utils/ofLog.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>
#include <vector>

namespace {

constexpr int sliceFrames = 1024;   // frames handed to the sources at a time
constexpr int clockEntries = 128;   // blocks remembered for the clock (longer than any output queue)

}  // namespace

class ofSoundTrack::Voice : public ofSoundSystem::Client {
public:
    ofSoundFeed feed;
    int channels = 0;
    int rate = 0;
    float volume = 1.0f;
    float speed = 1.0f;
    bool playing = false;
    bool paused = false;
    bool speedBounded = false;  // the bound on the speed was said
    double baseSeconds = 0;

    // Mixed like a player in the centre: each side at -3 dB.
    void applyVolume() {
        float left, right;
        ofSoundFeed::panGains(volume, 0.0f, left, right);
        feed.setGains(left, right);
    }

    std::mutex pendingLock;          // guards pending: the owner queues from any thread
    std::vector<float> pending;      // queued samples not yet given to the sources
    std::size_t pendingStart = 0;    // first unread sample in pending
    std::vector<float> slice;        // samples on their way from pending to the sources

    // Frames played at the end of recent blocks: (mix frame, frames played).
    std::array<std::pair<long long, long long>, clockEntries> clock{};
    int clockCount = 0;
    int clockNext = 0;

    // Forgets every sample not yet given to the sources.
    void dropPending() {
        std::lock_guard<std::mutex> guard(pendingLock);
        pending.clear();
        pendingStart = 0;
    }

    int pendingFrames() {
        std::lock_guard<std::mutex> guard(pendingLock);
        return static_cast<int>((pending.size() - pendingStart) / channels);
    }

    void resetClock() {
        clockCount = 0;
        clockNext = 0;
        note(ofSoundSystem::renderedFrames(), 0);
    }

    void note(long long mixFrame, long long played) {
        clock[clockNext] = {mixFrame, played};
        clockNext = (clockNext + 1) % clockEntries;
        clockCount = std::min(clockCount + 1, clockEntries);
    }

    // Frames played by the time the output reaches mix frame heard.
    double playedAt(double heard) const {
        const auto& newest = clock[(clockNext + clockEntries - 1) % clockEntries];
        if (heard >= static_cast<double>(newest.first)) return static_cast<double>(newest.second);
        for (int i = 1; i < clockCount; ++i) {
            const auto& later = clock[(clockNext + clockEntries - i) % clockEntries];
            const auto& earlier = clock[(clockNext + clockEntries - i - 1) % clockEntries];
            if (heard >= static_cast<double>(earlier.first)) {
                const double span = static_cast<double>(later.first - earlier.first);
                const double t = span > 0 ? (heard - static_cast<double>(earlier.first)) / span : 1.0;
                return static_cast<double>(earlier.second) + t * static_cast<double>(later.second - earlier.second);
            }
        }
        const auto& oldest = clock[(clockNext + clockEntries - clockCount) % clockEntries];
        return static_cast<double>(oldest.second);
    }

    void refill(int mixFrames) override {
        if (!feed.isOpen()) return;
        // Keep what the next block consumes queued, with a slice to spare.
        const double wanted = feed.framesPerMix(mixFrames) + sliceFrames;
        while (feed.waiting() < wanted) {
            {
                std::lock_guard<std::mutex> guard(pendingLock);
                const std::size_t available = (pending.size() - pendingStart) / channels;
                if (available == 0) break;
                const std::size_t frames = std::min<std::size_t>(available, sliceFrames);
                slice.assign(pending.begin() + pendingStart, pending.begin() + pendingStart + frames * channels);
                pendingStart += frames * channels;
                if (pendingStart == pending.size()) {
                    pending.clear();
                    pendingStart = 0;
                } else if (pendingStart > pending.size() / 2) {
                    pending.erase(pending.begin(), pending.begin() + pendingStart);
                    pendingStart = 0;
                }
            }
            feed.queue(slice.data(), static_cast<int>(slice.size() / channels));
        }
        // A voice whose queue ran dry stopped; it goes on with new samples.
        if (playing && !paused) feed.play();
    }

    void rendered(long long mixFramesEnd) override {
        if (feed.isOpen()) note(mixFramesEnd, feed.played());
    }

    void close() override {
        feed.close();
        playing = false;
        paused = false;
        dropPending();
    }
};

ofSoundTrack::ofSoundTrack() : voice(new Voice) {}

ofSoundTrack::~ofSoundTrack() { close(); }

bool ofSoundTrack::setup(int nChannels, int sampleRate) {
    close();
    if (nChannels < 1 || nChannels > 8 || sampleRate < 1000 || sampleRate > 384000) {
        ofLog(OF_WARNING, "ofSoundTrack: can't play %d channels at %d Hz", nChannels, sampleRate);
        return false;
    }
    if (!ofSoundSystem::start("ofSoundTrack")) return false;
    std::lock_guard<std::recursive_mutex> guard(ofSoundSystem::mixLock());
    if (!voice->feed.open(nChannels, sampleRate)) {
        ofLog(OF_WARNING, "ofSoundTrack: no voice left to play on");
        return false;
    }
    voice->channels = nChannels;
    voice->rate = sampleRate;
    voice->baseSeconds = 0;
    voice->applyVolume();
    voice->feed.setPitch(voice->speed);
    voice->resetClock();
    ofSoundSystem::addClient(voice.get());
    return true;
}

void ofSoundTrack::queue(const float* samples, int nFrames) {
    if (!isSetup() || samples == nullptr || nFrames <= 0) return;
    std::lock_guard<std::mutex> guard(voice->pendingLock);
    voice->pending.insert(voice->pending.end(), samples, samples + static_cast<std::size_t>(nFrames) * voice->channels);
}

int ofSoundTrack::getQueuedFrames() {
    std::lock_guard<std::recursive_mutex> guard(ofSoundSystem::mixLock());
    if (!isSetup()) return 0;
    return voice->pendingFrames() + voice->feed.waiting();
}

double ofSoundTrack::getPlayedSeconds() {
    std::lock_guard<std::recursive_mutex> guard(ofSoundSystem::mixLock());
    if (!isSetup()) return 0;
    return voice->baseSeconds + voice->playedAt(ofSoundSystem::heardFrame()) / voice->rate;
}

void ofSoundTrack::play() {
    std::lock_guard<std::recursive_mutex> guard(ofSoundSystem::mixLock());
    if (!isSetup()) return;
    voice->playing = true;
    voice->paused = false;
    voice->feed.play();
}

void ofSoundTrack::setPaused(bool paused) {
    std::lock_guard<std::recursive_mutex> guard(ofSoundSystem::mixLock());
    if (!isSetup()) return;
    voice->paused = paused;
    if (paused) voice->feed.pause();
    else if (voice->playing) voice->feed.play();
}

void ofSoundTrack::flush(double atSeconds) {
    std::lock_guard<std::recursive_mutex> guard(ofSoundSystem::mixLock());
    if (!isSetup()) return;
    voice->feed.flush();
    voice->dropPending();
    voice->baseSeconds = std::isfinite(atSeconds) ? atSeconds : 0.0;
    voice->resetClock();
}

void ofSoundTrack::setVolume(float volume) {
    std::lock_guard<std::recursive_mutex> guard(ofSoundSystem::mixLock());
    voice->volume = std::clamp(std::isfinite(volume) ? volume : 0.0f, 0.0f, 1.0f);
    voice->applyVolume();
}

void ofSoundTrack::setSpeed(float speed) {
    if (!(speed > 0) || !std::isfinite(speed)) {
        ofLog(OF_WARNING, "ofSoundTrack: speed %g refused, it must be above 0", speed);
        return;
    }
    std::lock_guard<std::recursive_mutex> guard(ofSoundSystem::mixLock());
    const float fastest = ofSoundFeed::fastest(isSetup() ? voice->rate : ofSoundSystem::mixRate());
    if (speed > fastest) {
        if (!voice->speedBounded)
            ofLog(OF_WARNING, "ofSoundTrack: speed %g is faster than OpenAL plays, using %g", speed, fastest);
        voice->speedBounded = true;
        speed = fastest;
    }
    voice->speed = speed;
    voice->feed.setPitch(speed);
}

void ofSoundTrack::close() {
    std::lock_guard<std::recursive_mutex> guard(ofSoundSystem::mixLock());
    ofSoundSystem::removeClient(voice.get());
    voice->close();
}

bool ofSoundTrack::isSetup() const { return voice->feed.isOpen(); }
bool ofSoundTrack::isPlaying() const { return isSetup() && voice->playing && !voice->paused; }
bool ofSoundTrack::isPaused() const { return isSetup() && voice->paused; }
int ofSoundTrack::getNumChannels() const { return isSetup() ? voice->channels : 0; }
int ofSoundTrack::getSampleRate() const { return isSetup() ? voice->rate : 0; }
float ofSoundTrack::getVolume() const { return voice->volume; }
float ofSoundTrack::getSpeed() const { return voice->speed; }
