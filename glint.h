// glint: the whole public interface in one header.
#pragma once

#include "utils/ofConstants.h"
#include "utils/ofLog.h"
#include "utils/ofMath.h"
#include "utils/ofMatrix3x3.h"
#include "utils/ofMatrix4x4.h"
#include "utils/ofQuaternion.h"
#include "utils/ofRectangle.h"
#include "utils/ofTypes.h"
#include "utils/ofUtils.h"

#include "frame/ofAppBaseWindow.h"
#include "frame/ofAppGlutWindow.h"
#include "frame/ofAppRunner.h"
#include "frame/ofBaseApp.h"
#include "frame/ofEvents.h"
#include "frame/ofScreen.h"
#include "frame/ofTime.h"

#include "graphics/ofBaseTypes.h"
#include "graphics/ofBitmapFont.h"
#include "graphics/ofBitmapStringLayer.h"
#include "graphics/ofFbo.h"
#include "graphics/ofPictureLayer.h"
#include "graphics/ofGraphics.h"
#include "graphics/ofImage.h"
#include "graphics/ofShader.h"
#include "graphics/ofTexture.h"
#include "graphics/ofTrueTypeFont.h"

#include "3d/of3dPrimitives.h"
#include "3d/ofMesh.h"
#include "3d/ofVboMesh.h"

#include "sound/ofSoundPlayer.h"
#include "sound/ofSoundRender.h"
#include "sound/ofSoundStream.h"
#include "sound/ofSoundTrack.h"

#include "video/ofPixelFormat.h"
#include "video/ofVideoPlayer.h"
#include "video/ofVideoRecorder.h"

#include "3d/ofCamera.h"
#include "3d/ofEasyCam.h"
#include "3d/ofLight.h"
#include "3d/ofMaterial.h"
