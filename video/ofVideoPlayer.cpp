// The movie player and its clock: the movie's clock with speed and loop
// states, led by the sound track while its sound plays, the frame due shown
// as RGB pixels and a texture.
#include "video/ofVideoPlayer.h"

#include "utils/ofLog.h"
#include "utils/ofUtils.h"
#include "video/ofMovieDecoder.h"
#include "video/ofMovieSound.h"
#include "video/ofVideoSystem.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace {

constexpr double soundAhead = 0.5;       // seconds of playing kept queued ahead of the clock
constexpr double maxSoundQueued = 10.0;  // seconds of sound queued at most, whatever the speed
constexpr int minSoundQueued = 2048;     // sound frames queued at least, however slow the speed
constexpr double leadDecay = 0.05;       // seconds a second the sound clock's best lead is let go
constexpr double paceTolerance = 1.15;   // frame periods between updates, on average, that still keep pace
constexpr int paceMemory = 8;            // gaps between updates their average mostly remembers
constexpr int paceMinGaps = 4;           // gaps seen since the clock restarted before the pace counts

}  // namespace

ofVideoPlayer::ofVideoPlayer() = default;

ofVideoPlayer::~ofVideoPlayer() { closeMovie(); }

bool ofVideoPlayer::loadMovie(std::string name) {
    closeMovie();
    ofVideoSystemStart();
    const std::string path = ofToDataPath(name);
    std::string reason;
    movie = ofMovieDecoder::open(path, reason);
    if (!movie) {
        ofLog(OF_WARNING, "ofVideoPlayer - can't load movie %s: %s", path.c_str(), reason.c_str());
        return false;
    }
    ofVideoSystemAdd(this, [this] { closeMovie(); });
    playing = false;
    paused = false;
    done = false;
    timeAtStart = 0.0;

    // The sound, if any: a failure to open the audio system has said so
    // already; a sound that can't be decoded is named here.
    const double origin = static_cast<double>(movie->firstPts) * ofMovieSeconds(movie->timeBase);
    sound = ofMovieSound::open(path, movie->format, origin, reason);
    if (!sound && !reason.empty()) {
        ofLog(OF_WARNING, "ofVideoPlayer - movie %s plays without sound: its sound can't be decoded: %s", path.c_str(),
              reason.c_str());
    }
    if (sound && !sound->track.setup(sound->channels, sound->rate)) sound.reset();
    if (sound) {
        sound->track.setVolume(volume);
        sound->track.setSpeed(speed);
        soundRun(false);
        soundSeek(0.0);
    }
    textureStale = true;
    changedSinceUpdate = true;
    return true;
}

void ofVideoPlayer::closeMovie() {
    if (!movie) return;
    ofVideoSystemRemove(this);
    sound.reset();
    movie.reset();
    texture.clear();
    playing = false;
    paused = false;
    done = false;
    frameNew = false;
    changedSinceUpdate = false;
    textureStale = false;
}

bool ofVideoPlayer::isLoaded() const { return movie != nullptr; }

double ofVideoPlayer::getClockSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

double ofVideoPlayer::movieTime() {
    if (!playing || paused) return timeAtStart;
    if (sound && sound->clocking) {
        // A track closed under the movie keeps its last reading until update
        // hands over. A device's clock is estimated between the blocks it
        // takes and corrected at each: the picture never follows it back
        // (seeks set the reading anew).
        if (sound->track.isSetup()) sound->heard = std::max(sound->heard, sound->track.getPlayedSeconds());
        return sound->heard;
    }
    return timeAtStart + (getClockSeconds() - clockStart) * speed;
}

double ofVideoPlayer::pictureTime() {
    const double t = movieTime();
    if (!playing || paused || !sound || !sound->clocking) {
        leadKnown = false;
        return t;
    }
    // A device's clock only ever reads late (it waits for the next block
    // the device takes), by up to a block, so the picture follows the
    // earliest the wall clock has seen it lead, let go slowly; never more
    // than a frame ahead of the reading, and never behind it.
    const double now = getClockSeconds();
    const double lead = t - now * speed;
    if (!leadKnown || lead >= bestLead) {
        bestLead = lead;
    } else {
        bestLead = std::max(lead, bestLead - leadDecay * std::max(0.0, now - leadSeen));
    }
    leadKnown = true;
    leadSeen = now;
    return std::max(t, std::min(now * speed + bestLead, t + 1.0 / movie->frameRate));
}

void ofVideoPlayer::soundRun(bool run) {
    if (!sound) return;
    if (run) {
        sound->track.play();
    } else {
        sound->track.setPaused(true);
    }
}

