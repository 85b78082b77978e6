// A voice fed by its owner: interleaved float samples queued as they are
// decoded (a movie's sound, a synthesiser), mixed like the sound players,
// and a clock of how much of it has been heard.
#pragma once

#include <memory>

class ofSoundTrack {
public:
    ofSoundTrack();
    ~ofSoundTrack();
    ofSoundTrack(const ofSoundTrack&) = delete;
    ofSoundTrack& operator=(const ofSoundTrack&) = delete;

    // Opens the track for nChannels (1..8; wider material is folded to
    // stereo) at sampleRate frames per second (1000..384000), opening the
    // audio system if needed. Closes what was open first. False, with a
    // warning line, for values outside those ranges or when the audio
    // system can't be opened.
    bool setup(int nChannels, int sampleRate);
    // Queues nFrames interleaved frames after those already queued. Nothing
    // while the track is not set up.
    void queue(const float* samples, int nFrames);
    // Frames queued and not yet played.
    int getQueuedFrames();
    // The clock: seconds of the track's samples heard since setup or the
    // last flush, plus the time given to that flush. It follows what the
    // output plays, so it stands still while paused or while the queue is
    // empty, and runs at the speed set.
    double getPlayedSeconds();

    // Starts playing (or keeps playing once samples arrive).
    void play();
    // Pauses or resumes.
    void setPaused(bool paused);
    // Stops and drops everything queued, for a seek; the clock restarts at
    // atSeconds.
    void flush(double atSeconds = 0);
    // Gain of the track, 0..1 (default 1); the track sits in the centre, each
    // side at -3 dB, as a player panned there.
    void setVolume(float volume);
    // Playback rate: 1 normal, 2 twice as fast and an octave up. A value
    // <= 0 is refused with a warning line; one above what OpenAL plays (255
    // frames of the track per frame of the mix) is bounded to it, with a
    // warning line the first time.
    void setSpeed(float speed);
    // Stops and releases the track; setup opens it again.
    void close();

    bool isSetup() const;
    bool isPlaying() const;
    bool isPaused() const;
    int getNumChannels() const;
    int getSampleRate() const;
    float getVolume() const;
    float getSpeed() const;

    class Voice;

private:
    std::unique_ptr<Voice> voice;
};
