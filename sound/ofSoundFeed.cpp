// The queued voice: splitting frames into the two sides, queueing them on
// the pair of sources, and counting what has been played.
#include "sound/ofSoundFeed.h"

#include "sound/ofSoundSystem.h"

#include <AL/alext.h>

#include <algorithm>
#include <cmath>

namespace {

// Interleaved frames enter through queue, which folds them into one mono buffer per side and
// queues the two on both sources in step. The calls that count or locate frames first let collect
// take finished buffers off: their frames go into finished, their names into spareBuffers for
// takeBuffer to hand out again. What has been played is then finished plus the offset into the
// buffers still queued. Sources are started, paused and stopped as a pair, because only the first
// is asked for state, offset and processed buffers.
constexpr double quarterPi = 0.78539816339744830962;

}  // namespace

ofSoundFeed::~ofSoundFeed() { close(); }

bool ofSoundFeed::open(int nChannels, int sampleRate) {
    close();
    if (!ofSoundSystem::makeSourcePair(sources)) return false;
    channels = nChannels;
    rate = sampleRate;
    pitch = 1.0f;
    finished = 0;
    return true;
}

void ofSoundFeed::close() {
    // The sources go first, since OpenAL refuses to delete a buffer still queued on a source.
    if (isOpen()) ofSoundSystem::deleteSourcePair(sources);
    for (const Queued& q : queued) {
        alDeleteBuffers(1, &q.left);
        if (q.right != q.left) alDeleteBuffers(1, &q.right);
    }
    queued.clear();
    if (!spareBuffers.empty()) alDeleteBuffers(static_cast<ALsizei>(spareBuffers.size()), spareBuffers.data());
    spareBuffers.clear();
}

ALuint ofSoundFeed::takeBuffer() {
    if (!spareBuffers.empty()) {
        const ALuint buffer = spareBuffers.back();
        spareBuffers.pop_back();
        return buffer;
    }
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    return buffer;
}

void ofSoundFeed::queue(const float* frames, int nFrames, long long position) {
    if (!isOpen() || nFrames <= 0) return;
    // A source that ran dry counts whatever is queued next as finished
    // unless it is rewound first.
    collect();
    if (queued.empty() && state() == AL_STOPPED) alSourceRewindv(2, sources);
    // Mono plays on both sides; wider material folds to stereo.
    const int sides = channels == 1 ? 1 : 2;
    for (int s = 0; s < sides; ++s) side[s].resize(nFrames);
    fold(frames, nFrames, channels, side[0].data(), side[1].data());
    Queued q{takeBuffer(), 0, nFrames, position};
    alBufferData(q.left, AL_FORMAT_MONO_FLOAT32, side[0].data(), nFrames * sizeof(float), rate);
    if (sides == 2) {
        q.right = takeBuffer();
        alBufferData(q.right, AL_FORMAT_MONO_FLOAT32, side[1].data(), nFrames * sizeof(float), rate);
    } else {
        // Mono queues one buffer on both sources, so close and collect compare right with left to
        // avoid releasing it twice.
        q.right = q.left;
    }
    alSourceQueueBuffers(sources[0], 1, &q.left);
    alSourceQueueBuffers(sources[1], 1, &q.right);
    queued.push_back(q);
}

ALint ofSoundFeed::headOffset() {
    const ALint s = state();
    ALint offset = 0;
    if (s == AL_PLAYING || s == AL_PAUSED) alGetSourcei(sources[0], AL_SAMPLE_OFFSET, &offset);
    return offset;
}

void ofSoundFeed::collect() {
    if (!isOpen()) return;
    ALint processed = 0;
    // The first source's count serves for both, and each step unqueues one buffer from each, which
    // keeps the two queues the same length.
    alGetSourcei(sources[0], AL_BUFFERS_PROCESSED, &processed);
    for (; processed > 0 && !queued.empty(); --processed) {
        const Queued q = queued.front();
        queued.pop_front();
        ALuint buffer = 0;
        alSourceUnqueueBuffers(sources[0], 1, &buffer);
        alSourceUnqueueBuffers(sources[1], 1, &buffer);
        spareBuffers.push_back(q.left);
        if (q.right != q.left) spareBuffers.push_back(q.right);
        finished += q.frames;
    }
}

