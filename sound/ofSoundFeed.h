// A voice fed with queued buffers: a pair of sources (hard left, hard right)
// that take interleaved frames of any channel count, split into the two
// sides, and count the frames they have played. Streamed players, tracks
// and the sound stream play through one each. Every call needs the mix lock.
#pragma once

#include <AL/al.h>

#include <deque>
#include <vector>

class ofSoundFeed {
public:
    ~ofSoundFeed();

    // Makes the sources for frames of the given channels and rate; false
    // when the audio system is closed or has no sources left.
    bool open(int channels, int sampleRate);
    // Deletes the sources and buffers.
    void close();
    bool isOpen() const { return sources[0] != 0; }

    // Queues nFrames interleaved frames; position is the place in the
    // owner's material of the first of them (for getPosition).
    void queue(const float* frames, int nFrames, long long position = 0);
    // Stops and empties the queue; the played count starts again at zero.
    void flush();
    // Takes the finished buffers off the queue, adding them to the count.
    void collect();

    // Frames played since open or the last flush.
    long long played();
    // Frames queued and not yet played.
    int waiting();
    // Where in the owner's material the voice is: the position of the
    // buffer being played plus the frames played of it; -1 with nothing queued.
    long long position();
    // How many of its own frames the voice consumes in mixFrames of the mix.
    double framesPerMix(int mixFrames) const;
    // The fastest speed OpenAL plays material of sampleRate at: it steps
    // through at most maxStep of its frames per frame of the mix, whatever
    // the pitch asks.
    static constexpr double maxStep = 255;
    static float fastest(int sampleRate);

    // Folds nFrames interleaved frames of the given channel count into the
    // sides: mono into left alone, wider material into left (the even
    // channels, averaged) and right (the odd ones).
    static void fold(const float* frames, int nFrames, int channels, float* left, float* right);

    // Plays what is queued (resuming a pause); sources already playing go
    // on where they are, and with nothing queued nothing happens.
    void play();
    void pause();
    void stop();
    // AL_PLAYING, AL_PAUSED, AL_STOPPED or AL_INITIAL.
    ALint state();

    // Gains of the left and right side, and the playback rate.
    void setGains(float left, float right);
    // The gains of each side for a volume and a pan (-1 left .. 1 right) at
    // constant power: each side at -3 dB in the centre. Players and tracks
    // are mixed through it alike.
    static void panGains(float volume, float pan, float& left, float& right);
    void setPitch(float pitch);

private:
    struct Queued {
        ALuint left, right;  // the same buffer twice for mono
        int frames;
        long long position;
    };
    ALuint sources[2] = {0, 0};
    int channels = 0;
    int rate = 0;
    float pitch = 1.0f;
    std::deque<Queued> queued;
    std::vector<ALuint> spareBuffers;
    std::vector<float> side[2];
    long long finished = 0;  // frames of the buffers taken off the queue

    ALuint takeBuffer();
    // Frames played of the queue as it stands, counted from its first
    // buffer: 0 unless the sources are playing or paused.
    ALint headOffset();
};
