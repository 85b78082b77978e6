// The audio system: the loopback device that mixes, the thread that renders
// the mix into the output device or paces it in real time without one, the
// history of the mix for the spectrum, and the orderly close.
#include "sound/ofSoundSystem.h"

#include "utils/ofLog.h"

#include <AL/alc.h>
#include <AL/alext.h>

#include <dlfcn.h>
#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using ofSoundSystem::Client;

enum class Mode { Closed, Device, Silent, Loopback };

constexpr int defaultRate = 44100;           // the mix rate without a device to follow
constexpr int historyFrames = 1 << 15;       // mono mix kept for the spectrum (0.7 s; a power of two)
constexpr int maxBlocksAhead = 16;
constexpr int maxOutputBuffers = 64;       // blocks queued on the device at most
constexpr int silentPeriod = 1024;         // frames a device takes at once, for the silent output

std::recursive_mutex lock;                   // the mix lock
std::atomic<Mode> mode{Mode::Closed};        // how the system is open
ALCdevice* mixDevice = nullptr;              // the loopback device that mixes every voice
ALCcontext* mixContext = nullptr;
ALCdevice* outDevice = nullptr;              // the sound card, when there is one
ALCcontext* outContext = nullptr;
LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
PFNALCSETTHREADCONTEXTPROC setThreadContext = nullptr;
int rate = defaultRate;                      // mix frames per second
std::vector<Client*> clients;                // players, tracks and the stream
void (*blockPreparer)(int) = nullptr;        // the sound stream's buffer maker
std::atomic<long long> rendered{0};          // mix frames rendered since the system opened
std::vector<float> history;                  // ring of the rendered mix, averaged to mono
std::vector<float> blockBuffer;              // one rendered block, interleaved stereo
float master = 1.0f;                         // master volume, kept while closed
std::atomic<int> blockFrames{ofSoundSystem::defaultBlockFrames};  // frames rendered at a time
std::atomic<int> blocksAhead{ofSoundSystem::defaultBlocksAhead};  // blocks kept waiting in the output
std::atomic<int> underrunCount{0};           // times the output ran dry

std::thread renderThread;                    // renders and plays the mix
std::atomic<unsigned> run{0};                // counts the openings: a thread renders for its own only
std::mutex wakeLock;                         // wakes the thread for closing
std::condition_variable wake;
bool quit = false;

std::mutex heardLock;                        // where the output was when last looked at
double heardAtStamp = 0;                     // mix frame being heard then
Clock::time_point stamp;                     // when that was
bool exitHandlerRegistered = false;

// ---- Devices ------------------------------------------------------------

void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// ALSA reports a missing card on standard error before OpenAL Soft gives up
// on it; its own error handler takes those lines. Reached through dlopen so
// that glint need not link ALSA (OpenAL Soft loads it the same way).
void quietAlsaErrors() {
    static bool done = false;
    if (done) return;
    done = true;
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!alsa) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    auto setHandler = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
    if (setHandler) setHandler(ignoreAlsaError);
}

// Opens the loopback device and makes its context current; on failure the
// caller's closeDevices releases what was opened.
bool openMixer(int sampleRate) {
    auto openLoopback =
        reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    renderSamples = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    setThreadContext = reinterpret_cast<PFNALCSETTHREADCONTEXTPROC>(alcGetProcAddress(nullptr, "alcSetThreadContext"));
    if (!openLoopback || !renderSamples) return false;
    mixDevice = openLoopback(nullptr);
    if (!mixDevice) return false;
    // No head-related filtering and no limiter: the mix is the plain sum of
    // the voices at their gains, as the tests measure it.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY, sampleRate, ALC_HRTF_SOFT, ALC_FALSE, ALC_OUTPUT_LIMITER_SOFT,
                                 ALC_FALSE, ALC_MONO_SOURCES, 2048, ALC_STEREO_SOURCES, 0, 0};
    mixContext = alcCreateContext(mixDevice, attributes);
    if (!mixContext || !alcMakeContextCurrent(mixContext)) return false;
    alDistanceModel(AL_NONE);
    alListenerf(AL_GAIN, master);
    rate = sampleRate;
    rendered = 0;
    history.assign(historyFrames, 0.0f);
    underrunCount = 0;
    return true;
}

