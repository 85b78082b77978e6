// The camera and the lights drawing for real, read back: a box's silhouette
// against a projection worked out by hand, depth order through the camera,
// worldToScreen against the pixel a vertex lights, begin()/end() putting GL
// back, and lit faces brighter on the light's side.
#include "glint.h"
#include "support/capture.h"
#include "support/pixels.h"
#include "support/scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using glintTest::BlankWindowTest;
using glintTest::Rgb;

// A box of half-sizes h about centre c with outward normals, faces drawn
// with raw GL in one colour.
void rawBox(const ofVec3f& c, const ofVec3f& h, Rgb colour) {
    glColor3ub(static_cast<GLubyte>(colour.r), static_cast<GLubyte>(colour.g), static_cast<GLubyte>(colour.b));
    glBegin(GL_QUADS);
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {-1.0f, 1.0f}) {
            const int u = (axis + 1) % 3;
            const int v = (axis + 2) % 3;
            float n[3] = {0, 0, 0};
            n[axis] = sign;
            glNormal3fv(n);
            // Counter-clockwise seen from outside.
            const float us[4] = {-1, 1, 1, -1};
            const float vs[4] = {-1, -1, 1, 1};
            for (int k = 0; k < 4; ++k) {
                float p[3];
                p[axis] = sign;
                p[u] = us[k] * sign;
                p[v] = vs[k];
                glVertex3f(c.x + p[0] * h.x, c.y + p[1] * h.y, c.z + p[2] * h.z);
            }
        }
    }
    glEnd();
}

struct Pixel {
    double x;
    double y;
};

// Window pixel position (origin top-left) of p for a camera at eye looking
// at target with up (0, 1, 0), a vertical field of view fovDegrees, and a
// viewport of width x height at (left, top): worked out from the textbook
// formulas, without the camera's or the matrices' code.
Pixel handProjection(const ofVec3f& p, const ofVec3f& eye, const ofVec3f& target, double fovDegrees, double left,
                     double top, double width, double height) {
    auto sub = [](const ofVec3f& a, const ofVec3f& b) { return std::vector<double>{a.x - b.x, a.y - b.y, a.z - b.z}; };
    auto dot = [](const std::vector<double>& a, const std::vector<double>& b) {
        return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
    };
    auto cross = [](const std::vector<double>& a, const std::vector<double>& b) {
        return std::vector<double>{a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
    };
    auto unit = [&](std::vector<double> a) {
        const double l = std::sqrt(dot(a, a));
        return std::vector<double>{a[0] / l, a[1] / l, a[2] / l};
    };
    const std::vector<double> forward = unit(sub(target, eye));
    const std::vector<double> side = unit(cross(forward, {0, 1, 0}));
    const std::vector<double> up = cross(side, forward);
    const std::vector<double> d = sub(p, eye);
    const double depth = dot(d, forward);
    const double focal = (height / 2) / std::tan(fovDegrees * M_PI / 360);
    return {left + width / 2 + dot(d, side) / depth * focal, top + height / 2 - dot(d, up) / depth * focal};
}

// The convex hull of points, counter-clockwise in a y-down picture turned
// the usual way (Andrew's monotone chain).
std::vector<Pixel> convexHull(std::vector<Pixel> pts) {
    std::sort(pts.begin(), pts.end(), [](const Pixel& a, const Pixel& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    auto turn = [](const Pixel& o, const Pixel& a, const Pixel& b) {
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    };
    std::vector<Pixel> hull(2 * pts.size());
    size_t k = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        while (k >= 2 && turn(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
        hull[k++] = pts[i];
    }
    for (size_t i = pts.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && turn(hull[k - 2], hull[k - 1], pts[i - 1]) <= 0) --k;
        hull[k++] = pts[i - 1];
    }
    hull.resize(k - 1);
    return hull;
}

// Signed distance of q from the hull's boundary: positive inside.
double insideBy(const std::vector<Pixel>& hull, Pixel q) {
    double least = 1e30;
    for (size_t i = 0; i < hull.size(); ++i) {
        const Pixel a = hull[i];
        const Pixel b = hull[(i + 1) % hull.size()];
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        least = std::min(least, ((b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x)) / length);
    }
    return least;
}

ofMatrix4x4 glMatrix(GLenum query) {
    float m[16];
    glGetFloatv(query, m);
    return ofMatrix4x4(m);
}

void expectMatrixNear(const ofMatrix4x4& expected, const ofMatrix4x4& actual, float tolerance, const std::string& what) {
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(expected(r, c), actual(r, c), tolerance) << what << " (" << r << ", " << c << ")";
    }
}

class CameraDrawing : public BlankWindowTest {
protected:
    void TearDown() override {
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_LIGHTING);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
};

TEST_F(CameraDrawing, BoxCoversItsHandComputedSilhouette) {
    struct Case {
        const char* name;
        ofVec3f eye;
        float fov;
        bool ownViewport;
        float left, top, width, height;  // the viewport given to begin(), window pixels
    };
    const Case cases[] = {
        {"whole window, above and to the right", {4, 3, 10}, 60, false, 0, 0, 1024, 768},
        {"whole window, below and behind, narrow lens", {-6, -2, -9}, 35, false, 0, 0, 1024, 768},
        {"a viewport of its own", {3, 5, 8}, 50, true, 100, 60, 400, 300},
    };
    const ofVec3f centre(0.5f, -0.25f, 0.0f);
    const ofVec3f half(1.0f, 1.5f, 0.75f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        glintTest::clearWindow(0, 0, 0);
        ofCamera camera;
        camera.setPosition(c.eye);
        camera.lookAt(ofVec3f(0, 0, 0));
        camera.setFov(c.fov);
        if (c.ownViewport) camera.begin(c.left, c.top, c.width, c.height);
        else camera.begin();
        rawBox(centre, half, glintTest::kWhite);
        camera.end();

        std::vector<Pixel> corners;
        for (int i = 0; i < 8; ++i) {
            const ofVec3f corner(centre.x + (i & 1 ? half.x : -half.x), centre.y + (i & 2 ? half.y : -half.y),
                                 centre.z + (i & 4 ? half.z : -half.z));
            corners.push_back(handProjection(corner, c.eye, {0, 0, 0}, c.fov, c.left, c.top, c.width, c.height));
        }
        const std::vector<Pixel> hull = convexHull(corners);
        int width = 0, height = 0;
        const std::vector<unsigned char> pixels = glintTest::readWindow(width, height);
        int covered = 0, wrong = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const double inside = insideBy(hull, {x + 0.5, y + 0.5});
                if (std::fabs(inside) <= 1.0) continue;  // within a pixel of the edge
                const bool lit = pixels[(static_cast<size_t>(y) * width + x) * 3] > 128;
                covered += lit;
                if (lit != (inside > 0) && ++wrong <= 5) {
                    ADD_FAILURE() << "pixel " << x << ", " << y << (lit ? " is covered" : " is not covered")
                                  << ", hand projection says " << (inside > 0 ? "inside" : "outside") << " by "
                                  << std::fabs(inside);
                }
            }
        }
        EXPECT_EQ(wrong, 0);
        EXPECT_GT(covered, 2000);
    }
}

