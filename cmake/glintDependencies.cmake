# The libraries glint is built on, found the same way for the build tree and
# for an installed package (glintConfig.cmake includes this file).
# Package files here test if(ON) and list membership; a project that asks
# for glint without naming a minimum CMake version would read them with the
# old meanings, and Poco's would then skip finding zlib and PCRE. These
# settings hold for this file only.
cmake_policy(SET CMP0012 NEW)
cmake_policy(SET CMP0057 NEW)
include(CMakeFindDependencyMacro)
find_dependency(OpenGL COMPONENTS OpenGL GLX)
find_dependency(GLUT)
find_dependency(X11)
find_dependency(Poco COMPONENTS Foundation)
find_dependency(FreeImage)
find_dependency(OpenAL)
find_dependency(Threads)
find_dependency(PkgConfig)
if(NOT TARGET PkgConfig::EPOXY)
  pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET GLOBAL epoxy)
endif()
# Sound: decoding (libsndfile; MP3 through libmpg123 directly, which can be
# told to keep quiet about broken files) and the spectrum (KissFFT).
if(NOT TARGET PkgConfig::SNDFILE)
  pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET GLOBAL sndfile)
endif()
if(NOT TARGET PkgConfig::MPG123)
  pkg_check_modules(MPG123 REQUIRED IMPORTED_TARGET GLOBAL libmpg123)
endif()
if(NOT TARGET PkgConfig::KISSFFT)
  pkg_check_modules(KISSFFT REQUIRED IMPORTED_TARGET GLOBAL kissfft-float)
endif()
# Video: demuxing, decoding, encoding, pixel conversion and the sound
# track's sample conversion (FFmpeg).
if(NOT TARGET PkgConfig::FFMPEG)
  pkg_check_modules(FFMPEG REQUIRED IMPORTED_TARGET GLOBAL libavformat libavcodec libswscale libswresample libavutil)
endif()
# Model files: reading and writing meshes (Assimp).
find_dependency(assimp)