// A program that never reaches the frame's exit path closes at exit.
void closeAtExit() {
    if (exitHandlerRegistered) return;
    exitHandlerRegistered = true;
    std::atexit(ofSoundSystem::shutdown);
}

void closeDevices() {
    alcMakeContextCurrent(nullptr);
    if (mixContext) alcDestroyContext(mixContext);
    if (mixDevice) alcCloseDevice(mixDevice);
    if (outContext) alcDestroyContext(outContext);
    if (outDevice) alcCloseDevice(outDevice);
    mixContext = nullptr;
    mixDevice = nullptr;
    outContext = nullptr;
    outDevice = nullptr;
}

// ---- Rendering ----------------------------------------------------------

// Renders one block of frames into blockBuffer: the stream's buffers first,
// then every client's refill, the mix, the history and the clients' books.
// False, with nothing rendered, when the system was closed or opened again
// since the caller's opening (the stream's hooks may do either).
bool renderBlock(int frames, unsigned opening) {
    if (blockPreparer) blockPreparer(frames);
    std::lock_guard<std::recursive_mutex> guard(lock);
    if (mode == Mode::Closed || run != opening) return false;
    if (static_cast<int>(blockBuffer.size()) < frames * 2) blockBuffer.resize(frames * 2);
    for (Client* client : clients) client->refill(frames);
    renderSamples(mixDevice, blockBuffer.data(), frames);
    long long frame = rendered;
    for (int i = 0; i < frames; ++i, ++frame)
        history[frame & (historyFrames - 1)] = 0.5f * (blockBuffer[2 * i] + blockBuffer[2 * i + 1]);
    rendered = frame;
    for (Client* client : clients) client->rendered(frame);
    return true;
}

void publishHeard(double frame) {
    std::lock_guard<std::mutex> guard(heardLock);
    heardAtStamp = frame;
    stamp = Clock::now();
}

// Waits for the given time or until the system closes; true to go on.
bool pause(Clock::duration time) {
    std::unique_lock<std::mutex> guard(wakeLock);
    return !wake.wait_for(guard, time, [] { return quit; });
}

Clock::duration framesToTime(double frames) {
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(frames / rate));
}

// Without a device: a silent output that takes the mix in real time. The
// mix stays as far ahead of the time as it would of a device (blocksAhead
// blocks and two device periods); when the thread wakes too late to stay
// ahead the output would have run dry, which counts.
void paceSilently(unsigned opening) {
    while (rendered < static_cast<long long>(blockFrames) * blocksAhead + 2 * silentPeriod)
        if (!renderBlock(blockFrames, opening)) return;
    const Clock::time_point start = Clock::now();
    double lost = 0;  // frames the output went without
    publishHeard(0);
    for (;;) {
        double heard = std::chrono::duration<double>(Clock::now() - start).count() * rate - lost;
        if (heard > static_cast<double>(rendered)) {
            ++underrunCount;
            lost += heard - static_cast<double>(rendered);
            heard = static_cast<double>(rendered);
        }
        publishHeard(heard);
        const int block = blockFrames;
        const double ahead = static_cast<double>(block) * blocksAhead + 2 * silentPeriod;
        while (static_cast<double>(rendered) - heard < ahead)
            if (!renderBlock(block, opening)) return;
        const double spare = static_cast<double>(rendered) - heard - (ahead - block);
        if (!pause(framesToTime(std::max(spare, block / 4.0)))) return;
    }
}

