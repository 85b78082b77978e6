// Writes the seed corpus of the movie fuzz target: tiny movies made with the
// framework's recorder and the test fixtures' muxing, each file prefixed
// with the byte that makes the target name it with the right extension.
//   movie_corpus DIR
#include "glint.h"
#include "support/movie_files.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The fuzz target's extensions, in its order: the first byte of a seed is an index into them.
const char* const extensions[] = {"mp4", "mov", "mkv", "webm", "avi", "ogv", "y4m", "flv", "mpg", "ts", "gif", "apng"};

// Copies the movie at made into dir/name with the extension's byte in
// front; false (and nothing written) unless the player loads it.
bool seed(const std::string& made, const std::string& dir, const std::string& name, const std::string& extension) {
    {
        ofVideoPlayer player;
        player.setUseTexture(false);
        if (!player.loadMovie(made)) return false;
    }
    int index = -1;
    for (int i = 0; i < static_cast<int>(sizeof extensions / sizeof extensions[0]); ++i)
        if (extension == extensions[i]) index = i;
    std::ifstream in(made, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(made);
    if (index < 0 || bytes.empty()) return false;
    std::ofstream out(dir + "/" + name, std::ios::binary | std::ios::trunc);
    out.put(static_cast<char>(index));
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    std::printf("%s: %zu bytes\n", name.c_str(), bytes.size() + 1);
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: movie_corpus DIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    std::filesystem::create_directories(dir);
    const std::string scratch = (std::filesystem::temp_directory_path() / "glint-movie-corpus").string();
    std::filesystem::create_directories(scratch);
    bool ok = true;
    // Pictures alone, one per recorder format the player reads back.
    for (const char* extension : {"mp4", "mov", "webm", "apng"}) {
        const std::string made = scratch + "/seed." + extension;
        ok = ok && glintTest::writeIndexMovie(made, 6, 12.0f, 32, 24) && seed(made, dir, extension, extension);
    }
    // Pictures with sound: a quarter second of a 440 Hz tone at 8 kHz.
    std::vector<float> tone(2000);
    for (size_t i = 0; i < tone.size(); ++i) tone[i] = 0.5f * static_cast<float>(std::sin(2 * 3.14159265358979 * 440 * i / 8000.0));
    const std::string pcm = scratch + "/pcm.mkv";
    ok = ok && glintTest::writeIndexMovieWithSound(pcm, 3, 12.0f, tone, 1, 8000, glintTest::MovieSound::Pcm, 32, 24) &&
         seed(pcm, dir, "mkv-pcm-sound", "mkv");
    const std::string aac = scratch + "/aac.mp4";
    ok = ok && glintTest::writeIndexMovieWithSound(aac, 3, 12.0f, tone, 1, 8000, glintTest::MovieSound::Aac, 32, 24) &&
         seed(aac, dir, "mp4-aac-sound", "mp4");
    // A raw movie with a hand-written header.
    const std::string raw = scratch + "/raw.y4m";
    glintTest::writeY4m(raw, "W16 H16 F10:1", 16, 16, 3);
    ok = ok && seed(raw, dir, "y4m", "y4m");
    std::filesystem::remove_all(scratch);
    if (!ok) std::fprintf(stderr, "movie_corpus: a seed could not be made\n");
    return ok ? 0 : 1;
}
