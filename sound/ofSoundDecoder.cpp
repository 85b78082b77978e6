// The sound file reader: opening only regular files, choosing the decoder by
// what the file starts with (and its name, for MPEG audio), checking what
// the file announces, and reading and seeking through either library.
#include "sound/ofSoundDecoder.h"

#include <fcntl.h>
#include <mpg123.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <mutex>
#include <vector>

namespace {

constexpr int minRate = 1000;
constexpr int maxRate = 384000;
constexpr int maxChannels = 8;
constexpr int endProbeFrames = 1024;  // frames read at the end of a file to prove it is whole

std::string lowerExtension(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    const std::size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
    std::string extension = path.substr(dot + 1);
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension;
}

// MPEG audio: a name that says so, an ID3 tag, or a frame sync at the start.
bool looksLikeMpeg(const std::string& path, const unsigned char* head, std::size_t size) {
    const std::string extension = lowerExtension(path);
    if (extension == "mp3" || extension == "mp2" || extension == "mp1" || extension == "mpga") return true;
    if (size >= 3 && std::memcmp(head, "ID3", 3) == 0) return true;
    return size >= 2 && head[0] == 0xff && (head[1] & 0xe0) == 0xe0;
}

// A RIFF (WAV) or FORM (AIFF) file whose outer chunk runs past the end of
// the file has lost its tail; libsndfile would quietly play what is left.
bool chunkRunsPastEnd(const unsigned char* head, std::size_t size, long long fileSize) {
    if (size < 8) return false;
    long long chunk = 0;
    if (std::memcmp(head, "RIFF", 4) == 0) {
        chunk = head[4] | head[5] << 8 | head[6] << 16 | static_cast<long long>(head[7]) << 24;
    } else if (std::memcmp(head, "FORM", 4) == 0) {
        chunk = static_cast<long long>(head[4]) << 24 | head[5] << 16 | head[6] << 8 | head[7];
    } else {
        return false;
    }
    return chunk + 8 > fileSize;
}

}  // namespace

ofSoundDecoder::~ofSoundDecoder() { close(); }

bool ofSoundDecoder::fail(const char* why) {
    close();
    reason = why;
    return false;
}

void ofSoundDecoder::close() {
    if (sndfile) sf_close(sndfile);
    if (mpeg) mpg123_delete(mpeg);
    if (fd >= 0) ::close(fd);
    sndfile = nullptr;
    mpeg = nullptr;
    fd = -1;
    channelCount = rate = 0;
    frameCount = position = 0;
}

bool ofSoundDecoder::open(const std::string& path) {
    close();
    reason.clear();
    // Opened without waiting (a FIFO with no writer would block for ever),
    // then only a regular file is read.
    fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return fail(errno == ENOENT ? "no such file" : "can't open the file");
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return fail("not a regular file");
    if (info.st_size == 0) return fail("empty file");
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);

    unsigned char head[16] = {};
    const ssize_t got = pread(fd, head, sizeof head, 0);
    const std::size_t size = got > 0 ? static_cast<std::size_t>(got) : 0;
    if (chunkRunsPastEnd(head, size, info.st_size)) return fail("announces more than the file holds");
    if (!(looksLikeMpeg(path, head, size) ? openMpeg() : openSndfile())) return false;

    if (channelCount < 1 || channelCount > maxChannels || rate < minRate || rate > maxRate)
        return fail("unsupported channel count or sample rate");
    if (frameCount <= 0) return fail("no sound in it");
    if (frameCount / rate > maxStreamSeconds) return fail("announces an impossible length");
    // A file cut short announces more than it holds: its last frames can't
    // be read.
    const long long probe = std::min<long long>(frameCount, endProbeFrames);
    std::vector<float> tail(static_cast<std::size_t>(probe) * channelCount);
    if (!seek(frameCount - probe) || read(tail.data(), static_cast<int>(probe)) != probe || !seek(0))
        return fail("truncated file");
    return true;
}

bool ofSoundDecoder::openSndfile() {
    SF_INFO info;
    std::memset(&info, 0, sizeof info);
    sndfile = sf_open_fd(fd, SFM_READ, &info, SF_TRUE);
    fd = -1;  // libsndfile owns it now, and closed it on failure
    if (!sndfile) return fail("not a sound file");
    channelCount = info.channels;
    rate = info.samplerate;
    frameCount = info.frames;
    // Integer files scaled to -1..1 as floats, without clipping surprises.
    sf_command(sndfile, SFC_SET_NORM_FLOAT, nullptr, SF_TRUE);
    return true;
}

bool ofSoundDecoder::openMpeg() {
    static std::once_flag initialised;
    std::call_once(initialised, [] { mpg123_init(); });
    int error = MPG123_OK;
    mpeg = mpg123_new(nullptr, &error);
    if (!mpeg) return fail("can't decode MPEG audio");
    // Quiet: no notes on standard error about broken frames.
    mpg123_param(mpeg, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_FORCE_FLOAT | MPG123_SKIP_ID3V2, 0);
    mpg123_param(mpeg, MPG123_RESYNC_LIMIT, 16384, 0);
    mpg123_format_none(mpeg);
    const long* rates = nullptr;
    std::size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    for (std::size_t i = 0; i < rateCount; ++i)
        mpg123_format(mpeg, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);
    if (mpg123_open_fd(mpeg, fd) != MPG123_OK) return fail("not a sound file");
    long sampleRate = 0;
    int channels = 0, encoding = 0;
    if (mpg123_getformat(mpeg, &sampleRate, &channels, &encoding) != MPG123_OK || encoding != MPG123_ENC_FLOAT_32)
        return fail("not a sound file");
    // The output format stays as it is for the whole file.
    mpg123_format_none(mpeg);
    mpg123_format(mpeg, sampleRate, channels, encoding);
    channelCount = channels;
    rate = static_cast<int>(sampleRate);
    const off_t length = mpg123_length(mpeg);
    frameCount = length > 0 ? static_cast<long long>(length) : 0;
    return true;
}

int ofSoundDecoder::read(float* out, int nFrames) {
    if (nFrames <= 0) return 0;
    long long got = 0;
    if (sndfile) {
        got = sf_readf_float(sndfile, out, nFrames);
    } else if (mpeg) {
        const std::size_t bytes = static_cast<std::size_t>(nFrames) * channelCount * sizeof(float);
        std::size_t done = 0;
        auto* target = reinterpret_cast<unsigned char*>(out);
        while (done < bytes) {
            std::size_t part = 0;
            const int status = mpg123_read(mpeg, target + done, bytes - done, &part);
            done += part;
            if (status != MPG123_OK) break;
            if (part == 0) break;
        }
        got = static_cast<long long>(done / (channelCount * sizeof(float)));
    }
    if (got < 0) got = 0;
    position += got;
    return static_cast<int>(got);
}

bool ofSoundDecoder::seek(long long frame) {
    if (frame < 0 || frame > frameCount) return false;
    long long at = -1;
    if (sndfile) at = sf_seek(sndfile, frame, SEEK_SET);
    else if (mpeg) at = mpg123_seek(mpeg, static_cast<off_t>(frame), SEEK_SET);
    if (at != frame) return false;
    position = frame;
    return true;
}
