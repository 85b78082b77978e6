// Playing sound files: ofSoundPlayer loads a file from the data folder
// (decoded into memory or streamed while it plays) and plays it at its
// volume, pan and speed; the free functions act on every player, set the
// master volume and give the spectrum of what is being heard.
#pragma once

#include <memory>
#include <string>

class ofSoundPlayer {
public:
    ofSoundPlayer();
    ~ofSoundPlayer();
    ofSoundPlayer(const ofSoundPlayer&) = delete;
    ofSoundPlayer& operator=(const ofSoundPlayer&) = delete;

    // Loads fileName (through ofToDataPath), unloading what was loaded.
    // stream = false decodes the whole file into memory; stream = true
    // decodes while playing, in a bounded amount of memory. The file is read
    // and decoded while everything else (this player's old sound too) plays
    // on without a gap. False, with one warning line naming the file, when
    // it can't be played; the player then stays unloaded and every call on
    // it does nothing.
    bool loadSound(std::string fileName, bool stream = false);
    // Stops and forgets the sound.
    void unloadSound();

    // Plays from the beginning; with multiplay on, starts one more voice of
    // the sound over those already playing.
    void play();
    // Stops every voice.
    void stop();
    // Pauses or resumes every voice.
    void setPaused(bool paused);
    // Whether the sound starts again when it ends.
    void setLoop(bool loop);
    // Whether play() adds a voice instead of restarting.
    void setMultiPlay(bool multiPlay);

    // Volume 0..1 (default 1).
    void setVolume(float volume);
    // Pan -1 full left, 0 centre, 1 full right; constant power: each side
    // at -3 dB in the centre, for mono and stereo files alike.
    void setPan(float pan);
    // Playback rate: 1 normal, 2 twice as fast and an octave up. A value
    // <= 0 is refused with a warning line; one above what OpenAL plays (255
    // frames of the sound per frame of the mix: 255 at the mix's rate) is
    // bounded to it, with a warning line the first time.
    void setSpeed(float speed);

    // Position as a fraction 0..1 of the sound, or in milliseconds, of the
    // voice started last; setting it moves every voice.
    void setPosition(float pct);
    float getPosition();
    void setPositionMS(int ms);
    int getPositionMS();

    // Whether a voice is playing (or paused): false once a sound that does
    // not loop has ended.
    bool getIsPlaying();
    float getVolume() const;
    float getPan() const;
    float getSpeed() const;
    bool isLoaded() const;

    class Sound;

private:
    std::unique_ptr<Sound> sound;
};

// Stops every player.
void ofSoundStopAll();

// Master volume 0..1: the gain of everything heard (default 1).
void ofSoundSetVolume(float volume);

// Magnitudes of what is being heard now (the mix of every player, track and
// the sound stream at their volume and pan) in nBands bands, band i covering
// i * (rate / 2) / nBands to (i + 1) * (rate / 2) / nBands Hz; a full-scale
// sine gives about 1 in its band. The buffer belongs to the module and is
// valid until the next call. nBands outside 1..512 is clamped, with a
// warning line; the buffer still holds nBands floats (up to 1,048,576),
// those past band 512 zero. Zeros while nothing has been played.
float* ofSoundGetSpectrum(int nBands);

// What the sound module does once a frame (the frame loop calls it):
// releases the voices of sounds that have ended.
void ofSoundUpdate();
