// What the camera needs of the lights and sketches do not see: placing the
// enabled lights again under a new view. Not included by glint.h.
#pragma once

namespace ofLightInternal {

// Sends the position (and spot direction) of every enabled light to GL
// again, under the current modelview: the camera calls it after loading its
// view, so lights stay put in the world while the camera moves.
void placeEnabledLights();

}  // namespace ofLightInternal
