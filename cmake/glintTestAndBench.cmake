# Whether the test suite and the benchmark kit are built (glint_build_tests,
# glint_build_bench), from the switches GLINT_BUILD_TESTS and
# GLINT_BUILD_BENCH: AUTO builds each when its packages are found and
# otherwise says so in one status line, ON makes their absence an error, OFF
# leaves it out without looking.

# glint_optional_build(SWITCH RESULT WHAT MISSING) : sets RESULT for WHAT
# (the test suite or the benchmark kit) from SWITCH, given the list MISSING
# of the packages it lacks.
function(glint_optional_build switch result what missing)
  string(TOUPPER "${${switch}}" mode)
  set(${result} OFF PARENT_SCOPE)
  if(NOT mode STREQUAL "AUTO" AND NOT ${switch})
    return()
  endif()
  list(JOIN missing ", " missing_text)
  if(NOT missing)
    set(${result} ON PARENT_SCOPE)
  elseif(mode STREQUAL "AUTO")
    message(STATUS "glint: ${what} is not built: ${missing_text} not found (-D${switch}=ON insists, OFF skips the search)")
  else()
    message(SEND_ERROR "${switch} is ON but ${what} needs ${missing_text}, not found")
  endif()
endfunction()

# The tests: GoogleTest with its mocks, and the X extensions that drive and
# inspect the programs under test.
set(glint_tests_missing)
string(TOUPPER "${GLINT_BUILD_TESTS}" glint_tests_mode)
if(glint_tests_mode STREQUAL "AUTO" OR GLINT_BUILD_TESTS)
  find_package(GTest QUIET)
  if(NOT GTest_FOUND OR NOT TARGET GTest::gmock)
    list(APPEND glint_tests_missing "GoogleTest (Debian: libgtest-dev libgmock-dev)")
  endif()
  if(NOT X11_Xtst_FOUND)
    list(APPEND glint_tests_missing "XTest (Debian: libxtst-dev)")
  endif()
  if(NOT X11_XRes_FOUND)
    list(APPEND glint_tests_missing "X-Resource (Debian: libxres-dev)")
  endif()
endif()
glint_optional_build(GLINT_BUILD_TESTS glint_build_tests "the test suite" "${glint_tests_missing}")

# The benchmarks: SDL2 for the peer program.
set(glint_bench_missing)
string(TOUPPER "${GLINT_BUILD_BENCH}" glint_bench_mode)
if(glint_bench_mode STREQUAL "AUTO" OR GLINT_BUILD_BENCH)
  find_package(SDL2 QUIET)
  if(NOT SDL2_FOUND)
    list(APPEND glint_bench_missing "SDL2 (Debian: libsdl2-dev)")
  endif()
endif()
glint_optional_build(GLINT_BUILD_BENCH glint_build_bench "the benchmark kit" "${glint_bench_missing}")
