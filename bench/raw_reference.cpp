// raw-reference: the fountain's workload with no framework at all, straight
// freeglut and GL 1.x. Every particle is drawn with the literal sequence:
// blend on, blend function one/one, colour, bound texture, a four-vertex
// client-array fan, blend off. The yardstick for framework overhead.
#include "bench_common.h"
#include "fountain_model.h"

#include <GL/freeglut.h>
#include <GL/glext.h>
#include <GL/glu.h>
#include <GL/glx.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>

namespace {

constexpr int windowWidth = 1024;
constexpr int windowHeight = 768;

bench::RunClock runClock;                     // wall and CPU time of the run
bench::Options options;                       // the command line
std::unique_ptr<bench::FountainModel> model;  // the particles
std::vector<std::string> readmeLines;         // lines of the panel, if any
// The target, the texture and the two far coordinates are set together by loadSprite() and must
// agree.
GLenum spriteTarget = GL_TEXTURE_2D;          // rectangle texture where offered
GLuint spriteTexture = 0;
float spriteMaxS = 1.0f;                      // texture coordinates of the picture's far edges
float spriteMaxT = 1.0f;
int frameCount = 0;                           // frames presented
int millisPerFrame = 0;                       // pacing period; 0 = unpaced
// When idle() last finished its pacing sleep; the next frame's period is measured from here.
unsigned previousIdleMillis = 0;
// Zero until main() sets it, so the first nowMillis() call returns the raw clock, which then
// becomes the zero point.
unsigned startMillis = 0;
float smoothedFrameRate = 60.0f;              // measured rate shown in the status line
float previousFrameSeconds = 0.0f;

unsigned nowMillis() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // Unsigned subtraction keeps the difference right even when the cast millisecond count has
    // wrapped round.
    return static_cast<unsigned>(ts.tv_sec * 1000ull + ts.tv_nsec / 1000000ull) - startMillis;
}

void sleepMillis(int ms) {
    if (ms <= 0) return;
    timespec request{ms / 1000, (ms % 1000) * 1000000L};
    // When a signal cuts the sleep short, nanosleep stores the time left in request, and the next
    // pass sleeps just that remainder.
    while (nanosleep(&request, &request) == -1) {}
}

