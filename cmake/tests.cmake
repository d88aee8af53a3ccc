# Every test runs headless, whatever the shell that starts ctest holds. gtest_discover_tests
# splits a property's value at ';', so its ENVIRONMENT could carry one variable only; the
# environment is set instead by an include file of our own that ctest reads right after a
# target's tests were discovered, from the list of them that discovery leaves in <target>_TESTS.
include(GoogleTest)
set(GLUMP_TEST_ENV "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")

function(glump_discover_tests target)
  set(args ${ARGN})
  if(CMAKE_CROSSCOMPILING)
    # listing the tests runs the binary under the emulator, many times slower
    list(APPEND args DISCOVERY_TIMEOUT 300)
  endif()
  gtest_discover_tests(${target} ${args})
  set(file ${CMAKE_CURRENT_BINARY_DIR}/${target}_env.cmake)
  file(WRITE ${file} "if(${target}_TESTS)\n"
    "  set_tests_properties(\${${target}_TESTS} PROPERTIES ENVIRONMENT \"${GLUMP_TEST_ENV}\")\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${file})
endfunction()
