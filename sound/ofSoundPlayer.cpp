// The sound player: a loaded sound (its decoded sides in OpenAL buffers, or
// the file's name when it is streamed) and its voices, each a pair of
// sources panned hard left and hard right; plus stop-all, the master volume
// and the once-a-frame release of ended voices.
#include "sound/ofSoundPlayer.h"

#include "sound/ofSoundDecoder.h"
#include "sound/ofSoundFeed.h"
#include "sound/ofSoundSystem.h"
#include "utils/ofLog.h"
#include "utils/ofUtils.h"

#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// A sound is either decoded whole into OpenAL buffers that its voices share, or kept as a path
// that each voice opens with its own decoder and feed. play makes a voice, gives it the current
// settings and starts it; volume, pan, speed and loop are stored in the sound and also applied to
// voices already there. Streamed voices live on fill, which decodes ahead whenever the mixer calls
// refill and when a voice starts, moves or resumes. Ended voices hold their sources until they are
// destroyed. Voices and the list of sounds are changed under the mix lock.
constexpr int streamChunkFrames = 4096;  // frames decoded at a time while streaming
constexpr int maxVoices = 128;           // voices of one player; the oldest goes first
constexpr double quarterPi = 0.78539816339744830962;

// The pointers are not owned: a player adds its sound when constructed and removes it when
// destroyed, both under the mix lock.
std::vector<ofSoundPlayer::Sound*> sounds;  // every player, for stop-all and the frame's tidying

using Lock = std::lock_guard<std::recursive_mutex>;

}  // namespace

// The state behind one player. These methods take no lock themselves; the player's calls below
// hold the mix lock around them.
class ofSoundPlayer::Sound : public ofSoundSystem::Client {
public:
    // Dropping a Voice does not delete the plain sources of a voice played from memory, so destroy
    // has to run before it is erased.
    struct Voice {
        ALuint sources[2] = {0, 0};  // a voice played from memory
        ofSoundFeed feed;            // a streamed voice: its sources and queue
        ofSoundDecoder decoder;      // and its own reader of the file
        bool running = false;        // started and not stopped
        bool paused = false;
        bool decoded = false;        // the reader reached the end
    };

    std::string path;
    bool streamed = false;
    bool loaded = false;
    int channels = 0;
    int rate = 0;
    // The decoder's figure at first; a sound held in memory replaces it with the count that really
    // decoded.
    long long frames = 0;
    ALuint buffers[2] = {0, 0};  // memory: left and right side (the same buffer for mono)
    float volume = 1.0f;
    float pan = 0.0f;
    float speed = 1.0f;
    bool loop = false;
    bool multiPlay = false;
    std::vector<std::unique_ptr<Voice>> voices;
    std::vector<float> chunk;  // decoded frames on their way to a feed

    // ---- Loading --------------------------------------------------------

    // Decodes the whole file into one buffer per side. A length the decoder
    // knows exactly must come out whole; a scanned one gives way to what
    // decodes.
    bool decodeIntoMemory(ofSoundDecoder& decoder, std::string& why) {
        const int sides = channels == 1 ? 1 : 2;
        // The limit in frames: with two sides a frame takes 8 bytes, with one side 4.
        const long long longest = ofSoundDecoder::maxMemoryBytes / (sides * static_cast<long long>(sizeof(float)));
        if (decoder.frames() > longest) {
            why = "too long to hold in memory (load it streamed)";
            return false;
        }
        std::vector<float> side[2];
        // The announced length only sizes the first allocation, within reason.
        for (int s = 0; s < sides; ++s) side[s].reserve(static_cast<std::size_t>(std::min<long long>(frames, 1 << 22)));
        std::vector<float> block(static_cast<std::size_t>(streamChunkFrames) * channels);
        long long total = 0;
        for (;;) {
            const int got = decoder.read(block.data(), streamChunkFrames);
            if (got <= 0) break;
            const long long at = total;
            total += got;
            // Leaves before storing the surplus; total stays over the limit, so the check after
            // the loop refuses the sound.
            if (total > (decoder.exactLength() ? frames : longest)) break;
            for (int s = 0; s < sides; ++s) side[s].resize(static_cast<std::size_t>(total));
            ofSoundFeed::fold(block.data(), got, channels, side[0].data() + at,
                              sides == 2 ? side[1].data() + at : nullptr);
        }
        if (total == 0 || (total != frames && (decoder.exactLength() || total > longest))) {
            why = total > longest ? "too long to hold in memory (load it streamed)" : "truncated file";
            return false;
        }
        frames = total;
        // Clears any older error, so that the check below speaks only for these buffers.
        alGetError();
        alGenBuffers(sides, buffers);
        for (int s = 0; s < sides; ++s)
            alBufferData(buffers[s], AL_FORMAT_MONO_FLOAT32, side[s].data(),
                         static_cast<ALsizei>(side[s].size() * sizeof(float)), rate);
        // Both names are set even for mono, so makeVoice can attach one to each source without a
        // special case; deleteBuffers compares them to delete only once.
        if (sides == 1) buffers[1] = buffers[0];
        if (alGetError() != AL_NO_ERROR) {
            deleteBuffers();
            why = "OpenAL refused the samples";
            return false;
        }
        return true;
    }