// Acts on the current GL context, so the window must exist first. When the lookup gives no
// function, the interval stays as the driver has it.
void setSwapInterval(int interval) {
    using SwapIntervalMESA = int (*)(unsigned);
    auto mesa = reinterpret_cast<SwapIntervalMESA>(
        glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glXSwapIntervalMESA")));
    if (mesa) mesa(static_cast<unsigned>(interval));
}

void loadSprite() {
    const bench::Sprite sprite = bench::loadSprite("data/circle.png");
    if (sprite.width == 0) {
        std::fprintf(stderr, "raw-reference: data/circle.png is missing or unreadable\n");
        std::exit(1);
    }
    // The extension string can be read only with a context current, which is why main() creates
    // the window before calling this.
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (extensions && std::strstr(extensions, "GL_ARB_texture_rectangle")) {
        spriteTarget = GL_TEXTURE_RECTANGLE_ARB;
        // Rectangle textures are addressed in texels, not 0 to 1, so the far edges of a 64x64
        // picture lie at 64.
        spriteMaxS = static_cast<float>(sprite.width);
        spriteMaxT = static_cast<float>(sprite.height);
    }
    glGenTextures(1, &spriteTexture);
    glBindTexture(spriteTarget, spriteTexture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(spriteTarget, 0, GL_RGBA, sprite.width, sprite.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 sprite.rgba.data());
    glTexParameteri(spriteTarget, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // The default minifying filter expects mipmaps; only level 0 is uploaded, so a plain filter is
    // needed for the texture to be usable.
    glTexParameteri(spriteTarget, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(spriteTarget, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(spriteTarget, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Multiplies each texel by the current colour, which is how one sprite serves particles of
    // every colour.
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
}

// One pixel per unit, origin top-left, y down: a perspective camera looking
// at the z = 0 plane from the distance where 60 degrees cover the height.
void setupScreen(int w, int h) {
    const float halfFov = 0.5235988f;
    const float eyeX = w / 2.0f;
    const float eyeY = h / 2.0f;
    // For a height of 768 this is 384 / tan(30 degrees), about 665, with the near and far planes
    // at about 66.5 and 6651, well to either side of the z = 0 plane.
    const float dist = eyeY / std::tan(halfFov);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(60.0, static_cast<float>(w) / static_cast<float>(h), dist / 10.0f, dist * 10.0f);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(eyeX, eyeY, dist, eyeX, eyeY, 0.0, 0.0, 1.0, 0.0);
    // The translation reaches a vertex before the flip: y = 0 becomes -768 and then 768, the top
    // of the view, while y = 768 ends at 0, the bottom. Swapping the two calls would move the
    // picture out of view.
    glScalef(1.0f, -1.0f, 1.0f);
    glTranslatef(0.0f, -static_cast<float>(h), 0.0f);
}

void drawParticles() {
    // State is set and undone for each particle, not once round the loop, since that full sequence
    // is the cost being measured.
    for (const bench::ModelParticle& p : model->particles) {
        glEnable(GL_BLEND);
        // Adds the sprite to what is already there: black texels change nothing, and overlapping
        // particles brighten whatever their order.
        glBlendFunc(GL_ONE, GL_ONE);
        glColor4f(p.r / 255.0f, p.g / 255.0f, p.b / 255.0f, 1.0f);
        glEnable(spriteTarget);
        glBindTexture(spriteTarget, spriteTexture);
        const float x = p.x - p.size * 0.5f;
        const float y = p.y - p.size * 0.5f;
        const GLfloat texCoords[8] = {0.0f, 0.0f, spriteMaxS, 0.0f, spriteMaxS, spriteMaxT, 0.0f, spriteMaxT};
        const GLfloat vertices[8] = {x, y, x + p.size, y, x + p.size, y + p.size, x, y + p.size};
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(2, GL_FLOAT, 0, texCoords);
        // The arrays live on the stack; glDrawArrays reads them before it returns, so they need to
        // last only this one pass.
        glVertexPointer(2, GL_FLOAT, 0, vertices);
        glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glDisable(spriteTarget);
        glDisable(GL_BLEND);
    }
}

void drawText(const std::string& text, float x, float y) {
    // The raster position takes the current colour and matrix at this call, so both must be set
    // beforehand; a later glColor would not affect the text.
    glRasterPos2f(x, y);
    glutBitmapString(GLUT_BITMAP_8_BY_13, reinterpret_cast<const unsigned char*>(text.c_str()));
}

// Relies on the vertex array that main() leaves enabled. The same four corners serve as a filled
// fan or as an outline loop, as mode asks.
void drawRect(float x, float y, float w, float h, GLenum mode) {
    const GLfloat vertices[8] = {x, y, x + w, y, x + w, y + h, x, y + h};
    glVertexPointer(2, GL_FLOAT, 0, vertices);
    glDrawArrays(mode, 0, 4);
}

void drawPanel() {
    const int n = static_cast<int>(readmeLines.size());
    // Twelve pixels a line, with two lines more than the text: three lines give 60, their
    // baselines at 12, 24 and 36 and the hint's at 48.
    const float textHeight = static_cast<float>((n + 2) * 12);
    glPushMatrix();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Centres the panel: with three lines the origin moves to (188, 354), and the box drawn from
    // (-10, -10) leaves a margin round the text.
    glTranslatef((windowWidth - 648) * 0.5f, (windowHeight - textHeight) * 0.5f, 0.0f);
    glColor4f(0.0f, 0.0f, 0.0f, 230.0f / 255.0f);
    drawRect(-10.0f, -10.0f, 658.0f, textHeight + 10.0f, GL_TRIANGLE_FAN);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    drawRect(-10.0f, -10.0f, 658.0f, textHeight + 10.0f, GL_LINE_LOOP);
    for (int i = 0; i < n; ++i) drawText(readmeLines[i], 0.0f, static_cast<float>(12 * i + 12));
    glColor4f(170.0f / 255.0f, 170.0f / 255.0f, 170.0f / 255.0f, 1.0f);
    drawText("Press any key to hide this message", 0.0f, static_cast<float>(12 * n + 12));
    glDisable(GL_BLEND);
    glPopMatrix();
}

void idle() {
    // The first frame has no earlier reading to pace against. At 30 frames a second the period is
    // 33 ms, so 10 ms of work is followed by a 23 ms sleep; a frame that overran gets none, and
    // the lost time is not made up.
    if (frameCount != 0 && millisPerFrame > 0) {
        const int elapsed = static_cast<int>(nowMillis() - previousIdleMillis);
        if (elapsed <= millisPerFrame) sleepMillis(millisPerFrame - elapsed);
    }
    previousIdleMillis = nowMillis();
    // Tested after the sleep, so the last frame's whole period is part of the measured time.
    if (frameCount == options.frames) {
        runClock.finish(frameCount, static_cast<int>(model->particles.size()));
        std::exit(0);
    }
    model->update(windowWidth, windowHeight);
    glutPostRedisplay();
}

void display() {
    glViewport(0, 0, windowWidth, windowHeight);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Must come before any drawing, since particles, text and panel all give their positions in
    // window pixels.
    setupScreen(windowWidth, windowHeight);
    drawParticles();

    glColor4f(1.0f, 0.0f, 128.0f / 255.0f, 1.0f);
    char status[64];
    std::snprintf(status, sizeof status, "FPS: %.7f", static_cast<double>(smoothedFrameRate));
    drawText(status, 10.0f, 20.0f);
    std::snprintf(status, sizeof status, "Particles: %d", static_cast<int>(model->particles.size()));
    drawText(status, 10.0f, 30.0f);
    if (!readmeLines.empty()) drawPanel();

    glutSwapBuffers();
    // Has to precede the increment below, which ends frame 0.
    if (frameCount == 0) runClock.firstFramePresented();

    const float now = static_cast<float>(static_cast<int>(nowMillis()) / 1000.0);
    const float diff = now - previousFrameSeconds;
    // Frames within the same millisecond give a difference of 0 and are left out, which avoids
    // dividing by it. Otherwise a tenth of the new rate is mixed in: at 30, a frame of 0.05 s (20
    // a second) gives 27 + 2 = 29.
    if (diff > 0.00001f) smoothedFrameRate = 0.9f * smoothedFrameRate + 0.1f * (1.0f / diff);
    previousFrameSeconds = now;
    ++frameCount;
}

}  // namespace

int main(int argc, char** argv) {
    if (!bench::parseOptions(argc, argv, options)) return 2;
    // GLUT is shown only the program name, so it does not try to interpret the benchmark's own
    // options.
    int glutArgc = 1;
    glutInit(&glutArgc, argv);
    glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_ALPHA | GLUT_DEPTH);
    glutInitWindowSize(windowWidth, windowHeight);
    glutCreateWindow("raw-reference");
    // Stays on for the whole run; drawParticles() and drawRect() set only the pointer.
    glEnableClientState(GL_VERTEX_ARRAY);
    setSwapInterval(options.fps > 0 ? 1 : 0);
    loadSprite();
    if (!options.readme.empty()) readmeLines = bench::readLines(options.readme);

    if (options.fps > 0) {
        // Cut to whole milliseconds, so 30 gives 33. The test above also keeps an fps of 0 out of
        // the division.
        millisPerFrame = static_cast<int>(1000.0f * (1.0f / static_cast<float>(options.fps)));
        smoothedFrameRate = static_cast<float>(options.fps);
    }
    // Must come before the first model update, which already draws from rand(); the same seed then
    // gives the same particles.
    std::srand(static_cast<unsigned>(options.seed));
    model = std::make_unique<bench::FountainModel>(static_cast<float>(windowWidth / 2),
                                                   static_cast<float>(windowHeight - 10), options.ppf);
    glutIdleFunc(idle);
    glutDisplayFunc(display);
    startMillis = nowMillis();
    // Started ahead of the first update, so that update's work is counted too.
    runClock.start();
    // The fountain updates once before its loop starts, then once a frame.
    model->update(windowWidth, windowHeight);
    // The run normally ends inside idle(), which prints the result and exits the process.
    glutMainLoop();
    return 0;
}
