// Fuzzes sound decoding through ofSoundDecoder, the reader behind
// ofSoundPlayer::loadSound, through each of its libraries (FFmpeg's among
// them, for what the first refuses: fuzz/make-sound-corpus seeds such
// files). The first byte picks the file name's extension (MPEG audio is
// chosen by name as well as by contents); the rest is written to a temporary
// file and opened. A file that opens must announce what it holds sanely,
// and reading it, seeking half-way, near the end and back to the start and
// reading again must stay within the buffers asked for.
#include "sound/ofSoundDecoder.h"

#include "fuzz_check.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const char* const extensions[] = {"wav", "mp3", "flac", "ogg", "opus", "aiff", "au", "caf", "w64", "mp2", "raw", "snd", "oga"};
constexpr std::size_t extensionCount = sizeof extensions / sizeof extensions[0];
constexpr int chunkFrames = 4096;
constexpr long long maxFramesRead = 1 << 20;  // keeps one input's run short

// Reads up to maxFramesRead frames; every sample read is touched.
long long readAll(ofSoundDecoder& decoder, std::vector<float>& buffer) {
    long long total = 0;
    while (total < maxFramesRead) {
        const int got = decoder.read(buffer.data(), chunkFrames);
        FUZZ_CHECK(got >= 0 && got <= chunkFrames, "read %d frames of %d", got, chunkFrames);
        if (got == 0) break;
        float sum = 0;
        for (int i = 0; i < got * decoder.channels(); ++i) sum += buffer[i];
        volatile float sink = sum;
        (void)sink;
        total += got;
    }
    return total;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string path = fuzzWriteScratchFile("sound", extensions[data[0] % extensionCount], data + 1, size - 1);
    if (path.empty()) return 0;

    ofSoundDecoder decoder;
    if (decoder.open(path)) {
        FUZZ_CHECK(decoder.channels() >= 1 && decoder.channels() <= 8, "%d channels", decoder.channels());
        FUZZ_CHECK(decoder.sampleRate() >= 1000 && decoder.sampleRate() <= 384000, "%d Hz", decoder.sampleRate());
        FUZZ_CHECK(decoder.frames() > 0 && decoder.frames() / decoder.sampleRate() <= ofSoundDecoder::maxStreamSeconds,
                   "%lld frames", decoder.frames());
        std::vector<float> buffer(static_cast<std::size_t>(chunkFrames) * decoder.channels());
        readAll(decoder, buffer);
        for (const long long to : {decoder.frames() / 2, decoder.frames() - 1, 0LL}) {
            if (!decoder.seek(to)) continue;
            FUZZ_CHECK(decoder.tell() == to, "at %lld after seeking to %lld", decoder.tell(), to);
            readAll(decoder, buffer);
        }
    } else {
        FUZZ_CHECK(!decoder.failure().empty(), "refused without a reason");
    }
    std::remove(path.c_str());
    return 0;
}