    // Voices have to be destroyed first, because OpenAL won't delete a buffer that a source still
    // uses; unload keeps that order.
    void deleteBuffers() {
        if (buffers[0] != 0) alDeleteBuffers(1, &buffers[0]);
        if (buffers[1] != 0 && buffers[1] != buffers[0]) alDeleteBuffers(1, &buffers[1]);
        buffers[0] = buffers[1] = 0;
    }

    // ---- Voices -------------------------------------------------------

    void gains(float& left, float& right) const {
        // Pan -1 .. 1 becomes an angle of 0 .. pi/2, and the squares of cosine and sine add up to
        // 1, which keeps the power constant. At volume 1, pan 0 gives about 0.707 on each side and
        // pan 0.5 gives 0.383 left and 0.924 right.
        const double angle = (pan + 1.0) * quarterPi;
        // cos(pi/2) in float is a hair below zero, which OpenAL refuses.
        left = std::max(0.0f, static_cast<float>(volume * std::cos(angle)));
        right = std::max(0.0f, static_cast<float>(volume * std::sin(angle)));
    }

    // Looping is set on the sources only for sound in memory. On a streamed voice it would repeat
    // just the buffers queued at the moment, so fill does the looping there by rewinding the
    // decoder.
    void apply(Voice& v) {
        float left, right;
        gains(left, right);
        if (streamed) {
            v.feed.setGains(left, right);
            v.feed.setPitch(speed);
        } else {
            alSourcef(v.sources[0], AL_GAIN, left);
            alSourcef(v.sources[1], AL_GAIN, right);
            for (ALuint source : v.sources) {
                alSourcef(source, AL_PITCH, speed);
                alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
            }
        }
    }

    // Chooses by streamed, so that flag must still have the value the voice was made with.
    void destroy(Voice& v) {
        if (streamed) {
            v.feed.close();
            v.decoder.close();
        } else {
            ofSoundSystem::deleteSourcePair(v.sources);
        }
    }

    std::unique_ptr<Voice> makeVoice() {
        auto v = std::make_unique<Voice>();
        if (streamed) {
            // The file is opened afresh for each voice and may have changed since loading; the
            // feed and the chunk size depend on the channel count and rate found then, so a
            // mismatch gives no voice.
            if (!v->decoder.open(path, frames) || v->decoder.channels() != channels || v->decoder.sampleRate() != rate) {
                ofLog(OF_WARNING, "ofSoundPlayer: can't stream \"%s\" any more: %s", path.c_str(),
                      v->decoder.failure().empty() ? "the file changed" : v->decoder.failure().c_str());
                return nullptr;
            }
            if (!v->feed.open(channels, rate)) return nullptr;
        } else {
            if (!ofSoundSystem::makeSourcePair(v->sources)) return nullptr;
            alSourcei(v->sources[0], AL_BUFFER, static_cast<ALint>(buffers[0]));
            alSourcei(v->sources[1], AL_BUFFER, static_cast<ALint>(buffers[1]));
        }
        // Comes after feed.open, which resets the pitch to 1.
        apply(*v);
        return v;
    }