TEST_F(CameraDrawing, NearerFacesHideFartherOnesFromEitherSide) {
    // A small red box at z = 2 and a large green one at z = -2, drawn red
    // first: from +z the red box is in front, from -z the green one hides it.
    struct Case {
        float eyeZ;
        Rgb centre;
    };
    for (const Case& c : {Case{12, glintTest::kRed}, Case{-12, glintTest::kGreen}}) {
        SCOPED_TRACE(c.eyeZ);
        glintTest::clearWindow(0, 0, 0);
        glEnable(GL_DEPTH_TEST);
        ofCamera camera;
        camera.setPosition(0, 0, c.eyeZ);
        camera.lookAt(ofVec3f(0, 0, 0));
        camera.begin();
        rawBox({0, 0, 2}, {1, 1, 0.5f}, glintTest::kRed);
        rawBox({0, 0, -2}, {3, 3, 0.5f}, glintTest::kGreen);
        camera.end();
        glDisable(GL_DEPTH_TEST);
        EXPECT_PIXEL_NEAR(512, 384, c.centre.r, c.centre.g, c.centre.b, 0);
        // Beside the small box only the large one.
        EXPECT_PIXEL_NEAR(512 + 110, 384, 0, 255, 0, 0);
    }
}

TEST_F(CameraDrawing, WorldToScreenIsWherePointsLandAndScreenToWorldGoesBack) {
    ofCamera camera;
    camera.setPosition(3, 4, 9);
    camera.lookAt(ofVec3f(0.5f, 0, 0), ofVec3f(0.2f, 1, 0));
    camera.setFov(45);
    camera.setNearClip(0.5f);
    camera.setFarClip(50);
    const ofVec3f vertices[] = {{0, 0, 0}, {1.37f, -0.61f, 0.29f}, {-2.11f, 1.73f, -1.4f}, {0.93f, 2.27f, 3.1f}};
    for (const ofVec3f& v : vertices) {
        SCOPED_TRACE(::testing::Message() << v.x << ", " << v.y << ", " << v.z);
        glintTest::clearWindow(0, 0, 0);
        glEnable(GL_DEPTH_TEST);
        glPointSize(1);
        camera.begin();
        const ofVec3f s = camera.worldToScreen(v);
        glColor3f(1, 1, 1);
        glBegin(GL_POINTS);
        glVertex3f(v.x, v.y, v.z);
        glEnd();
        camera.end();
        // A position on a pixel's edge could go either way: these are not.
        ASSERT_GT(std::fabs(s.x - std::round(s.x)), 0.01f) << s.x;
        ASSERT_GT(std::fabs(s.y - std::round(s.y)), 0.01f) << s.y;
        int width = 0, height = 0;
        const std::vector<unsigned char> pixels = glintTest::readWindow(width, height);
        std::vector<std::pair<int, int>> lit;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                if (pixels[(static_cast<size_t>(y) * width + x) * 3] > 0) lit.emplace_back(x, y);
            }
        }
        ASSERT_EQ(lit.size(), 1u);
        EXPECT_EQ(lit[0].first, static_cast<int>(std::floor(s.x)));
        EXPECT_EQ(lit[0].second, static_cast<int>(std::floor(s.y)));
        float depth = -1;
        glReadPixels(lit[0].first, height - 1 - lit[0].second, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
        EXPECT_NEAR(s.z, depth, 1e-5f);
        glDisable(GL_DEPTH_TEST);

        // Back from the window to the world: exactly, and from the pixel's
        // centre and the depth buffer within the pixel's size there.
        const ofVec3f back = camera.screenToWorld(s);
        EXPECT_NEAR(back.x, v.x, 1e-3f);
        EXPECT_NEAR(back.y, v.y, 1e-3f);
        EXPECT_NEAR(back.z, v.z, 1e-3f);
        const ofVec3f fromPixel = camera.screenToWorld({lit[0].first + 0.5f, lit[0].second + 0.5f, depth});
        const float pixelSize = 2 * (camera.getPosition() - v).length() * std::tan(22.5f * DEG_TO_RAD) / height;
        EXPECT_LT((fromPixel - v).length(), 1.5f * pixelSize);
    }
}

