# Turns the asset lists of the per-archive build files into build/data/<name>.qpk.
set(STAGE_DIR ${CMAKE_BINARY_DIR}/stage)
set(DATA_DIR ${CMAKE_BINARY_DIR}/data)
file(MAKE_DIRECTORY ${DATA_DIR})

set(GFX_FILES "")
set(SOUND_FILES "")
set(MUSIC_FILES "")
set(MAPS_FILES "")
include(${CMAKE_SOURCE_DIR}/cmake/gfx.cmake OPTIONAL)
include(${CMAKE_SOURCE_DIR}/cmake/sound.cmake OPTIONAL)
include(${CMAKE_SOURCE_DIR}/cmake/music.cmake OPTIONAL)
include(${CMAKE_SOURCE_DIR}/cmake/maps.cmake OPTIONAL)
include(${CMAKE_SOURCE_DIR}/cmake/tiled.cmake OPTIONAL)

set(ARCHIVE_OUTPUTS "")
foreach(archive gfx sound music maps)
  string(TOUPPER ${archive} upper)
  set(files ${${upper}_FILES})
  if(files)
    add_custom_command(
      OUTPUT ${DATA_DIR}/${archive}.qpk
      COMMAND ${HOST_qpkpack} ${DATA_DIR}/${archive}.qpk ${files}
      DEPENDS ${HOST_qpkpack} ${files}
      COMMENT "Packing ${archive}.qpk")
    list(APPEND ARCHIVE_OUTPUTS ${DATA_DIR}/${archive}.qpk)
  endif()
endforeach()
add_custom_target(data ALL DEPENDS ${ARCHIVE_OUTPUTS})
if(TARGET test_map)
  add_dependencies(data test_map)
endif()
