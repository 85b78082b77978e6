// Broken, odd and special files where a sound should be, made by the tests
// themselves: shared by the in-process sound tests and the process tests.
#pragma once

#include <sndfile.h>
#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace glintTest {

struct BadSoundCase {
    const char* name;
    const char* file;                                   // the name loaded, in the directory given to make
    std::function<bool(const std::string& dir)> make;   // false when the file could not be made
};

namespace soundFiles {

inline std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

inline bool put(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    return static_cast<bool>(out);
}

// A second of a 440 Hz tone in the given libsndfile format, as bytes.
inline std::string tone(const std::string& dir, int format, int sampleRate = 44100) {
    const std::string path = dir + "/.tone-source";
    SF_INFO info{};
    info.channels = 1;
    info.samplerate = sampleRate;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) return "";
    std::vector<float> samples(static_cast<std::size_t>(sampleRate));
    for (int i = 0; i < sampleRate; ++i)
        samples[i] = 0.5f * static_cast<float>(std::sin(2 * 3.14159265358979 * 440 * i / sampleRate));
    sf_writef_float(file, samples.data(), sampleRate);
    sf_close(file);
    const std::string bytes = slurp(path);
    std::filesystem::remove(path);
    return bytes;
}

inline std::string randomBytes(std::size_t n, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(n, '\0');
    for (char& c : bytes) c = static_cast<char>(random() & 0xff);
    return bytes;
}

inline void setLittle(std::string& bytes, std::size_t at, unsigned value, int size) {
    for (int i = 0; i < size; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xff);
}

// The first half of a good file.
inline bool half(const std::string& dir, const char* name, int format) {
    const std::string bytes = tone(dir, format);
    return !bytes.empty() && put(dir + "/" + name, bytes.substr(0, bytes.size() / 2));
}

// A 16-bit mono WAV with fields of its 44-byte header changed: (offset,
// value, size in bytes) each.
struct Field {
    std::size_t at;
    unsigned value;
    int size;
};
inline bool patchedWav(const std::string& dir, const char* name, std::initializer_list<Field> fields) {
    std::string bytes = tone(dir, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    if (bytes.size() < 44 || bytes.compare(36, 4, "data") != 0) return false;
    for (const Field& f : fields) setLittle(bytes, f.at, f.value, f.size);
    return put(dir + "/" + name, bytes);
}

}  // namespace soundFiles

inline std::ostream& operator<<(std::ostream& out, const BadSoundCase& c) { return out << c.name; }

// Every one of these must be refused by loadSound, with one warning line.
inline std::vector<BadSoundCase> badSoundCases() {
    using namespace soundFiles;
    const std::string text = "This is a text file, not sound.\nIt has two lines.\n";
    return {
        {"Missing", "missing.wav", [](const std::string&) { return true; }},
        {"ZeroBytesWav", "empty.wav", [](const std::string& d) { return put(d + "/empty.wav", ""); }},
        {"ZeroBytesMp3", "empty.mp3", [](const std::string& d) { return put(d + "/empty.mp3", ""); }},
        {"RandomBytesWav", "random.wav", [](const std::string& d) { return put(d + "/random.wav", randomBytes(8192, 1)); }},
        {"RandomBytesMp3", "random.mp3", [](const std::string& d) { return put(d + "/random.mp3", randomBytes(8192, 2)); }},
        {"RandomBytesOgg", "random.ogg", [](const std::string& d) { return put(d + "/random.ogg", randomBytes(8192, 3)); }},
        {"TextAsWav", "text.wav", [text](const std::string& d) { return put(d + "/text.wav", text); }},
        {"TextAsMp3", "text.mp3", [text](const std::string& d) { return put(d + "/text.mp3", text); }},
        {"TruncatedWav", "cut.wav", [](const std::string& d) { return half(d, "cut.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16); }},
        {"TruncatedFlac", "cut.flac", [](const std::string& d) { return half(d, "cut.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16); }},
        {"TruncatedMp3", "cut.mp3",
         [](const std::string& d) { return half(d, "cut.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III); }},
        {"TruncatedOgg", "cut.ogg", [](const std::string& d) { return half(d, "cut.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS); }},
        {"Directory", "folder.wav",
         [](const std::string& d) { return std::filesystem::create_directory(d + "/folder.wav"); }},
        // Opening a FIFO with no writer blocks for ever.
        {"Fifo", "pipe.wav", [](const std::string& d) { return mkfifo((d + "/pipe.wav").c_str(), 0600) == 0; }},
        {"DeviceZero", "zero.wav",
         [](const std::string& d) {
             std::filesystem::create_symlink("/dev/zero", d + "/zero.wav");
             return true;
         }},
        // A WAV whose header announces 4 GB of samples.
        {"WavAnnouncesGigabytes", "huge.wav",
         [](const std::string& d) {
             return patchedWav(d, "huge.wav", {{4, 0xfffffff0u, 4}, {40, 0xffffff00u, 4}});
         }},
        // A FLAC whose stream information announces 2^35 frames.
        {"FlacAnnouncesGigabytes", "huge.flac",
         [](const std::string& d) {
             std::string bytes = tone(d, SF_FORMAT_FLAC | SF_FORMAT_PCM_16);
             if (bytes.size() < 26 || bytes.compare(0, 4, "fLaC") != 0) return false;
             bytes[21] = static_cast<char>((bytes[21] & 0xf0) | 0x08);
             for (int i = 22; i < 26; ++i) bytes[i] = 0;
             return put(d + "/huge.flac", bytes);
         }},
        // A FLAC announcing three hours: too long to hold in memory, and cut short.
        {"FlacAnnouncesHours", "hours.flac",
         [](const std::string& d) {
             std::string bytes = tone(d, SF_FORMAT_FLAC | SF_FORMAT_PCM_16);
             if (bytes.size() < 26 || bytes.compare(0, 4, "fLaC") != 0) return false;
             const unsigned long long frames = 3ULL * 3600 * 44100;
             bytes[21] = static_cast<char>((bytes[21] & 0xf0) | ((frames >> 32) & 0x0f));
             for (int i = 0; i < 4; ++i) bytes[22 + i] = static_cast<char>((frames >> (24 - 8 * i)) & 0xff);
             return put(d + "/hours.flac", bytes);
         }},
        {"AbsurdChannelCount", "channels.wav", [](const std::string& d) { return patchedWav(d, "channels.wav", {{22, 1000, 2}}); }},
        {"AbsurdSampleRate", "rate.wav", [](const std::string& d) { return patchedWav(d, "rate.wav", {{24, 0x7fffffffu, 4}}); }},
        {"TinySampleRate", "slow.wav", [](const std::string& d) { return patchedWav(d, "slow.wav", {{24, 3, 4}}); }},
    };
}

}  // namespace glintTest
