// raw-vbo-reference: vbo-bench's terrain with no framework, freeglut and
// GL: the model uploaded once into an array buffer (positions, then
// colours) and an index buffer, drawn each frame with glDrawElements under
// the same pixel view, turn and depth test, paced the way the frame paces.
// libepoxy's headers must come before any other GL header.
#include <epoxy/gl.h>

#include "bench_common.h"
#include "terrain_model.h"

#include <GL/freeglut.h>
#include <GL/glu.h>
#include <GL/glx.h>

#include <cmath>
#include <cstdlib>
#include <ctime>

namespace {

// GLUT callbacks receive no argument of the program's own, so the frame state is kept in globals.
// After main has opened the window and filled the two buffers, the GLUT loop takes over: idle
// waits out the pacing period and asks for a redraw, and display draws and counts one frame. When
// the count reaches the requested number, idle reports the run and exits the process.
constexpr int windowWidth = 1024;
constexpr int windowHeight = 768;
bench::RunClock runClock;
bench::Options options;
GLuint arrayBuffer = 0;
GLuint indexBuffer = 0;
GLsizei indexCount = 0;
std::size_t colorsAt = 0;      // byte offset of the colours in the array buffer
int frameCount = 0;
int millisPerFrame = 0;        // pacing period; 0 = unpaced
long long previousIdleMillis = 0;

long long nowMillis() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000LL + ts.tv_nsec / 1000000LL;
}

void sleepMillis(long long ms) {
    if (ms <= 0) return;
    timespec request{static_cast<time_t>(ms / 1000), static_cast<long>((ms % 1000) * 1000000L)};
    // nanosleep writes the unslept time back into request, so a sleep broken by a signal resumes
    // with the remainder.
    while (nanosleep(&request, &request) == -1) {}
}

void setSwapInterval(int interval) {
    using SwapIntervalMESA = int (*)(unsigned);
    auto mesa = reinterpret_cast<SwapIntervalMESA>(
        glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glXSwapIntervalMESA")));
    if (mesa) mesa(static_cast<unsigned>(interval));
}

void upload() {
    // The model may go out of scope on return because glBufferData and glBufferSubData copy it.
    // With 100 vertices, positions would fill bytes 0 to 1199 and the colours, four bytes a
    // vertex, would start at 1200.
    const bench::TerrainModel model;
    const std::size_t positionBytes = model.positions.size() * sizeof(float);
    colorsAt = positionBytes;
    glGenBuffers(1, &arrayBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, arrayBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(positionBytes + model.colors.size()), nullptr, GL_STATIC_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(positionBytes), model.positions.data());
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(positionBytes), static_cast<GLsizeiptr>(model.colors.size()),
                    model.colors.data());
    glGenBuffers(1, &indexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(model.indices.size() * sizeof(unsigned int)),
                 model.indices.data(), GL_STATIC_DRAW);
    indexCount = static_cast<GLsizei>(model.indices.size());
}

// The framework's pixel view: one unit a pixel at z = 0, origin top-left.
void setupScreen(int w, int h) {
    const float halfFov = 0.5235988f;
    // The eye distance at which h units fill the 60 degree field: for h = 768, 384 / tan(30
    // degrees) is about 665, which puts the clipping planes near 66.5 and 6651.
    const float dist = (h / 2.0f) / std::tan(halfFov);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(60.0, static_cast<float>(w) / static_cast<float>(h), dist / 10.0f, dist * 10.0f);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(w / 2.0f, h / 2.0f, dist, w / 2.0f, h / 2.0f, 0.0, 0.0, 1.0, 0.0);
    // The translation acts on a vertex before the scale, so together they map y to h - y: 0 goes
    // to 768, the top edge, and 768 goes to 0.
    glScalef(1.0f, -1.0f, 1.0f);
    glTranslatef(0.0f, -static_cast<float>(h), 0.0f);
}

void idle() {
    // There is nothing to wait out until a frame has been drawn. At 60 fps the period truncates to
    // 16 ms, so 5 ms elapsed gives a sleep of 11.
    if (frameCount != 0 && millisPerFrame > 0) {
        const long long elapsed = nowMillis() - previousIdleMillis;
        if (elapsed <= millisPerFrame) sleepMillis(millisPerFrame - elapsed);
    }
    previousIdleMillis = nowMillis();
    if (frameCount == options.frames) {
        runClock.finish(frameCount, indexCount / 3);
        std::exit(0);
    }
    glutPostRedisplay();
}

void display() {
    glViewport(0, 0, windowWidth, windowHeight);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    setupScreen(windowWidth, windowHeight);
    glEnable(GL_DEPTH_TEST);
    glPushMatrix();
    // Vertices meet these calls in reverse: turned about the model's z axis, tilted about x, then
    // moved to the window centre.
    glTranslatef(windowWidth / 2.0f, windowHeight / 2.0f, 0.0f);
    glRotatef(bench::TerrainModel::tilt, 1.0f, 0.0f, 0.0f);
    glRotatef(bench::TerrainModel::turn(frameCount), 0.0f, 0.0f, 1.0f);
    glBindBuffer(GL_ARRAY_BUFFER, arrayBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, nullptr);
    // With an array buffer bound, the pointer argument is read as a byte offset into it, so the
    // bind above must come first.
    glColorPointer(4, GL_UNSIGNED_BYTE, 0, reinterpret_cast<const void*>(colorsAt));
    glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr);
    glDisableClientState(GL_COLOR_ARRAY);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glPopMatrix();
    glDisable(GL_DEPTH_TEST);
    glutSwapBuffers();
    if (frameCount == 0) runClock.firstFramePresented();
    ++frameCount;
}

}  // namespace

int main(int argc, char** argv) {
    if (!bench::parseOptions(argc, argv, options)) return 2;
    // GLUT is shown only the program name, so it does not try to parse the bench options.
    int glutArgc = 1;
    glutInit(&glutArgc, argv);
    glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_ALPHA | GLUT_DEPTH);
    glutInitWindowSize(windowWidth, windowHeight);
    glutCreateWindow("raw-vbo-reference");
    setSwapInterval(options.fps > 0 ? 1 : 0);
    if (options.fps > 0) millisPerFrame = static_cast<int>(1000.0f * (1.0f / static_cast<float>(options.fps)));
    // Needs the GL context that glutCreateWindow made current, and comes before runClock.start().
    upload();
    glutIdleFunc(idle);
    glutDisplayFunc(display);
    runClock.start();
    glutMainLoop();
    return 0;
}