TEST_F(CameraDrawing, BeginLoadsItsMatricesAndEndPutsGlBack) {
    // Whatever the sketch had: odd matrices, a smaller viewport, the texture
    // matrix mode.
    glViewport(10, 20, 500, 400);
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(ofMatrix4x4::newOrthoMatrix(-3, 5, -2, 7, -1, 9).getPtr());
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf((ofMatrix4x4::newTranslationMatrix(4, -2, 1) * ofMatrix4x4::newRotationMatrix(33, 1, 2, 3)).getPtr());
    glMatrixMode(GL_TEXTURE);
    const ofMatrix4x4 projection = glMatrix(GL_PROJECTION_MATRIX);
    const ofMatrix4x4 modelview = glMatrix(GL_MODELVIEW_MATRIX);

    ofEasyCam outer;  // an easy camera is a camera
    outer.setPosition(2, 3, 4);
    outer.lookAt(ofVec3f(0, 0, 0));
    ofCamera inner;
    inner.setPosition(-5, 1, 2);
    inner.setOrientation(ofQuaternion(40, ofVec3f(0, 1, 0)));
    inner.setFov(80);

    outer.begin();
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 500);
    expectMatrixNear(ofMatrix4x4::newPerspectiveMatrix(60, 500.0f / 400.0f, 1, 10000), glMatrix(GL_PROJECTION_MATRIX), 1e-5f,
                     "outer projection");
    expectMatrixNear(ofMatrix4x4::newLookAtMatrix({2, 3, 4}, {0, 0, 0}, {0, 1, 0}), glMatrix(GL_MODELVIEW_MATRIX), 1e-5f,
                     "outer view");
    expectMatrixNear(outer.getModelViewMatrix(), glMatrix(GL_MODELVIEW_MATRIX), 0, "outer view against the camera's");
    ofPushMatrix();
    ofTranslate(1, 1, 1);

    inner.begin(200, 100, 300, 200);
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[0], 200);
    EXPECT_EQ(viewport[1], 768 - 100 - 200);
    EXPECT_EQ(viewport[2], 300);
    EXPECT_EQ(viewport[3], 200);
    expectMatrixNear(ofMatrix4x4::newPerspectiveMatrix(80, 1.5f, 1, 10000), glMatrix(GL_PROJECTION_MATRIX), 1e-5f,
                     "inner projection");
    expectMatrixNear(ofMatrix4x4::newRotationMatrix(-40, 0, 1, 0) * ofMatrix4x4::newTranslationMatrix(5, -1, -2),
                     glMatrix(GL_MODELVIEW_MATRIX), 1e-5f, "inner view");
    inner.end();

    // Back in the outer camera, the sketch's translation still on.
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[0], 10);
    EXPECT_EQ(viewport[2], 500);
    expectMatrixNear(outer.getModelViewMatrix() * ofMatrix4x4::newTranslationMatrix(1, 1, 1), glMatrix(GL_MODELVIEW_MATRIX),
                     1e-5f, "outer view after the inner camera");
    ofPopMatrix();
    outer.end();

    expectMatrixNear(projection, glMatrix(GL_PROJECTION_MATRIX), 0, "projection after end");
    expectMatrixNear(modelview, glMatrix(GL_MODELVIEW_MATRIX), 0, "modelview after end");
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_TEXTURE);
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[0], 10);
    EXPECT_EQ(viewport[1], 20);
    EXPECT_EQ(viewport[2], 500);
    EXPECT_EQ(viewport[3], 400);
    glMatrixMode(GL_MODELVIEW);

    // Unpaired calls change nothing and say so.
    const std::string log = glintTest::capturedStdout([&] {
        inner.end();
        inner.begin();
        inner.begin();
        inner.end();
    });
    EXPECT_EQ(log,
              "OF_WARNING: ofCamera::end: the camera is not drawing; call begin() first\n"
              "OF_WARNING: ofCamera::begin: the camera is already drawing; call end() first\n");
    expectMatrixNear(modelview, glMatrix(GL_MODELVIEW_MATRIX), 0, "modelview after unpaired calls");
}