// With a device: one streaming source on the output device plays the mix
// straight to its channels, blocksAhead blocks queued. The thread speaks to
// the output's context only around its own calls: rendering the mix (and
// the clients' calls then) needs the mixer's, the process-wide current one.
void playToDevice(unsigned opening) {
    setThreadContext(outContext);
    ALuint source = 0;
    alGenSources(1, &source);
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcei(source, AL_DIRECT_CHANNELS_SOFT, AL_TRUE);
    // The device takes whole periods of the mix at once: the queue holds
    // two of them besides the blocks asked for.
    ALCint refresh = 0;
    alcGetIntegerv(outDevice, ALC_REFRESH, 1, &refresh);
    const int period = refresh > 0 ? rate / refresh : 1024;
    std::vector<ALuint> buffers(maxOutputBuffers);
    alGenBuffers(maxOutputBuffers, buffers.data());
    std::vector<ALuint> spare = buffers;
    std::deque<int> queuedFrames;  // frames of each buffer in the queue
    long long played = 0;          // frames of buffers the source has finished
    bool started = false;
    for (;;) {
        ALint processed = 0;
        alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
        while (processed-- > 0 && !queuedFrames.empty()) {
            ALuint buffer = 0;
            alSourceUnqueueBuffers(source, 1, &buffer);
            spare.push_back(buffer);
            played += queuedFrames.front();
            queuedFrames.pop_front();
        }
        ALint state = AL_STOPPED;
        alGetSourcei(source, AL_SOURCE_STATE, &state);
        if (started && state != AL_PLAYING) ++underrunCount;
        const int block = blockFrames;
        const int queueBlocks = std::min(maxOutputBuffers, blocksAhead + (2 * period + block - 1) / block);
        while (!spare.empty() && static_cast<int>(queuedFrames.size()) < queueBlocks) {
            setThreadContext(nullptr);
            // Closed from a hook: the output's context went with its source.
            if (!renderBlock(block, opening)) return;
            setThreadContext(outContext);
            const ALuint buffer = spare.back();
            spare.pop_back();
            alBufferData(buffer, AL_FORMAT_STEREO_FLOAT32, blockBuffer.data(), block * 2 * sizeof(float), rate);
            alSourceQueueBuffers(source, 1, &buffer);
            queuedFrames.push_back(block);
        }
        if (state != AL_PLAYING) alSourcePlay(source);
        started = true;
        ALint offset = 0;
        alGetSourcei(source, AL_SAMPLE_OFFSET, &offset);
        publishHeard(static_cast<double>(played + offset));
        if (!pause(framesToTime(block / 2.0))) break;
    }
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, 0);
    alDeleteSources(1, &source);
    alDeleteBuffers(maxOutputBuffers, buffers.data());
    setThreadContext(nullptr);
}

void runThread(unsigned opening) {
    // Audio threads ask for real-time scheduling, so that a busy machine
    // does not make them late; where that is not allowed they run as they are.
    sched_param param{};
    param.sched_priority = sched_get_priority_min(SCHED_RR);
    pthread_setschedparam(pthread_self(), SCHED_RR, &param);
    if (mode == Mode::Device) playToDevice(opening);
    else paceSilently(opening);
}

}  // namespace