int ofVideoPlayer::soundQueue() const {
    const double seconds = std::min(soundAhead * speed, maxSoundQueued);
    return std::max(minSoundQueued, static_cast<int>(seconds * sound->rate));
}

void ofVideoPlayer::soundSeek(double t) {
    if (!sound || !movie) return;
    const double length = movie->totalFrames / movie->frameRate;
    if (loopState == OF_LOOP_NORMAL) {
        const double pass = std::floor(t / length);
        sound->start(t, pass * length, length, true);
    } else if (loopState == OF_LOOP_PALINDROME && movie->totalFrames >= 2) {
        // Sound plays forward only: each period's first leg has it, the
        // leg back is silent and runs on the wall clock.
        const double period = 2.0 * (movie->totalFrames - 1) / movie->frameRate;
        const double leg = std::floor(t / period);
        sound->leg = static_cast<int>(leg);
        if (t - leg * period < length) {
            sound->start(t, leg * period, length, false);
        } else {
            sound->silent(t);
        }
    } else {
        sound->start(t, 0.0, length, false);
    }
    restartClock(t);
    sound->fill(soundQueue());
}

void ofVideoPlayer::soundUpdate() {
    if (!sound) return;
    if (!sound->track.isSetup()) {
        // The audio system was closed under the movie: the wall clock goes on.
        if (sound->clocking) restartClock(sound->heard);
        sound.reset();
        return;
    }
    if (sound->clocking && sound->finished && sound->track.getQueuedFrames() == 0) {
        // Everything queued was heard: the wall clock takes over from there.
        restartClock(std::max(sound->heard, sound->track.getPlayedSeconds()));
        sound->clocking = false;
    }
    if (!sound->clocking && loopState == OF_LOOP_PALINDROME && movie->totalFrames >= 2) {
        // A new leg forward brings the sound back.
        const double t = movieTime();
        const double period = 2.0 * (movie->totalFrames - 1) / movie->frameRate;
        if (static_cast<int>(std::floor(t / period)) != sound->leg) soundSeek(t);
    }
    sound->fill(soundQueue());
}

void ofVideoPlayer::restartClock(double t) {
    leadKnown = false;
    shownTick = -1.0;
    lastUpdateTime = -1.0;
    updateGap = 0.0;
    gapsSeen = 0;
    timeAtStart = t;
    clockStart = getClockSeconds();
}

int ofVideoPlayer::dueFrame(double t) {
    const int total = movie->totalFrames;
    const double exact = t * movie->frameRate + 1e-6;
    const double frame = exact > 0.0 ? std::floor(exact) : 0.0;
    if (loopState == OF_LOOP_NONE) {
        if (frame >= total - 1) {
            done = frame >= total;
            return total - 1;
        }
        return static_cast<int>(frame);
    }
    if (loopState == OF_LOOP_PALINDROME) {
        if (total < 2) return 0;
        const double period = 2.0 * (total - 1);
        const int inPeriod = static_cast<int>(std::fmod(frame, period));
        return inPeriod < total ? inPeriod : static_cast<int>(period) - inPeriod;
    }
    return static_cast<int>(std::fmod(frame, static_cast<double>(total)));
}

int ofVideoPlayer::frameToShow(double t, double& tick) {
    // A sketch that updates at least as often as the movie's frames come
    // still updates with some jitter: an update that comes late and finds
    // the frame after next due would skip a frame that was due for a whole
    // period. So while the updates keep pace, a frame on show two or three
    // ticks behind the clock is followed by the frame of the tick before
    // the clock's: the picture lags by up to a frame, catches up at the next
    // update that comes in time, and shows every frame. A slower sketch, or
    // one further behind, is shown the frame due, as is the first update
    // after the clock restarts. Ticks count periods of movie time, so a loop
    // coming round to the frame on show is not taken for it; the frame
    // before is asked for by time, so loops and palindromes turn as for the
    // frame due.
    tick = std::floor(std::max(0.0, t * movie->frameRate + 1e-6));
    if (lastUpdateTime >= 0.0) {
        // The mean of the gaps seen so far, then a running average of the
        // latest ones: one late update moves it little.
        const double gap = (t - lastUpdateTime) * movie->frameRate;
        gapsSeen = std::min(gapsSeen + 1, paceMemory);
        updateGap += (gap - updateGap) / gapsSeen;
    }
    lastUpdateTime = t;
    const double behind = tick - shownTick;
    const bool keepingPace = gapsSeen >= paceMinGaps && updateGap <= paceTolerance;
    const int before = dueFrame(t - 1.0 / movie->frameRate);
    const int due = dueFrame(t);
    if (keepingPace && shownTick >= 0.0 && behind >= 2.0 && behind <= 3.0 && before != due) {
        tick -= 1.0;
        return before;
    }
    return due;
}

