// The movie recorder: RGB frames (a sketch's window, an image) written to a
// movie file through FFmpeg, the container and codec chosen by the name.
#pragma once

#include <memory>
#include <string>

class ofImage;

class ofVideoRecorder {
public:
    ofVideoRecorder();
    ofVideoRecorder(const ofVideoRecorder&) = delete;
    ofVideoRecorder& operator=(const ofVideoRecorder&) = delete;
    // Finishes the file if it is still open.
    ~ofVideoRecorder();

    // Starts a movie of width x height pixels at fps frames a second, in the
    // data folder. The name says what is written: .mp4, .mov or .mkv H.264
    // (yuv420p, plays everywhere), .webm VP9, .webp animated WebP (the
    // README picture), .apng animated PNG (lossless); H.264 takes even sides
    // only, so an odd width or height gets its last column or row repeated
    // once. False with an error
    // line when the name, size or rate is unusable or the file can't be
    // created; an open movie is finished first.
    bool open(std::string path, int width, int height, float fps);
    // Adds one frame: width x height RGB pixels, rows top to bottom. False
    // with an error line when nothing is open or encoding or writing fails
    // (a full disk, a file-size limit); from that failure on every frame is
    // refused with false and no further line.
    bool addFrame(const unsigned char* rgbPixels);
    // Adds an image (grey, RGB or RGBA) of the movie's size; another size is
    // refused with an error line.
    bool addFrame(const ofImage& image);
    // Finishes the file; false with an error line when something could not
    // be written, false without one after a failed addFrame (the file is
    // only closed). Without an open movie it does nothing and returns false.
    bool close();

    bool isOpen() const;
    // Frames added since open.
    int getFrameCount() const;

private:
    struct Output;
    std::unique_ptr<Output> output;  // the movie being written; null when none
};