namespace ofSoundSystem {

std::recursive_mutex& mixLock() { return lock; }

bool start(const char* who) {
    // Open already: no need to wait for the block being rendered.
    if (mode != Mode::Closed) return true;
    std::lock_guard<std::recursive_mutex> guard(lock);
    if (mode != Mode::Closed) return true;
    // OpenAL Soft writes its own diagnostics on standard error unless told
    // otherwise before its first call; a level the user set is kept.
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    quietAlsaErrors();
    int sampleRate = defaultRate;
    outDevice = alcOpenDevice(nullptr);
    if (outDevice) outContext = alcCreateContext(outDevice, nullptr);
    ALCint frequency = 0;
    if (outContext) alcGetIntegerv(outDevice, ALC_FREQUENCY, 1, &frequency);
    if (outContext && frequency > 0) {
        sampleRate = frequency;
    } else if (outDevice) {
        if (outContext) alcDestroyContext(outContext);
        alcCloseDevice(outDevice);
        outContext = nullptr;
        outDevice = nullptr;
    }
    if (!openMixer(sampleRate) || (outDevice && !setThreadContext)) {
        closeDevices();
        ofLog(OF_ERROR, "%s: OpenAL can't mix sound here", who);
        return false;
    }
    if (!outDevice) ofLog(OF_WARNING, "%s: no sound device, sounds play silently", who);
    mode = outDevice ? Mode::Device : Mode::Silent;
    quit = false;
    closeAtExit();
    renderThread = std::thread(runThread, ++run);
    return true;
}

bool startLoopback(int sampleRate) {
    shutdown();
    std::lock_guard<std::recursive_mutex> guard(lock);
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    if (sampleRate < 8000 || sampleRate > 192000 || !openMixer(sampleRate)) {
        closeDevices();
        return false;
    }
    mode = Mode::Loopback;
    ++run;
    closeAtExit();
    return true;
}

bool isStarted() { return mode != Mode::Closed; }

void shutdown() {
    if (mode == Mode::Closed) return;
    {
        std::lock_guard<std::mutex> guard(wakeLock);
        quit = true;
    }
    wake.notify_all();
    // Closed from the sound thread itself (a hook that calls exit or closes
    // the module): it can't wait for itself; it stops rendering once the
    // hook returns, if it ever does.
    if (renderThread.joinable()) {
        if (renderThread.get_id() == std::this_thread::get_id()) renderThread.detach();
        else renderThread.join();
    }
    std::lock_guard<std::recursive_mutex> guard(lock);
    const std::vector<Client*> closing = clients;
    for (Client* client : closing) client->close();
    clients.clear();
    closeDevices();
    mode = Mode::Closed;
    rendered = 0;
}

void render(float* out, int nFrames) {
    if (nFrames <= 0) return;
    if (mode != Mode::Loopback) {
        std::fill(out, out + 2 * static_cast<long long>(nFrames), 0.0f);
        return;
    }
    const unsigned opening = run;
    while (nFrames > 0) {
        const int frames = std::min<int>(nFrames, blockFrames);
        if (!renderBlock(frames, opening)) {
            std::fill(out, out + 2 * static_cast<long long>(nFrames), 0.0f);
            return;
        }
        std::copy(blockBuffer.begin(), blockBuffer.begin() + 2 * frames, out);
        out += 2 * frames;
        nFrames -= frames;
    }
}

void setBlockPreparer(void (*prepare)(int)) {
    std::lock_guard<std::recursive_mutex> guard(lock);
    blockPreparer = prepare;
}

void addClient(Client* client) {
    std::lock_guard<std::recursive_mutex> guard(lock);
    if (std::find(clients.begin(), clients.end(), client) == clients.end()) clients.push_back(client);
}

void removeClient(Client* client) {
    std::lock_guard<std::recursive_mutex> guard(lock);
    clients.erase(std::remove(clients.begin(), clients.end(), client), clients.end());
}

int mixRate() { return rate; }

long long renderedFrames() { return rendered; }

double heardFrame() {
    const double end = static_cast<double>(rendered);
    if (mode == Mode::Loopback || mode == Mode::Closed) return end;
    std::lock_guard<std::mutex> guard(heardLock);
    const double since = std::chrono::duration<double>(Clock::now() - stamp).count();
    return std::min(end, heardAtStamp + since * rate);
}

int underruns() { return underrunCount; }

void setBlocks(int frames, int ahead) {
    blockFrames = std::clamp(frames, 16, 8192);
    blocksAhead = std::clamp(ahead, 2, maxBlocksAhead);
}

void heardMix(float* out, int nFrames) {
    std::lock_guard<std::recursive_mutex> guard(lock);
    const long long end = static_cast<long long>(heardFrame());
    const long long oldest = std::max<long long>(0, rendered - historyFrames);
    for (int i = 0; i < nFrames; ++i) {
        const long long frame = end - nFrames + i;
        out[i] = (mode == Mode::Closed || frame < oldest) ? 0.0f : history[frame & (historyFrames - 1)];
    }
}

void setMasterVolume(float volume) {
    std::lock_guard<std::recursive_mutex> guard(lock);
    master = volume;
    if (mode != Mode::Closed) alListenerf(AL_GAIN, master);
}

bool makeSourcePair(ALuint sources[2]) {
    std::lock_guard<std::recursive_mutex> guard(lock);
    sources[0] = sources[1] = 0;
    if (mode == Mode::Closed) return false;
    alGetError();
    alGenSources(2, sources);
    if (alGetError() != AL_NO_ERROR) {
        sources[0] = sources[1] = 0;
        return false;
    }
    for (int side = 0; side < 2; ++side) {
        // Hard left and hard right: each source reaches one side only, at
        // its own gain, which is how the pan keeps constant power.
        alSourcei(sources[side], AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(sources[side], AL_POSITION, side == 0 ? -1.0f : 1.0f, 0.0f, 0.0f);
        alSourcef(sources[side], AL_ROLLOFF_FACTOR, 0.0f);
    }
    return true;
}

void deleteSourcePair(ALuint sources[2]) {
    std::lock_guard<std::recursive_mutex> guard(lock);
    if (sources[0] == 0) return;
    if (mode != Mode::Closed) {
        alSourceStopv(2, sources);
        alSourcei(sources[0], AL_BUFFER, 0);
        alSourcei(sources[1], AL_BUFFER, 0);
        alDeleteSources(2, sources);
    }
    sources[0] = sources[1] = 0;
}

}  // namespace ofSoundSystem
