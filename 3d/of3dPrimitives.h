// Solid shapes in 3D (box, sphere, cone, cylinder, plane) drawn from cached
// meshes, filled or outlined as ofFill/ofNoFill say; the axis and grid
// guides; the depth test and lighting switches.
#pragma once

// Segments around a sphere (3-1024, 20 by default; the rings are half as
// many); cones and cylinders are as round. Takes effect from the next draw.
void ofSetSphereResolution(int resolution);
int ofGetSphereResolution();

// A box centred on (x, y, z): a cube of edge size, or w x h x d.
void ofDrawBox(float x, float y, float z, float size);
void ofDrawBox(float x, float y, float z, float width, float height, float depth);
void ofDrawBox(float size);
void ofDrawBox(float width, float height, float depth);
// A sphere centred on (x, y, z).
void ofDrawSphere(float x, float y, float z, float radius);
void ofDrawSphere(float radius);
// A cone around the vertical axis through (x, y, z), centred there, its tip
// height/2 along +y and its base disc height/2 along -y (the tip points
// down the screen in the default pixel view, where y grows downward).
void ofDrawCone(float x, float y, float z, float radius, float height);
void ofDrawCone(float radius, float height);
// A capped cylinder around the vertical axis through (x, y, z), centred there.
void ofDrawCylinder(float x, float y, float z, float radius, float height);
void ofDrawCylinder(float radius, float height);
// A w x h rectangle in the x-y plane centred on (x, y, z), facing +z.
void ofDrawPlane(float x, float y, float z, float width, float height);
void ofDrawPlane(float width, float height);

// Three lines of length size from the origin: x red, y green, z blue. The
// current colour comes back afterwards.
void ofDrawAxis(float size);
// Grid lines stepSize apart, numberOfSteps (1-10000) on each side of the origin, in
// the current colour: x draws the grid of the plane facing the x axis (y-z),
// y the one facing y (x-z, the floor), z the one facing z (x-y).
void ofDrawGrid(float stepSize = 10.0f, int numberOfSteps = 10, bool x = false, bool y = true, bool z = false);

// Hidden surfaces: nearer drawing hides what lies behind it (the window has
// a depth buffer, cleared with every frame).
void ofEnableDepthTest();
void ofDisableDepthTest();
// Fixed-function lighting, for shapes and meshes with normals: the current
// colour (or a mesh's vertex colours) becomes the lit surface colour. Needs
// a light switched on to show anything but the ambient light.
void ofEnableLighting();
void ofDisableLighting();
bool ofGetLightingEnabled();
