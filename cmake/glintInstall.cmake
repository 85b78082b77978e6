# Installation of the framework: the library, the public headers (those
# glint.h reaches), the CMake package for find_package(glint) and a
# pkg-config file (glint.pc) for Makefile users. Included at the end of the
# top-level CMakeLists.txt.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

# glint_public_headers(OUT) : the headers that glint.h includes, directly or
# through each other, as paths relative to the source root. Internal headers
# (those no public header includes) stay out.
function(glint_public_headers out)
  set(found glint.h)
  set(pending glint.h)
  while(pending)
    list(POP_FRONT pending header)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${header})
    file(STRINGS ${PROJECT_SOURCE_DIR}/${header} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    get_filename_component(header_dir ${header} DIRECTORY)
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" name "${line}")
      # Quoted includes name a path from the source root, or from the
      # including header's own folder.
      if(EXISTS ${PROJECT_SOURCE_DIR}/${name})
        set(included ${name})
      elseif(header_dir AND EXISTS ${PROJECT_SOURCE_DIR}/${header_dir}/${name})
        set(included ${header_dir}/${name})
      else()
        message(FATAL_ERROR "${header} includes \"${name}\", which is not in the source tree")
      endif()
      if(NOT included IN_LIST found)
        list(APPEND found ${included})
        list(APPEND pending ${included})
      endif()
    endforeach()
  endwhile()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# glint_link_flag(ITEM OUT) : the linker argument for a library file or name:
# -lname for a library in one of the compiler's own directories, the path
# itself for any other file, flags as they are.
function(glint_link_flag item out)
  if(IS_ABSOLUTE "${item}")
    get_filename_component(dir "${item}" DIRECTORY)
    get_filename_component(file "${item}" NAME)
    set(${out} "${item}" PARENT_SCOPE)
    if(dir IN_LIST CMAKE_CXX_IMPLICIT_LINK_DIRECTORIES AND file MATCHES "^lib(.+)\\.(so|a)(\\.[0-9.]+)?$")
      # A versioned shared library (libname.so.80) is reached through its
      # unversioned link when the development files provide one.
      if(EXISTS "${dir}/lib${CMAKE_MATCH_1}.${CMAKE_MATCH_2}")
        set(${out} "-l${CMAKE_MATCH_1}" PARENT_SCOPE)
      endif()
    endif()
  elseif(item MATCHES "^-")
    set(${out} "${item}" PARENT_SCOPE)
  else()
    set(${out} "-l${item}" PARENT_SCOPE)
  endif()
endfunction()

# glint_usage_items(TARGET PROPERTY OUT) : the plain entries of a usage
# property. Link-only wrappers are opened and the install side of a
# build/install pair kept; entries that depend on the build configuration or
# other generator expressions cannot be put into a fixed file and are left out.
function(glint_usage_items target property out)
  get_target_property(values ${target} ${property})
  set(items)
  if(values)
    foreach(value IN LISTS values)
      if(value MATCHES "^\\$<LINK_ONLY:([^$>]+)>$")
        set(value "${CMAKE_MATCH_1}")
      elseif(value MATCHES "^\\$<INSTALL_INTERFACE:([^$>]+)>$")
        set(value "${CMAKE_MATCH_1}")
      elseif(value MATCHES "\\$<")
        continue()
      endif()
      string(REGEX REPLACE "^SHELL:" "" value "${value}")
      if(NOT value STREQUAL "")
        list(APPEND items "${value}")
      endif()
    endforeach()
  endif()
  set(${out} "${items}" PARENT_SCOPE)
endfunction()

# glint_imported_location(TARGET OUT) : the file of an imported library, in
# the configuration of this build where the package offers it.
function(glint_imported_location target out)
  string(TOUPPER "${CMAKE_BUILD_TYPE}" config)
  get_target_property(configs ${target} IMPORTED_CONFIGURATIONS)
  set(candidates)
  if(configs)
    list(APPEND candidates ${config} RELEASE RELWITHDEBINFO ${configs})
  endif()
  foreach(candidate IN LISTS candidates)
    get_target_property(location ${target} IMPORTED_LOCATION_${candidate})
    if(location)
      set(${out} "${location}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  get_target_property(location ${target} IMPORTED_LOCATION)
  if(NOT location)
    get_target_property(location ${target} IMPORTED_LIBNAME)
  endif()
  set(${out} "${location}" PARENT_SCOPE)
endfunction()

# glint_write_pkgconfig() : writes glint.pc into the build directory from
# what the glint target links, followed through every imported target down to
# the library files, so a dependency added to the target is in the file too.
# A sketch's compiler gets the include folders only: the dependencies' own
# definitions (Poco's feature macros, _XOPEN_SOURCE) are how they were built,
# and would change what a sketch's system headers offer.
function(glint_write_pkgconfig)
  set(libs)
  set(cflags)
  set(seen)
  glint_usage_items(glint INTERFACE_LINK_LIBRARIES pending)
  glint_usage_items(glint INTERFACE_LINK_OPTIONS libs)
  while(pending)
    list(POP_FRONT pending item)
    if(NOT TARGET ${item})
      glint_link_flag("${item}" flag)
      list(APPEND libs "${flag}")
      continue()
    endif()
    if(item IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${item})
    get_target_property(imported ${item} IMPORTED)
    if(NOT imported)
      message(FATAL_ERROR "glint links ${item}, a library of this build that is not installed")
    endif()
    get_target_property(type ${item} TYPE)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      glint_imported_location(${item} location)
      if(location)
        glint_link_flag("${location}" flag)
        list(APPEND libs "${flag}")
      endif()
    endif()
    glint_usage_items(${item} INTERFACE_LINK_OPTIONS options)
    list(APPEND libs ${options})
    glint_usage_items(${item} INTERFACE_INCLUDE_DIRECTORIES dirs)
    foreach(dir IN LISTS dirs)
      if(NOT dir IN_LIST CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES)
        list(APPEND cflags "-I${dir}")
      endif()
    endforeach()
    glint_usage_items(${item} INTERFACE_LINK_LIBRARIES dependencies)
    list(APPEND pending ${dependencies})
  endwhile()

  # A library must come after everything that needs it: of repeated entries
  # the last one stays.
  list(REVERSE libs)
  list(REMOVE_DUPLICATES libs)
  list(REVERSE libs)
  list(REMOVE_DUPLICATES cflags)
  list(JOIN libs " " GLINT_PC_LIBS)
  list(JOIN cflags " " GLINT_PC_CFLAGS)
  # The file finds its prefix from where it lies, so any install prefix works.
  file(RELATIVE_PATH GLINT_PC_PREFIX "/prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig" "/prefix")
  string(REGEX REPLACE "/$" "" GLINT_PC_PREFIX "${GLINT_PC_PREFIX}")
  configure_file(${PROJECT_SOURCE_DIR}/cmake/glint.pc.in ${PROJECT_BINARY_DIR}/glint.pc @ONLY)
endfunction()

install(TARGETS glint EXPORT glintTargets ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
glint_public_headers(glint_headers)
foreach(header IN LISTS glint_headers)
  get_filename_component(header_dir ${header} DIRECTORY)
  install(FILES ${header} DESTINATION include/glint/${header_dir})
endforeach()

install(EXPORT glintTargets NAMESPACE glint:: DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/glint)
configure_package_config_file(cmake/glintConfig.cmake.in
  ${PROJECT_BINARY_DIR}/glintConfig.cmake
  INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/glint)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/glintConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES
  ${PROJECT_BINARY_DIR}/glintConfig.cmake
  ${PROJECT_BINARY_DIR}/glintConfigVersion.cmake
  cmake/glintDependencies.cmake
  cmake/FindFreeImage.cmake
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/glint)

# glint.pc is written once every directory has been read, so that whatever
# any of them links into glint is in it.
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL glint_write_pkgconfig)
install(FILES ${PROJECT_BINARY_DIR}/glint.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
