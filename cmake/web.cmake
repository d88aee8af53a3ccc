# The browser build (make web): the game compiled by emscripten into build-web/site/ with the
# page of web/ and the archives of a native build, which has the tools that make them.
#   GLUMP_WEB_DATA  the data folder of a native build (its *.qpk)
# The libraries come from scripts/build-web-deps.sh, found through PKG_CONFIG_LIBDIR.
set(GLUMP_WEB_DATA "" CACHE PATH "the data folder of a native build")
if(NOT EXISTS "${GLUMP_WEB_DATA}/gfx.qpk")
  message(FATAL_ERROR "GLUMP_WEB_DATA must name a native build's data folder (make web does)")
endif()
pkg_check_modules(WEBLIBS REQUIRED sdl2 SDL2_mixer libmodplug zlib)

set(SITE ${CMAKE_BINARY_DIR}/site)
# the SDL2 backend, the platform's shared files and the browser's own entry (src/platform/web.cpp)
file(GLOB WEB_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*/*.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/sdl2/*.cpp)
list(REMOVE_ITEM WEB_SOURCES ${CMAKE_SOURCE_DIR}/src/app/main.cpp)
add_executable(glump4 ${WEB_SOURCES})
# the flags as pkg-config gives them: CMake's search for the archives looks only inside
# emscripten's own folders
target_include_directories(glump4 PRIVATE ${CMAKE_SOURCE_DIR}/src ${WEBLIBS_INCLUDE_DIRS})
target_link_libraries(glump4 PRIVATE ${WEBLIBS_LDFLAGS})
target_compile_options(glump4 PRIVATE -O2)
target_compile_definitions(glump4 PRIVATE GLUMP_VERSION="${GLUMP_VERSION}")
file(GLOB ARCHIVES ${GLUMP_WEB_DATA}/*.qpk)
# ASYNCIFY: the game's loops wait inside the call stack and give the browser its turn there.
# Only the functions that can be on the stack at such a wait are rewritten to unwind and resume
# (every function, as ASYNCIFY does by default, made the program over a quarter larger).
# They are the callers, direct or through a function pointer of the same type, of the waits:
# emscripten_sleep (the pacing clock of src/platform/web.cpp and SDL_Delay), the store of a saved
# file (glump_store_file) and fsync (IndexedDB's sync). web/waits.txt lists them by their names
# in the program (scripts/web-waits.py finds them again after a change); the asserts make a
# function missing there stop the page with "unreachable" at its first wait, which the browser
# test reports, instead of resuming into the wrong place.
# EXIT_RUNTIME: the page hears how the game ended. The data is packed beside the program as the
# folder /data, and the player's files live in IndexedDB (IDBFS).
target_link_options(glump4 PRIVATE -O2
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536 "-sASYNCIFY_IMPORTS=['glump_store_file']"
  -sASYNCIFY_ONLY=@${CMAKE_SOURCE_DIR}/web/waits.txt -sBINARYEN_EXTRA_PASSES=--pass-arg=asyncify-asserts
  -sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=33554432 -sENVIRONMENT=web
  -sFORCE_FILESYSTEM=1 -lidbfs.js --js-library ${CMAKE_SOURCE_DIR}/web/library.js
  "-sEXPORTED_RUNTIME_METHODS=['FS','callMain','addRunDependency','removeRunDependency']"
  --preload-file ${GLUMP_WEB_DATA}@/data)
set_target_properties(glump4 PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${SITE}
  LINK_DEPENDS "${CMAKE_SOURCE_DIR}/web/library.js;${CMAKE_SOURCE_DIR}/web/waits.txt;${ARCHIVES}")

set(PAGE_FILES "")
foreach(file index.html page.js)
  add_custom_command(OUTPUT ${SITE}/${file}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/web/${file} ${SITE}/${file}
    DEPENDS ${CMAKE_SOURCE_DIR}/web/${file})
  list(APPEND PAGE_FILES ${SITE}/${file})
endforeach()
add_custom_target(page ALL DEPENDS ${PAGE_FILES})
