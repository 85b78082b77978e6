// Images: pixels in memory, a texture in step with them, and files read and
// written through FreeImage.
#include "graphics/ofImage.h"

#include <FreeImage.h>

namespace {

bool freeImageInitialised = false;  // FreeImage is up; set by the first image, cleared at exit

}  // namespace

void ofCloseFreeImage() {
    if (!freeImageInitialised) return;
    FreeImage_DeInitialise();
    freeImageInitialised = false;
}
