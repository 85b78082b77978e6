# The libraries glint is built on, found the same way for the build tree and
# for an installed package (glintConfig.cmake includes this file).
include(CMakeFindDependencyMacro)
find_dependency(OpenGL COMPONENTS OpenGL GLX)
find_dependency(GLUT)
find_dependency(X11)
find_dependency(Poco COMPONENTS Foundation)
find_dependency(FreeImage)
find_dependency(PkgConfig)
if(NOT TARGET PkgConfig::EPOXY)
  pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET GLOBAL epoxy)
endif()