// Three faces seen from the camera, lit by one light: how bright each is.
struct LitFaces {
    int left;   // red channel of the left face
    int right;  // of the right face
};

// A box turned 45 degrees about y, so that the camera on the z axis sees a
// left and a right face, read back at the middle of each.
LitFaces litBox(const ofCamera& view) {
    ofCamera camera = view;
    camera.begin();
    ofPushMatrix();
    ofRotate(45, 0, 1, 0);
    rawBox({0, 0, 0}, {1, 1, 1}, glintTest::kWhite);
    ofPopMatrix();
    camera.end();
    const ofVec3f leftFace = camera.worldToScreen(ofVec3f(-0.7071f, 0, 0.7071f) * 0.98f);
    const ofVec3f rightFace = camera.worldToScreen(ofVec3f(0.7071f, 0, 0.7071f) * 0.98f);
    const ofVec3f leftBack = camera.worldToScreen(ofVec3f(-0.7071f, 0, -0.7071f) * 0.98f);
    const ofVec3f rightBack = camera.worldToScreen(ofVec3f(0.7071f, 0, -0.7071f) * 0.98f);
    const bool front = camera.getPosition().z > 0;
    const ofVec3f l = front ? leftFace : rightBack;   // what is on the left of the picture
    const ofVec3f r = front ? rightFace : leftBack;
    return {glintTest::readPixel(static_cast<int>(l.x), static_cast<int>(l.y)).r,
            glintTest::readPixel(static_cast<int>(r.x), static_cast<int>(r.y)).r};
}

