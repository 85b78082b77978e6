// Movies as other programs write them, made with the ffmpeg command from a
// movie of index frames: millisecond timestamps, fragments, frames that
// decode to nothing, edit lists, variable rates, display matrices. Each
// must hold the frames the ffmpeg command decodes, show its frame n for the
// first, middle and last, and play every frame in turn.
#include "glint.h"
#include "support/movie_files.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using glintTest::indexOfPixels;

const std::vector<std::string> h264 = {"-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p"};

std::vector<std::string> join(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Mean difference per byte of two RGB frames.
double meanDifference(const unsigned char* a, const std::vector<unsigned char>& b) {
    double sum = 0;
    for (size_t i = 0; i < b.size(); ++i) sum += std::abs(static_cast<int>(a[i]) - static_cast<int>(b[i]));
    return b.empty() ? 0.0 : sum / static_cast<double>(b.size());
}

// A movie made in passes of the ffmpeg command, each reading the file the
// one before wrote ("IN" in its arguments; the first reads the index movie).
struct MovieKind {
    const char* name;
    const char* file;
    std::vector<std::vector<std::string>> passes;
    int width;  // the picture as FFmpeg shows it
    int height;
    bool sound = false;  // its sound track leads the clock: play is checked by the sound tests
};

class MovieKindTest : public ::testing::TestWithParam<MovieKind> {
protected:
    glintTest::TempFolder folder;
    const std::string dir = folder.path();
};

using ClockedPlayer = glintTest::ClockedPlayer<50>;

TEST_P(MovieKindTest, FramesAreThoseFfmpegDecodes) {
    const MovieKind& kind = GetParam();
    std::string in = dir + "/index.mkv";
    ASSERT_TRUE(glintTest::writeIndexMovie(in, 40, 30.0f));
    for (size_t pass = 0; pass < kind.passes.size(); ++pass) {
        const std::string out = dir + "/" + (pass + 1 == kind.passes.size() ? "" : std::to_string(pass) + "-") + kind.file;
        std::vector<std::string> arguments;
        for (const std::string& a : kind.passes[pass]) arguments.push_back(a == "IN" ? in : a);
        arguments.push_back(out);
        ASSERT_TRUE(glintTest::runFfmpeg(arguments)) << kind.name << " pass " << pass;
        in = out;
    }
    const std::vector<std::vector<unsigned char>> frames = glintTest::ffmpegFrames(in, kind.width, kind.height);
    ASSERT_GT(frames.size(), 1u);

    testing::internal::CaptureStderr();
    ClockedPlayer player;
    player.setUseTexture(false);
    ASSERT_TRUE(player.loadMovie(in));
    EXPECT_EQ(player.getWidth(), kind.width);
    EXPECT_EQ(player.getHeight(), kind.height);
    const int total = player.getTotalNumFrames();
    EXPECT_EQ(total, static_cast<int>(frames.size()));
    EXPECT_NEAR(player.getDuration(), total / player.getFrameRate(), 1e-3);
    // Each frame FFmpeg shows and its index picture (rotated ones read as
    // whatever the stripes then say, alike on both sides).
    auto expectFrame = [&](int n, const char* how) {
        ASSERT_LT(static_cast<size_t>(n), frames.size());
        EXPECT_EQ(player.getCurrentFrame(), n) << how;
        EXPECT_EQ(indexOfPixels(player.getPixels(), kind.width, kind.height),
                  indexOfPixels(frames[n].data(), kind.width, kind.height))
            << how << " " << n;
        EXPECT_LT(meanDifference(player.getPixels(), frames[n]), 4.0) << how << " " << n;
    };
    for (int n : {total / 2, total - 1, 0}) {
        player.setFrame(n);
        expectFrame(n, "setFrame");
    }
    // Played on its clock, every frame in its turn, none skipped or repeated.
    if (kind.sound) {
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        return;
    }
    player.setLoopState(OF_LOOP_NONE);
    const double start = player.now;
    player.play();
    for (int n = 0; n < total; ++n) {
        player.now = start + (n + 0.5) / player.getFrameRate();
        player.update();
        expectFrame(n, "playing");
        if (HasFailure()) break;
    }
    player.now = start + (total + 1.0) / player.getFrameRate();
    player.update();
    EXPECT_TRUE(player.getIsMovieDone());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// Timestamps a few milliseconds off the frame grid, as a camera writes them.
const std::vector<std::string> jitter = {"-i", "IN", "-vf", "setpts=(N/30+0.004*mod(N\\,3))/TB", "-fps_mode", "passthrough",
                                         "-enc_time_base", "1:1000"};

INSTANTIATE_TEST_SUITE_P(
    Kinds, MovieKindTest,
    ::testing::Values(
        MovieKind{"MillisecondMkv", "jitter.mkv", {join(jitter, h264)}, 64, 48},
        MovieKind{"MillisecondFlv", "jitter.flv", {join(jitter, {"-c:v", "flv1", "-q:v", "2"})}, 64, 48},
        MovieKind{"MkvWithVorbisAt29_97",
                  "vorbis.mkv",
                  {join({"-i", "IN", "-f", "lavfi", "-i", "sine=frequency=440:duration=2", "-map", "0:v", "-map", "1:a",
                         "-r", "30000/1001", "-c:a", "libvorbis", "-shortest"},
                        h264)},
                  64,
                  48,
                  true},
        MovieKind{"PartlyFragmentedMp4", "partly.mp4", {join({"-i", "IN", "-g", "5", "-movflags", "frag_keyframe"}, h264)}, 64, 48},
        MovieKind{"FragmentedMp4", "fragments.mp4",
                  {join({"-i", "IN", "-g", "5", "-movflags", "frag_keyframe+empty_moov"}, h264)}, 64, 48},
        MovieKind{"AviWithDroppedFrames", "gaps.avi",
                  {{"-i", "IN", "-vf", "setpts=(N+floor(N/10))/(30*TB)", "-fps_mode", "passthrough", "-c:v", "mpeg4", "-q:v", "2"}},
                  64,
                  48},
        MovieKind{"H264Avi", "h264.avi", {join({"-i", "IN"}, h264)}, 64, 48},
        MovieKind{"Mp4WithEditList",
                  "cut.mp4",
                  {join({"-i", "IN", "-g", "10", "-bf", "2"}, h264), {"-ss", "0.2", "-noaccurate_seek", "-i", "IN", "-c", "copy"}},
                  64,
                  48},
        MovieKind{"VariableRateMp4", "vfr.mp4",
                  {join({"-i", "IN", "-vf", "setpts=(N/30+if(gte(N\\,20)\\,(N-20)/30\\,0))/TB", "-fps_mode", "passthrough"}, h264)},
                  64,
                  48},
        MovieKind{"Vp8Webm", "vp8.webm", {{"-i", "IN", "-c:v", "libvpx", "-deadline", "realtime", "-b:v", "1M"}}, 64, 48},
        MovieKind{"TransportStream", "index.ts", {join({"-i", "IN"}, h264)}, 64, 48},
        MovieKind{"MpegProgramStream", "index.mpg", {{"-i", "IN", "-c:v", "mpeg2video", "-q:v", "2"}}, 64, 48},
        MovieKind{"TurnedBy90", "turn90.mp4",
                  {join({"-i", "IN"}, h264), {"-i", "IN", "-c", "copy", "-metadata:s:v", "rotate=90"}}, 48, 64},
        MovieKind{"TurnedBy180", "turn180.mp4",
                  {join({"-i", "IN"}, h264), {"-i", "IN", "-c", "copy", "-metadata:s:v", "rotate=180"}}, 64, 48},
        MovieKind{"TurnedBy270", "turn270.mp4",
                  {join({"-i", "IN"}, h264), {"-i", "IN", "-c", "copy", "-metadata:s:v", "rotate=270"}}, 48, 64}),
    [](const auto& info) { return std::string(info.param.name); });

// A long movie's position read and set again keeps its frame, however many
// frames a float must tell apart.
TEST(MoviePositionTest, RoundTripKeepsTheFrameOfALongMovie) {
    const glintTest::TempFolder folder;
    const std::string& dir = folder.path();
    glintTest::writeY4m(dir + "/long.y4m", "W2 H2 F30:1", 2, 2, 54000);
    ofVideoPlayer player;
    player.setUseTexture(false);
    ASSERT_TRUE(player.loadMovie(dir + "/long.y4m"));
    ASSERT_EQ(player.getTotalNumFrames(), 54000);
    std::vector<int> frames = {1910, 53998, 53999};
    for (int n = 1; n < 54000; n += 97) frames.push_back(n);
    for (int n : frames) {
        player.setFrame(n);
        player.setPosition(player.getPosition());
        ASSERT_EQ(player.getCurrentFrame(), n);
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
