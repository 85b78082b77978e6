// The movie player: a movie file decoded through FFmpeg, shown by the
// movie's own clock (its sound track's, when it has one), its frame as RGB
// pixels and as a texture that draws like an image.
#pragma once

#include "graphics/ofBaseTypes.h"
#include "graphics/ofTexture.h"

#include <memory>
#include <string>

struct ofMovieDecoder;
struct ofMovieSound;

// What happens at the end of a movie.
enum {
    OF_LOOP_NONE = 1,        // stop on the last frame; the movie is done
    OF_LOOP_PALINDROME = 2,  // play backward to the first frame, then forward again
    OF_LOOP_NORMAL = 3,      // start again at the first frame
};

class ofVideoPlayer : public ofBaseDraws, public ofBaseHasTexture, public ofBaseHasPixels {
public:
    ofVideoPlayer();
    ofVideoPlayer(const ofVideoPlayer&) = delete;
    ofVideoPlayer& operator=(const ofVideoPlayer&) = delete;
    ~ofVideoPlayer() override;

    // Opens a movie from the data folder and shows its first frame, stopped;
    // its sound, if any, goes to a sound track (a movie whose sound can't be
    // decoded or played shows its picture silently, on the wall clock).
    // Only regular files are opened. False with one warning line naming the
    // file when it is missing, unreadable, holds no video stream, no usable
    // frame rate, a picture larger than 16384 x 16384 or no decodable frame.
    bool loadMovie(std::string name);
    // Closes the movie and frees its pixels and texture.
    void closeMovie();
    bool isLoaded() const;

    // Shows the frame the movie's clock has reached (sketches call it from
    // their update); frames that came due in between are skipped.
    void update();
    // Whether the last update brought a different frame (a seek counts).
    bool isFrameNew() const;

    // Plays from where the movie stands (from the start once it is done).
    void play();
    // Stops playing and goes back to the first frame.
    void stop();
    // Holds the picture and the clock; false carries on from there.
    void setPaused(bool paused);
    bool isPlaying() const;
    bool isPaused() const;
    // The movie reached its last frame without looping (OF_LOOP_NONE).
    bool getIsMovieDone() const;

    // The current frame, RGB, 3 bytes a pixel, rows top to bottom; null
    // without a movie. The frames of a playing movie come in buffers of
    // their own: the pointer holds the current frame until the next update
    // or seek (its memory stays until the movie is closed).
    unsigned char* getPixels() override;
    // The texture with the current frame (uploaded when asked for).
    ofTexture& getTextureReference() override;
    // Keeps (true, the default) or drops the texture; without one the player needs no GL.
    void setUseTexture(bool useTexture) override;

    // The picture is turned and mirrored as the file's display matrix asks
    // (a phone movie shot upright plays upright): the sizes, the pixels and
    // what draw shows are those of the turned picture.
    void draw(float x, float y) override;
    void draw(float x, float y, float w, float h) override;
    float getWidth() override;
    float getHeight() override;
    void setAnchorFraction(float xFrac, float yFrac) override;
    void setAnchorPoint(float x, float y) override;
    void resetAnchor() override;

    // Length in seconds: the frames at the frame rate; 0 without a movie.
    float getDuration() const;
    // Frames per second: the rate the file states where its timestamps
    // bear it out, else the rate they measure; 0 without a movie.
    float getFrameRate() const;
    // Frames in the movie: those its picture holds, numbered in order of
    // presentation by a scan of the file on loading (whatever its header
    // says), so every one of them is reached by setFrame and shown in play;
    // lowered to what is there when the data end early.
    int getTotalNumFrames() const;

    // The current frame as a fraction of the frames, 0 to 1.
    float getPosition() const;
    // Shows the frame at that fraction of the movie (clamped to 0..1).
    void setPosition(float pct);
    // The index of the frame shown, from 0.
    int getCurrentFrame() const;
    // Shows frame n exactly (its pixels are there on return); beyond the
    // last frame it shows the last one, below 0 the first.
    void setFrame(int frame);
    void firstFrame();
    // The next frame; after the last, the first with OF_LOOP_NORMAL, else it stays.
    void nextFrame();
    // The frame before; at the first it stays.
    void previousFrame();

    float getSpeed() const;
    // Multiplies the clock (and the sound's pitch); only speeds above 0 are
    // taken (others log a warning).
    void setSpeed(float speed);
    // OF_LOOP_NONE, OF_LOOP_NORMAL (the default) or OF_LOOP_PALINDROME; a
    // palindrome's backward legs are silent.
    void setLoopState(int state);
    int getLoopState() const;
    // Volume of the sound track, 0 to 1.
    void setVolume(float volume);
    float getVolume() const;

protected:
    // Seconds of the wall clock the movie's clock runs on (a steady clock).
    virtual double getClockSeconds();

private:
    // The movie's clock in seconds: frozen while stopped or paused; the
    // sound track's clock while its sound plays, else the wall clock.
    double movieTime();
    // The movie time the picture shows: the movie's clock, smoothed while a
    // sound device leads it (its readings come late by up to a block).
    double pictureTime();
    // Drops the queued sound and queues it again from movie time t, as far
    // as the loop state gives that moment a sound.
    void soundSeek(double t);
    // Keeps about half a second of sound queued ahead; hands the clock back
    // to the wall clock when the sound has ended or its track was closed.
    void soundUpdate();
    // Runs or holds the sound track.
    void soundRun(bool run);
    // Sound frames to keep queued: half a second of playing at the speed.
    int soundQueue() const;
    // Starts the movie's clock at t seconds from now on.
    void restartClock(double t);
    // The frame due at movie time t under the loop state; sets done.
    int dueFrame(double t);
    // The frame a playing movie shows at movie time t, and the tick of the
    // clock it stands for: the frame due, or the one before it when a
    // sketch keeping pace came late; keeps the average gap between updates.
    int frameToShow(double t, double& tick);
    // Brings the frame into the pixels, from the frames decoded ahead when
    // it is there; false when nothing could be shown.
    bool showFrame(int frame);
    // Lets the decoder's thread run ahead while the frames that come next
    // follow the decoded one (not on a palindrome's way back).
    void decodeAhead(double t);
    // Uploads the pixels into the texture when they changed.
    void refreshTexture();

    std::unique_ptr<ofMovieDecoder> movie;  // the open movie; null when none
    std::unique_ptr<ofMovieSound> sound;    // its sound and the track it plays on; null when silent
    ofTexture texture;
    bool useTexture = true;
    bool textureStale = false;   // the pixels changed since the last upload
    bool frameNew = false;       // the last update brought a different frame
    bool changedSinceUpdate = false;  // a seek changed the frame since the last update
    bool playing = false;
    bool paused = false;
    bool done = false;
    float speed = 1.0f;
    int loopState = OF_LOOP_NORMAL;
    float volume = 1.0f;
    double clockStart = 0.0;     // wall clock when the movie's clock last restarted
    double timeAtStart = 0.0;    // movie time at that moment
    bool leadKnown = false;      // bestLead holds since the clock last restarted
    double bestLead = 0.0;       // the sound clock's largest lead over the wall clock (times speed), let go slowly
    double leadSeen = 0.0;       // wall clock when bestLead was last updated
    double shownTick = -1.0;     // the clock's tick (whole periods of movie time) the frame on show stands for; -1: none since the clock restarted
    double lastUpdateTime = -1.0;  // movie time of the last update while playing; -1: none since the clock restarted
    double updateGap = 0.0;      // average movie time between updates, in frame periods
    int gapsSeen = 0;            // gaps between updates in that average, up to its memory
};