TEST_F(CameraDrawing, LightsShineOnTheirSideFromWhereTheyAreInTheWorld) {
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    ofCamera front;
    front.setPosition(0, 0, 8);
    ofCamera behind;
    behind.setPosition(0, 0, -8);
    behind.lookAt(ofVec3f(0, 0, 0));

    struct Case {
        const char* name;
        void (*setup)(ofLight&);
    };
    const Case cases[] = {
        {"point light on the world's left", [](ofLight& l) { l.setPosition(-20, 0, 0); }},
        {"directional light from the world's left",
         [](ofLight& l) {
             l.setDirectional();
             l.setOrientation(ofQuaternion(-90, ofVec3f(0, 1, 0)));  // shining along +x
         }},
        {"spot light on the world's left aimed at the box",
         [](ofLight& l) {
             l.setSpotlight(30, 2);
             l.setPosition(-20, 0, 0);
             l.lookAt(ofVec3f(0, 0, 0));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ofLight light;
        c.setup(light);
        // Enabled under the 2D screen's matrices: each camera places it in its world.
        light.enable();
        ASSERT_EQ(light.getLightIndex(), 0);
        glintTest::clearWindow(0, 0, 0);
        const LitFaces seenFromFront = litBox(front);
        glintTest::clearWindow(0, 0, 0);
        const LitFaces seenFromBehind = litBox(behind);
        // From the front the world's left is on the left of the picture, from
        // behind on the right.
        EXPECT_GT(seenFromFront.left, seenFromFront.right + 80);
        EXPECT_GT(seenFromBehind.right, seenFromBehind.left + 80);
        light.disable();
    }
    // A directional light along the face's normal at 45 degrees: GL's
    // default material (diffuse 0.8, ambient 0.2 of the global 0.2) gives
    // 0.8 cos 45 + 0.04 of white on the lit face, and 0.04 on the other.
    ofLight light;
    light.setDirectional();
    light.setOrientation(ofQuaternion(-90, ofVec3f(0, 1, 0)));
    light.enable();
    glintTest::clearWindow(0, 0, 0);
    const LitFaces faces = litBox(front);
    EXPECT_NEAR(faces.left, std::lround((0.8 * std::sqrt(0.5) + 0.04) * 255), 2);
    EXPECT_NEAR(faces.right, std::lround(0.04 * 255), 2);
}

TEST_F(CameraDrawing, LightAndMaterialColoursAttenuationAndTheEightLights) {
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    ofCamera front;
    front.setPosition(0, 0, 8);
    auto centreOfLeftFace = [&] {
        glintTest::clearWindow(0, 0, 0);
        ofCamera camera = front;
        camera.begin();
        ofPushMatrix();
        ofRotate(45, 0, 1, 0);
        rawBox({0, 0, 0}, {1, 1, 1}, glintTest::kWhite);
        ofPopMatrix();
        camera.end();
        const ofVec3f p = camera.worldToScreen(ofVec3f(-0.7071f, 0, 0.7071f) * 0.98f);
        return glintTest::readPixel(static_cast<int>(p.x), static_cast<int>(p.y));
    };
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, std::vector<float>{0, 0, 0, 1}.data());

    ofLight light;
    light.setDirectional();
    light.setOrientation(ofQuaternion(-90, ofVec3f(0, 1, 0)));
    light.setDiffuseColor(ofColor(255, 0, 0));
    light.setAmbientColor(ofColor(0, 0, 100));
    light.enable();
    ofMaterial material;
    material.setDiffuseColor(ofColor(255, 255, 255));
    material.setAmbientColor(ofColor(255, 255, 255));
    material.begin();
    // Red diffuse at cos 45, blue ambient 100.
    Rgb seen = centreOfLeftFace();
    EXPECT_NEAR(seen.r, 180, 2);
    EXPECT_EQ(seen.g, 0);
    EXPECT_NEAR(seen.b, 100, 2);
    material.end();

    // A green material takes no red light; the light's ambient still shows.
    ofMaterial green;
    green.setDiffuseColor(ofColor(0, 255, 0));
    green.setAmbientColor(ofColor(0, 0, 255));
    green.begin();
    seen = centreOfLeftFace();
    EXPECT_EQ(seen.r, 0);
    EXPECT_NEAR(seen.b, 100, 2);
    green.end();
    // end() put GL's material back: diffuse 0.8 of the red light.
    seen = centreOfLeftFace();
    EXPECT_NEAR(seen.r, std::lround(0.8 * std::sqrt(0.5) * 255), 2);

    // A point light fading with distance: at constant 2 half as bright.
    light.setAmbientColor(ofColor(0, 0, 0));
    light.setPointLight();
    light.setPosition(-1000, 0, 0);  // sent under the 2D screen: the camera places it in the world again
    const int full = centreOfLeftFace().r;
    light.setAttenuation(2, 0, 0);
    const int halved = centreOfLeftFace().r;
    EXPECT_GT(full, 120);  // 0.8 of the red light at 45 degrees: 144
    EXPECT_NEAR(halved, full / 2.0, 2);

    // Eight lights at a time; the ninth stays off until one is given back.
    std::vector<ofLight> more(8);
    std::string log = glintTest::capturedStdout([&] {
        for (ofLight& l : more) l.enable();
    });
    EXPECT_EQ(log, "OF_WARNING: ofLight::enable: all 8 GL lights are in use; this light stays off\n");
    EXPECT_TRUE(more[6].getIsEnabled());
    EXPECT_FALSE(more[7].getIsEnabled());
    more[3].disable();
    EXPECT_FALSE(glIsEnabled(GL_LIGHT0 + 4));
    more[7].enable();
    EXPECT_EQ(more[7].getLightIndex(), 4);
    EXPECT_TRUE(glIsEnabled(GL_LIGHT0 + 4));
    const ofLight copy = more[7];
    EXPECT_FALSE(copy.getIsEnabled());
    more.clear();
    for (int i = 1; i < 8; ++i) EXPECT_FALSE(glIsEnabled(GL_LIGHT0 + i)) << i;
    EXPECT_TRUE(glIsEnabled(GL_LIGHT0));
}

}  // namespace