void ofVideoPlayer::decodeAhead(double t) {
    const int total = movie->totalFrames;
    if (total < 2) {
        movie->pauseAhead();
        return;
    }
    if (loopState == OF_LOOP_PALINDROME) {
        // Only a forward leg has its next frames after the decoded one.
        const double frame = std::floor(std::max(0.0, t * movie->frameRate + 1e-6));
        if (std::fmod(frame, 2.0 * (total - 1)) >= total - 1) {
            movie->pauseAhead();
            return;
        }
    }
    movie->startAhead(loopState == OF_LOOP_NORMAL, useTexture);
}

bool ofVideoPlayer::showFrame(int frame) {
    if (!movie) return false;
    if (frame < 0) frame = 0;
    if (frame > movie->totalFrames - 1) frame = movie->totalFrames - 1;
    if (frame == movie->shownIndex) return true;
    // The thread decoding ahead has it ready, or is about to (the frame in
    // its hands is queued before it lets go); else this thread decodes it:
    // a seek, a frame behind, or one the thread has not reached.
    if (!movie->takeAhead(frame)) {
        movie->holdAhead();
        if (!movie->takeAhead(frame)) {
            movie->dropAhead();
            movie->decodeTo(frame);
            if (movie->decodedIndex < 0) return false;
            if (movie->decodedIndex == movie->shownIndex) return true;
            if (!movie->convertDecoded()) return false;
        }
    }
    textureStale = true;
    changedSinceUpdate = true;
    return true;
}

void ofVideoPlayer::update() {
    frameNew = false;
    if (!movie) return;
    if (playing && !paused) {
        soundUpdate();
        const int before = movie->totalFrames;
        const double t = pictureTime();
        double tick = -1.0;
        const int frame = frameToShow(t, tick);
        shownTick = showFrame(frame) ? tick : -1.0;
        // The data ended early: the movie is shorter than it said, so the
        // frame due is worked out again on its real length, and the sound
        // follows that length.
        if (movie->totalFrames != before) {
            soundSeek(movieTime());
            showFrame(dueFrame(movieTime()));
        }
        decodeAhead(t);
    }
    frameNew = changedSinceUpdate;
    changedSinceUpdate = false;
}

bool ofVideoPlayer::isFrameNew() const { return frameNew; }

void ofVideoPlayer::play() {
    if (!movie) return;
    if (done) {
        done = false;
        showFrame(0);
        restartClock(0.0);
        soundSeek(0.0);
    } else {
        restartClock(playing && !paused ? movieTime() : timeAtStart);
    }
    playing = true;
    paused = false;
    soundRun(true);
}

void ofVideoPlayer::stop() {
    if (!movie) return;
    movie->pauseAhead();
    playing = false;
    paused = false;
    done = false;
    showFrame(0);
    restartClock(0.0);
    soundRun(false);
    soundSeek(0.0);
}

void ofVideoPlayer::setPaused(bool pause) {
    if (!movie || pause == paused) return;
    if (pause) {
        movie->pauseAhead();
        // The sound stops first, so that the clock read after it stands.
        soundRun(false);
        timeAtStart = movieTime();
        paused = true;
    } else {
        paused = false;
        restartClock(timeAtStart);
        if (playing) soundRun(true);
    }
}

bool ofVideoPlayer::isPlaying() const { return playing && !paused; }

bool ofVideoPlayer::isPaused() const { return paused; }

bool ofVideoPlayer::getIsMovieDone() const { return done; }

unsigned char* ofVideoPlayer::getPixels() { return movie ? movie->pixels.data() : nullptr; }

void ofVideoPlayer::refreshTexture() {
    if (!movie || !useTexture || !textureStale) return;
    // BGRA goes into the texture as it is (the storage takes that layout
    // from the first upload, and a copy to the window is then a plain copy);
    // RGB would be converted on upload, on this thread. The decode-ahead
    // thread makes the BGRA while playing.
    movie->refreshBgra();
    if (!texture.isAllocated() || texture.getWidth() != movie->width || texture.getHeight() != movie->height) {
        texture.allocate(movie->width, movie->height, GL_RGBA);
    }
    texture.loadData(movie->bgra.data(), movie->width, movie->height, GL_BGRA);
    textureStale = false;
}

ofTexture& ofVideoPlayer::getTextureReference() {
    refreshTexture();
    return texture;
}

void ofVideoPlayer::setUseTexture(bool use) {
    useTexture = use;
    if (!use) {
        texture.clear();
    } else {
        textureStale = true;
    }
}

void ofVideoPlayer::draw(float x, float y) { draw(x, y, getWidth(), getHeight()); }

