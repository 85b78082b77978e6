// The one global record of the frame's events, constructed before main and
// destroyed after the exit handler has run.
#include "frame/ofEvents.h"

ofCoreEvents ofEvents;
