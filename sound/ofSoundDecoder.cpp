// The sound file reader: opening only regular files, choosing the library by
// what the file starts with (and its name, for MPEG audio), FFmpeg when that
// one refuses the file, finding and checking the length, and reading and
// seeking through whichever library holds the file.
#include "sound/ofSoundDecoder.h"

#include "sound/ofSoundFFmpegReader.h"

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
constexpr int measureChunkFrames = 4096;  // frames decoded at a time while counting a file's length
constexpr off_t infoFrameSlack = 2 * 1152;  // an MP3 info frame may count two frames more than the file holds

std::string lowerExtension(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    const std::size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
    std::string extension = path.substr(dot + 1);
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension;
}

// Bytes an ID3v2 tag at the start takes (its header and footer included),
// 0 when the file does not start with one.
long long id3v2Length(const unsigned char* head, std::size_t size) {
    if (size < 10 || std::memcmp(head, "ID3", 3) != 0) return 0;
    long long length = 0;
    for (int i = 6; i < 10; ++i) {
        if (head[i] & 0x80) return 0;  // not a tag's size: each byte holds 7 bits
        length = length << 7 | head[i];
    }
    return 10 + length + ((head[5] & 0x10) ? 10 : 0);
}

// An MPEG audio frame header: the sync, then a layer other than "reserved"
// (FLAC's frame sync differs from it there).
bool mpegSync(const unsigned char* bytes) { return bytes[0] == 0xff && (bytes[1] & 0xe0) == 0xe0 && (bytes[1] & 0x06) != 0; }

enum class Library { mpeg, sndfile, ffmpeg };

