# GLUMP_SANITIZE: everything built with AddressSanitizer (leak detection included) and
# UndefinedBehaviorSanitizer, any finding fatal. GLUMP_FUZZ adds coverage for libFuzzer to the
# game's code and the fuzz targets of tests/fuzz; both need clang.
option(GLUMP_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(GLUMP_FUZZ "Build the libFuzzer targets (implies GLUMP_SANITIZE)" OFF)
if(GLUMP_FUZZ)
  set(GLUMP_SANITIZE ON)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "GLUMP_FUZZ needs clang: configure with -DCMAKE_CXX_COMPILER=clang++")
  endif()
endif()
if(GLUMP_SANITIZE)
  set(SANITIZERS -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_compile_options(${SANITIZERS})
  add_link_options(-fsanitize=address,undefined)
endif()