    // Decodes ahead until the voice has what mixFrames of the mix consume,
    // and a chunk more; starts the sources once there is something queued.
    void fill(Voice& v, int mixFrames) {
        if (!v.running || v.paused) return;
        // Looping may have been switched on after the reader reached the end; the voice then goes
        // on from the start.
        if (v.decoded && loop && v.decoder.seek(0)) v.decoded = false;
        // If the mix consumes 1882 frames, about 5978 are wanted: from an empty queue that takes
        // two full chunks, 8192 frames.
        const double wanted = v.feed.framesPerMix(mixFrames) + streamChunkFrames;
        chunk.resize(static_cast<std::size_t>(streamChunkFrames) * channels);
        bool rewound = false;
        while (!v.decoded && v.feed.waiting() < wanted) {
            // Taken before the read moves the decoder on; it travels with the buffer so that the
            // feed can tell where in the file it is playing.
            const long long at = v.decoder.tell();
            const int got = v.decoder.read(chunk.data(), streamChunkFrames);
            if (got > 0) {
                v.feed.queue(chunk.data(), got, at);
                rewound = false;
            } else if (loop && !rewound && v.decoder.seek(0)) {
                // Any frames read clear this flag, so a normal loop can rewind many times in one
                // call, while a file that gives nothing straight after a rewind ends the voice
                // instead of spinning here.
                rewound = true;  // twice in a row means nothing can be read at all
            } else {
                v.decoded = true;
            }
        }
        // Starts a new voice, resumes a paused one and restarts sources that ran dry; a voice
        // already playing is left alone.
        v.feed.play();
    }

    bool isPlaying(Voice& v) {
        // A streamed voice has ended only when the reader is done, nothing waits in the queue and
        // the sources no longer play. Sources that run dry in mid-file therefore don't get the
        // voice released.
        if (streamed) return v.running && !(v.decoded && v.feed.waiting() == 0 && v.feed.state() != AL_PLAYING);
        ALint state = AL_STOPPED;
        alGetSourcei(v.sources[0], AL_SOURCE_STATE, &state);
        // A paused voice counts as playing, otherwise releaseEnded would destroy it.
        return state == AL_PLAYING || state == AL_PAUSED;
    }

    void start(Voice& v) {
        if (streamed) {
            v.running = true;
            // No mix is due yet, so this queues about one chunk and starts the sources.
            fill(v, 0);
        } else {
            alSourcePlayv(2, v.sources);
        }
    }

    // Frame the voice is at, or -1 when it is not playing.
    long long frameOf(Voice& v) {
        if (!isPlaying(v)) return -1;
        // The feed answers -1 while nothing is queued, but the voice is still running, so that
        // becomes frame 0.
        if (streamed) return std::max<long long>(0, v.feed.position());
        ALint offset = 0;
        alGetSourcei(v.sources[0], AL_SAMPLE_OFFSET, &offset);
        return offset;
    }

    void moveTo(Voice& v, long long frame) {
        if (!isPlaying(v)) return;
        if (streamed) {
            // The old queue goes first, or its frames would still be heard before those of the new
            // place.
            v.feed.flush();
            // A failed seek counts as the end of the file: unless the sound loops, fill then
            // queues nothing and the voice is over.
            v.decoded = !v.decoder.seek(frame);
            if (!v.paused) fill(v, 0);
        } else {
            alSourcei(v.sources[0], AL_SAMPLE_OFFSET, static_cast<ALint>(frame));
            alSourcei(v.sources[1], AL_SAMPLE_OFFSET, static_cast<ALint>(frame));
        }
    }

    // Moves every voice to frame, kept inside the sound.
    void moveAllTo(long long frame) {
        // Position 1 asks for the frame just past the end: of 1000 frames it would be 1000, and
        // the voices go to 999.
        frame = std::clamp(frame, 0LL, frames - 1);
        for (auto& v : voices) moveTo(*v, frame);
    }

    // Frame of the voice started last, or -1 when it is not playing.
    long long lastFrame() { return voices.empty() ? -1 : frameOf(*voices.back()); }

    void releaseEnded() {
        voices.erase(std::remove_if(voices.begin(), voices.end(),
                                    [this](std::unique_ptr<Voice>& v) {
                                        if (isPlaying(*v)) return false;
                                        // Done inside the test, while the voice is still whole;
                                        // erasing it alone would leave its plain sources behind.
                                        destroy(*v);
                                        return true;
                                    }),
                     voices.end());
    }

    void stopAll() {
        for (auto& v : voices) destroy(*v);
        voices.clear();
    }

    // Voices go first: destroy needs streamed as it was, and the buffers can't be deleted while
    // sources use them. Volume, pan, speed, loop and multiplay stay for the next sound.
    void unload() {
        stopAll();
        deleteBuffers();
        loaded = false;
        streamed = false;
        channels = rate = 0;
        frames = 0;
    }