// The format tag of a WAV file's "fmt " chunk, or -1.
int wavFormatTag(int fd, const unsigned char* head, std::size_t size) {
    constexpr int maxChunks = 64;  // chunks looked through before "fmt "
    if (size < 12 || std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WAVE", 4) != 0) return -1;
    long long at = 12;
    for (int i = 0; i < maxChunks; ++i) {
        unsigned char chunk[10];
        if (pread(fd, chunk, sizeof chunk, at) != static_cast<ssize_t>(sizeof chunk)) return -1;
        if (std::memcmp(chunk, "fmt ", 4) == 0) return chunk[8] | chunk[9] << 8;
        const long long length = chunk[4] | chunk[5] << 8 | chunk[6] << 16 | static_cast<long long>(chunk[7]) << 24;
        at += 8 + length + (length & 1);
    }
    return -1;
}

// The library to try first: libmpg123 for a name that says MPEG audio or a
// frame sync at the start or right after an ID3v2 tag; FFmpeg for anything
// else behind such a tag (libsndfile reads FLAC there but can't seek in it)
// and for WAV holding MPEG audio or GSM 6.10 (libsndfile misreads their
// length, can't seek GSM, and its MPEG decoder writes notes on standard
// error); libsndfile for the rest.
Library firstLibrary(const std::string& path, int fd, const unsigned char* head, std::size_t size) {
    const std::string extension = lowerExtension(path);
    if (extension == "mp3" || extension == "mp2" || extension == "mp1" || extension == "mpga") return Library::mpeg;
    const int wavFormat = wavFormatTag(fd, head, size);
    if (wavFormat == 0x0031 || wavFormat == 0x0050 || wavFormat == 0x0055) return Library::ffmpeg;
    const long long tag = id3v2Length(head, size);
    if (tag == 0) return size >= 2 && mpegSync(head) ? Library::mpeg : Library::sndfile;
    unsigned char after[2] = {};
    const bool sync = pread(fd, after, sizeof after, tag) == static_cast<ssize_t>(sizeof after) && mpegSync(after);
    return sync ? Library::mpeg : Library::ffmpeg;
}

// libsndfile reads these WAV encodings but misreads their length or can't
// seek in them. (Files wider than played here go to FFmpeg too, which folds
// them to stereo.)
bool sndfileMisreads(int format) {
    const int encoding = format & SF_FORMAT_SUBMASK;
    return encoding == SF_FORMAT_GSM610 || encoding == SF_FORMAT_MPEG_LAYER_I || encoding == SF_FORMAT_MPEG_LAYER_II ||
           encoding == SF_FORMAT_MPEG_LAYER_III;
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

ofSoundDecoder::ofSoundDecoder() = default;
ofSoundDecoder::~ofSoundDecoder() { close(); }

bool ofSoundDecoder::fail(const std::string& why) {
    close();
    reason = why;
    return false;
}

void ofSoundDecoder::close() {
    if (sndfile) sf_close(sndfile);
    if (mpeg) mpg123_delete(mpeg);
    ffmpeg.reset();
    if (fd >= 0) ::close(fd);
    sndfile = nullptr;
    mpeg = nullptr;
    fd = -1;
    channelCount = rate = 0;
    frameCount = position = 0;
    exact = false;
}

bool ofSoundDecoder::open(const std::string& path, long long knownFrames) {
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

    const Library library = firstLibrary(path, fd, head, size);
    Outcome outcome = library == Library::mpeg      ? openMpeg(knownFrames < 0)
                      : library == Library::sndfile ? openSndfile()
                                                    : Outcome::tryNext;
    if (outcome == Outcome::opened && !checkLength(knownFrames)) {
        // libsndfile found no sound at all where it knew no length: FFmpeg may.
        if (!sndfile || frameCount != 0) return false;
        sf_close(sndfile);
        sndfile = nullptr;
        outcome = Outcome::tryNext;
    }
    if (outcome == Outcome::tryNext) {
        // The first library's reason stands unless FFmpeg recognises the file.
        const std::string first = reason.empty() ? "not a sound file" : reason;
        outcome = openFFmpeg(path);
        if (outcome != Outcome::opened) return fail(reason == "not a sound file" ? first : reason);
        if (!checkLength(knownFrames)) return false;
    }
    if (outcome == Outcome::refused) return false;
    if (!mpeg) {
        ::close(fd);  // the library reads its own copy
        fd = -1;
    }
    return true;
}

// Checks what the open library says of the sound, and finds its length:
// taken from an earlier open, proved by reading the last frames, or counted
// by decoding. False, the reason set, when the sound can't be played.
bool ofSoundDecoder::checkLength(long long knownFrames) {
    if (channelCount < 1 || channelCount > maxChannels || rate < minRate || rate > maxRate)
        return fail("unsupported channel count or sample rate");
    if (knownFrames >= 0) {
        frameCount = knownFrames;
        exact = true;
        return frameCount > 0 || fail("no sound in it");
    }
    if (ffmpeg) {
        const long long announced = ffmpeg->announced();
        if (!measure()) return reason.empty() ? fail("no sound in it") : false;
        // A lossless stream's header counts its frames exactly.
        if (ffmpeg->lossless() && frameCount < announced) return fail("truncated file");
    } else if (sndfile && (frameCount <= 0 || frameCount == SF_COUNT_MAX)) {
        // FLAC may leave its length unknown, and Ogg streams may not tell it.
        if (!measure()) {
            if (!sndfile) return false;  // refused, the reason said
            frameCount = 0;
            reason = "no sound in it";
            return false;
        }
    } else {
        if (frameCount <= 0) return fail("no sound in it");
        if (frameCount / rate > maxStreamSeconds) return fail("announces an impossible length");
        if (sndfile) {
            // A file cut short announces more than it holds: its last frames
            // can't be read.
            const long long probe = std::min<long long>(frameCount, endProbeFrames);
            std::vector<float> tail(static_cast<std::size_t>(probe) * channelCount);
            if (!seek(frameCount - probe) || read(tail.data(), static_cast<int>(probe)) != probe || !seek(0))
                return fail("truncated file");
            exact = true;
        }
    }
    return frameCount > 0 || fail("no sound in it");
}

// Counts the frames by decoding the whole sound, then goes back to its
// start. False, without closing, when nothing decodes, the sound runs past
// the longest played, or the start can't be reached again.
bool ofSoundDecoder::measure() {
    std::vector<float> block(static_cast<std::size_t>(measureChunkFrames) * channelCount);
    const long long longest = maxStreamSeconds * rate;
    long long count = 0;
    int got;
    while ((got = read(block.data(), measureChunkFrames)) > 0) {
        count += got;
        if (count > longest) return fail("too long (more than a day)");
    }
    if (count == 0) return false;
    frameCount = count;
    exact = true;
    return seek(0) || fail("can't go back to the start");
}

ofSoundDecoder::Outcome ofSoundDecoder::openSndfile() {
    SF_INFO info;
    std::memset(&info, 0, sizeof info);
    const int copy = fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (copy < 0) {
        fail("can't open the file");
        return Outcome::refused;
    }
    sndfile = sf_open_fd(copy, SFM_READ, &info, SF_TRUE);  // libsndfile closes the copy, also on failure
    if (!sndfile) return Outcome::tryNext;
    if (sndfileMisreads(info.format) || info.channels > maxChannels) {
        sf_close(sndfile);
        sndfile = nullptr;
        return Outcome::tryNext;
    }
    channelCount = info.channels;
    rate = info.samplerate;
    frameCount = info.frames;
    // Integer files scaled to -1..1 as floats, without clipping surprises.
    sf_command(sndfile, SFC_SET_NORM_FLOAT, nullptr, SF_TRUE);
    return Outcome::opened;
}

ofSoundDecoder::Outcome ofSoundDecoder::openMpeg(bool scan) {
    static std::once_flag initialised;
    std::call_once(initialised, [] { mpg123_init(); });
    int error = MPG123_OK;
    mpeg = mpg123_new(nullptr, &error);
    if (!mpeg) {
        fail("can't decode MPEG audio");
        return Outcome::refused;
    }
    // Quiet: no notes on standard error about broken frames.
    mpg123_param(mpeg, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_FORCE_FLOAT | MPG123_SKIP_ID3V2, 0);
    mpg123_param(mpeg, MPG123_RESYNC_LIMIT, 16384, 0);
    mpg123_format_none(mpeg);
    const long* rates = nullptr;
    std::size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    for (std::size_t i = 0; i < rateCount; ++i)
        mpg123_format(mpeg, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);
    long sampleRate = 0;
    int channels = 0, encoding = 0;
    if (mpg123_open_fd(mpeg, fd) != MPG123_OK ||
        mpg123_getformat(mpeg, &sampleRate, &channels, &encoding) != MPG123_OK || encoding != MPG123_ENC_FLOAT_32) {
        mpg123_delete(mpeg);
        mpeg = nullptr;
        return Outcome::tryNext;
    }
    // The output format stays as it is for the whole file.
    mpg123_format_none(mpeg);
    mpg123_format(mpeg, sampleRate, channels, encoding);
    channelCount = channels;
    rate = static_cast<int>(sampleRate);
    // Without a header that counts the frames, the length announced is a
    // guess from the first frame's size: the frames are counted instead.
    // An encoder's info frame counts them exactly (some count themselves
    // too): fewer found means the file lost its tail.
    const off_t announced = mpg123_length(mpeg);
    long padding = -1;
    mpg123_getstate(mpeg, MPG123_ENC_PADDING, &padding, nullptr);
    if (scan && (mpg123_scan(mpeg) != MPG123_OK || mpg123_seek(mpeg, 0, SEEK_SET) != 0)) {
        fail("not a sound file");
        return Outcome::refused;
    }
    const off_t length = mpg123_length(mpeg);
    if (padding >= 0 && length + infoFrameSlack < announced) {
        fail("truncated file");
        return Outcome::refused;
    }
    frameCount = length > 0 ? static_cast<long long>(length) : 0;
    return Outcome::opened;
}

ofSoundDecoder::Outcome ofSoundDecoder::openFFmpeg(const std::string& path) {
    const int copy = fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (copy < 0) {
        fail("can't open the file");
        return Outcome::refused;
    }
    ffmpeg = std::make_unique<ofSoundFFmpegReader>();
    reason.clear();
    if (!ffmpeg->open(copy, path, reason)) {
        ffmpeg.reset();
        return Outcome::refused;
    }
    channelCount = ffmpeg->channels();
    rate = ffmpeg->sampleRate();
    frameCount = 0;
    return Outcome::opened;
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
    } else if (ffmpeg) {
        got = ffmpeg->read(out, nFrames);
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
    else if (ffmpeg) at = ffmpeg->seek(frame) ? frame : -1;
    if (at != frame) return false;
    position = frame;
    return true;
}