void ofSoundFeed::flush() {
    if (!isOpen()) return;
    alSourceStopv(2, sources);
    collect();
    // A stopped source has finished every buffer; what remains is dropped.
    alSourceRewindv(2, sources);
    // Reset after collect, which has just added the dropped buffers to the count.
    finished = 0;
}

long long ofSoundFeed::played() {
    collect();
    return finished + headOffset();
}

// Two buffers of 4096 frames with 1000 played of the first give 8192 - 1000 = 7192.
int ofSoundFeed::waiting() {
    collect();
    long long total = 0;
    for (const Queued& q : queued) total += q.frames;
    return static_cast<int>(total - headOffset());
}

long long ofSoundFeed::position() {
    collect();
    if (queued.empty()) return -1;
    ALint offset = headOffset();
    // The offset counts from the first queued buffer across the queue.
    for (const Queued& q : queued) {
        // Each buffer carries its own position, so a loop's jump back comes out right: with
        // 4096-frame buffers at 40000 and 0 and an offset of 5000, the second is 904 frames in and
        // the result is 904.
        if (offset < q.frames) return q.position + offset;
        offset -= q.frames;
    }
    return queued.back().position + queued.back().frames;
}

double ofSoundFeed::framesPerMix(int mixFrames) const {
    // At a mix rate of 48000, material of 44100 at pitch 2 steps 1.8375 frames per mixed frame, so
    // 1024 mixed frames consume about 1882.
    return static_cast<double>(mixFrames) * std::min(maxStep, static_cast<double>(pitch) * rate / ofSoundSystem::mixRate());
}

float ofSoundFeed::fastest(int sampleRate) {
    return static_cast<float>(maxStep * ofSoundSystem::mixRate() / std::max(sampleRate, 1));
}

void ofSoundFeed::fold(const float* frames, int nFrames, int channels, float* left, float* right) {
    const int sides = channels == 1 ? 1 : 2;
    float* out[2] = {left, right};
    for (int s = 0; s < sides; ++s) {
        int count = 0;
        // Counts the channels of this side for the average: of three channels, left takes 0 and 2
        // at half each, right takes channel 1 whole.
        for (int c = s; c < channels; c += 2) ++count;
        const float scale = 1.0f / static_cast<float>(count);
        for (int i = 0; i < nFrames; ++i) {
            float sum = 0;
            for (int c = s; c < channels; c += 2) sum += frames[static_cast<long long>(i) * channels + c];
            out[s][i] = sum * scale;
        }
    }
}

void ofSoundFeed::play() {
    collect();
    // Playing sources asked to play again would start over from the head
    // of the queue.
    if (isOpen() && !queued.empty() && state() != AL_PLAYING) alSourcePlayv(2, sources);
}

void ofSoundFeed::pause() {
    if (isOpen()) alSourcePausev(2, sources);
}

void ofSoundFeed::stop() {
    if (isOpen()) alSourceStopv(2, sources);
}

ALint ofSoundFeed::state() {
    ALint s = AL_STOPPED;
    if (isOpen()) alGetSourcei(sources[0], AL_SOURCE_STATE, &s);
    return s;
}

void ofSoundFeed::setGains(float left, float right) {
    if (!isOpen()) return;
    alSourcef(sources[0], AL_GAIN, left);
    alSourcef(sources[1], AL_GAIN, right);
}

void ofSoundFeed::panGains(float volume, float pan, float& left, float& right) {
    const double angle = (pan + 1.0) * quarterPi;
    // cos(pi/2) in float is a hair below zero, which OpenAL refuses.
    left = std::max(0.0f, static_cast<float>(volume * std::cos(angle)));
    right = std::max(0.0f, static_cast<float>(volume * std::sin(angle)));
}

// The pitch is kept for framesPerMix as well; open puts it back to 1, so it has to be set after
// open.
void ofSoundFeed::setPitch(float p) {
    pitch = p;
    if (!isOpen()) return;
    alSourcef(sources[0], AL_PITCH, p);
    alSourcef(sources[1], AL_PITCH, p);
}