void ofVideoPlayer::draw(float x, float y, float w, float h) {
    if (!movie || !useTexture) return;
    refreshTexture();
    texture.draw(x, y, w, h);
}

float ofVideoPlayer::getWidth() { return movie ? static_cast<float>(movie->width) : 0.0f; }

float ofVideoPlayer::getHeight() { return movie ? static_cast<float>(movie->height) : 0.0f; }

void ofVideoPlayer::setAnchorFraction(float xFrac, float yFrac) { texture.setAnchorFraction(xFrac, yFrac); }

void ofVideoPlayer::setAnchorPoint(float x, float y) { texture.setAnchorPoint(x, y); }

void ofVideoPlayer::resetAnchor() { texture.resetAnchor(); }

float ofVideoPlayer::getDuration() const { return movie ? static_cast<float>(movie->duration) : 0.0f; }

float ofVideoPlayer::getFrameRate() const { return movie ? static_cast<float>(movie->frameRate) : 0.0f; }

int ofVideoPlayer::getTotalNumFrames() const { return movie ? movie->totalFrames : 0; }

float ofVideoPlayer::getPosition() const {
    if (!movie || movie->totalFrames <= 0) return 0.0f;
    return static_cast<float>(getCurrentFrame()) / static_cast<float>(movie->totalFrames);
}

void ofVideoPlayer::setPosition(float pct) {
    if (!movie) return;
    if (!(pct > 0.0f)) pct = 0.0f;
    if (pct > 1.0f) pct = 1.0f;
    // A position read from getPosition names its frame exactly, however
    // long the movie (a float carries only about seven digits).
    const double total = movie->totalFrames;
    const double nearest = std::round(static_cast<double>(pct) * total);
    if (static_cast<float>(nearest) / static_cast<float>(total) == pct) {
        setFrame(static_cast<int>(nearest));
    } else {
        setFrame(static_cast<int>(std::floor(static_cast<double>(pct) * total + 1e-4)));
    }
}

int ofVideoPlayer::getCurrentFrame() const { return movie && movie->shownIndex > 0 ? movie->shownIndex : 0; }

void ofVideoPlayer::setFrame(int frame) {
    if (!movie) return;
    if (frame < 0) frame = 0;
    if (frame > movie->totalFrames - 1) frame = movie->totalFrames - 1;
    showFrame(frame);
    // The movie may have turned out shorter than announced.
    if (movie->shownIndex != frame) showFrame(frame > movie->totalFrames - 1 ? movie->totalFrames - 1 : frame);
    done = false;
    restartClock(movie->shownIndex / movie->frameRate);
    soundSeek(movie->shownIndex / movie->frameRate);
}

void ofVideoPlayer::firstFrame() { setFrame(0); }

void ofVideoPlayer::nextFrame() {
    if (!movie) return;
    const int current = getCurrentFrame();
    if (current + 1 < movie->totalFrames) {
        setFrame(current + 1);
    } else if (loopState == OF_LOOP_NORMAL) {
        setFrame(0);
    } else {
        setFrame(current);
    }
}

void ofVideoPlayer::previousFrame() {
    if (!movie) return;
    setFrame(getCurrentFrame() > 0 ? getCurrentFrame() - 1 : 0);
}

float ofVideoPlayer::getSpeed() const { return speed; }

void ofVideoPlayer::setSpeed(float newSpeed) {
    if (!(newSpeed > 0.0f) || !std::isfinite(newSpeed)) {
        ofLog(OF_WARNING, "ofVideoPlayer - setSpeed: the speed must be above 0, not %f", newSpeed);
        return;
    }
    if (movie) restartClock(movieTime());
    speed = newSpeed;
    if (sound) sound->track.setSpeed(speed);
}

void ofVideoPlayer::setLoopState(int state) {
    if (state != OF_LOOP_NONE && state != OF_LOOP_NORMAL && state != OF_LOOP_PALINDROME) {
        ofLog(OF_WARNING, "ofVideoPlayer - setLoopState: unknown loop state %d", state);
        return;
    }
    loopState = state;
    // The frame on show stays; the clock goes on from it under the new rule.
    if (movie) {
        restartClock(getCurrentFrame() / movie->frameRate);
        soundSeek(getCurrentFrame() / movie->frameRate);
    }
    done = false;
}

int ofVideoPlayer::getLoopState() const { return loopState; }

void ofVideoPlayer::setVolume(float newVolume) {
    if (!(newVolume >= 0.0f)) newVolume = 0.0f;
    if (newVolume > 1.0f) newVolume = 1.0f;
    volume = newVolume;
    if (sound) sound->track.setVolume(volume);
}

float ofVideoPlayer::getVolume() const { return volume; }