    // ---- The mixer's calls ----------------------------------------------

    void refill(int mixFrames) override {
        // Voices in memory need no feeding, their sources hold the whole sound.
        if (!streamed) return;
        for (auto& v : voices) fill(*v, mixFrames);
    }

    // Leaves the player unloaded, so play does nothing until a sound is loaded again.
    void close() override { unload(); }
};

ofSoundPlayer::ofSoundPlayer() : sound(new Sound) {
    Lock guard(ofSoundSystem::mixLock());
    sounds.push_back(sound.get());
}

ofSoundPlayer::~ofSoundPlayer() {
    Lock guard(ofSoundSystem::mixLock());
    // Takes the mix lock a second time, which works because the mutex is recursive.
    unloadSound();
    sounds.erase(std::remove(sounds.begin(), sounds.end(), sound.get()), sounds.end());
}

// The old sound goes first, so a failed load leaves the player empty. The file is opened before
// the audio system is started, so one that can't be opened never starts it.
bool ofSoundPlayer::loadSound(std::string fileName, bool stream) {
    unloadSound();
    const std::string path = ofToDataPath(fileName);
    ofSoundDecoder decoder;
    std::string why;
    if (!decoder.open(path)) {
        why = decoder.failure();
    } else if (!ofSoundSystem::start()) {
        why = "no audio system";
    } else {
        Lock guard(ofSoundSystem::mixLock());
        Sound& s = *sound;
        s.path = path;
        s.streamed = stream;
        s.channels = decoder.channels();
        s.rate = decoder.sampleRate();
        s.frames = decoder.frames();
        // For a streamed sound this decoder only supplied the format and length; each voice opens
        // its own.
        if (stream || s.decodeIntoMemory(decoder, why)) {
            s.loaded = true;
            ofSoundSystem::addClient(&s);
            return true;
        }
        // unloadSound passes over a sound that never became loaded, so the fields filled in above
        // are reset here.
        s.unload();
    }
    ofLog(OF_WARNING, "ofSoundPlayer: can't load \"%s\": %s", path.c_str(), why.c_str());
    return false;
}

void ofSoundPlayer::unloadSound() {
    Lock guard(ofSoundSystem::mixLock());
    // Off the mixer's list before its voices and buffers go.
    ofSoundSystem::removeClient(sound.get());
    if (sound->loaded) sound->unload();
}

void ofSoundPlayer::play() {
    Lock guard(ofSoundSystem::mixLock());
    Sound& s = *sound;
    if (!s.loaded) return;
    if (s.multiPlay) {
        // Ended voices are cleared out first, so that they don't push out one still sounding.
        s.releaseEnded();
        if (static_cast<int>(s.voices.size()) >= maxVoices) {
            s.destroy(*s.voices.front());
            s.voices.erase(s.voices.begin());
        }
    } else {
        // Without multiplay a sound has one voice at most, and playing again starts it over.
        s.stopAll();
    }
    std::unique_ptr<Sound::Voice> voice = s.makeVoice();
    if (!voice) return;
    s.start(*voice);
    // Added at the back, which is where getPosition and getPositionMS look for the voice started
    // last.
    s.voices.push_back(std::move(voice));
}

// Destroys the voices, so a later play begins at the start of the sound; the sound stays loaded.
void ofSoundPlayer::stop() {
    Lock guard(ofSoundSystem::mixLock());
    sound->stopAll();
}

void ofSoundPlayer::setPaused(bool paused) {
    Lock guard(ofSoundSystem::mixLock());
    Sound& s = *sound;
    for (auto& v : s.voices) {
        if (!s.isPlaying(*v)) continue;
        if (s.streamed) {
            // Set before fill is called, since fill returns at once for a voice marked paused; on
            // resuming, fill tops up the queue and sets the sources going.
            v->paused = paused;
            if (paused) v->feed.pause();
            else s.fill(*v, 0);
        } else {
            ALint state = AL_STOPPED;
            alGetSourcei(v->sources[0], AL_SOURCE_STATE, &state);
            // The state is checked both ways because playing a source that already plays would
            // start it over.
            if (paused && state == AL_PLAYING) alSourcePausev(2, v->sources);
            if (!paused && state == AL_PAUSED) alSourcePlayv(2, v->sources);
        }
    }
}

// Voices in memory get the new setting through apply; streamed ones read it at their next fill.
void ofSoundPlayer::setLoop(bool loop) {
    Lock guard(ofSoundSystem::mixLock());
    sound->loop = loop;
    for (auto& v : sound->voices) sound->apply(*v);
}

void ofSoundPlayer::setMultiPlay(bool multiPlay) {
    Lock guard(ofSoundSystem::mixLock());
    sound->multiPlay = multiPlay;
}

void ofSoundPlayer::setVolume(float volume) {
    Lock guard(ofSoundSystem::mixLock());
    // NaN would pass through clamp unchanged, so anything not finite becomes 0 first.
    sound->volume = std::clamp(std::isfinite(volume) ? volume : 0.0f, 0.0f, 1.0f);
    for (auto& v : sound->voices) sound->apply(*v);
}

void ofSoundPlayer::setPan(float pan) {
    Lock guard(ofSoundSystem::mixLock());
    sound->pan = std::clamp(std::isfinite(pan) ? pan : 0.0f, -1.0f, 1.0f);
    for (auto& v : sound->voices) sound->apply(*v);
}

void ofSoundPlayer::setSpeed(float speed) {
    // Written as a negation so that NaN is refused too.
    if (!(speed > 0) || !std::isfinite(speed)) {
        ofLog(OF_WARNING, "ofSoundPlayer: speed %g refused, it must be above 0", speed);
        return;
    }
    Lock guard(ofSoundSystem::mixLock());
    sound->speed = speed;
    for (auto& v : sound->voices) sound->apply(*v);
}

void ofSoundPlayer::setPosition(float pct) {
    Lock guard(ofSoundSystem::mixLock());
    Sound& s = *sound;
    if (!s.loaded) return;
    const double fraction = std::clamp(std::isfinite(pct) ? static_cast<double>(pct) : 0.0, 0.0, 1.0);
    s.moveAllTo(static_cast<long long>(fraction * s.frames));
}

float ofSoundPlayer::getPosition() {
    Lock guard(ofSoundSystem::mixLock());
    Sound& s = *sound;
    if (!s.loaded) return 0.0f;
    const long long frame = s.lastFrame();
    return frame < 0 ? 0.0f : static_cast<float>(static_cast<double>(frame) / s.frames);
}

void ofSoundPlayer::setPositionMS(int ms) {
    Lock guard(ofSoundSystem::mixLock());
    Sound& s = *sound;
    if (!s.loaded) return;
    // Worked out in 64 bits, as at 44100 an int would overflow after about 48 seconds. 1500 ms
    // come to frame 66150.
    s.moveAllTo(static_cast<long long>(ms) * s.rate / 1000);
}

int ofSoundPlayer::getPositionMS() {
    Lock guard(ofSoundSystem::mixLock());
    Sound& s = *sound;
    if (!s.loaded) return 0;
    const long long frame = s.lastFrame();
    // Rounds down, as setPositionMS does, so a round trip may lose a millisecond: at 44100, 1 ms
    // is frame 44, which reads back as 0.
    return frame < 0 ? 0 : static_cast<int>(frame * 1000 / s.rate);
}

bool ofSoundPlayer::getIsPlaying() {
    Lock guard(ofSoundSystem::mixLock());
    for (auto& v : sound->voices)
        if (sound->isPlaying(*v)) return true;
    return false;
}

float ofSoundPlayer::getVolume() const { return sound->volume; }
float ofSoundPlayer::getPan() const { return sound->pan; }
float ofSoundPlayer::getSpeed() const { return sound->speed; }
bool ofSoundPlayer::isLoaded() const { return sound->loaded; }

// Ends the voices of every player, but the sounds stay loaded and can be played again at once.
void ofSoundStopAll() {
    Lock guard(ofSoundSystem::mixLock());
    for (ofSoundPlayer::Sound* s : sounds) s->stopAll();
}

void ofSoundSetVolume(float volume) {
    ofSoundSystem::setMasterVolume(std::clamp(std::isfinite(volume) ? volume : 0.0f, 0.0f, 1.0f));
}

void ofSoundUpdate() {
    // Without the audio system running there are no voices to release. Otherwise this frees the
    // sources of ended voices, which would else be held until their player next plays, stops or
    // unloads.
    if (!ofSoundSystem::isStarted()) return;
    Lock guard(ofSoundSystem::mixLock());
    for (ofSoundPlayer::Sound* s : sounds) s->releaseEnded();
}
