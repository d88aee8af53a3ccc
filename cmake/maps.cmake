# Levels: every assets/maps/glump4NN.txt compiles into ${STAGE_DIR}/maps/glump4NN.bin for the
# maps archive; assets/maps/test.txt compiles into maps/test.bin beside the game, where test
# mode (-t) reads it. A level kept as a Tiled map (glump4NN.tmx, test.tmx) is compiled the same
# way, with the same checks, and takes the place of a text source of the same name.
set(MAPS_SOURCE_DIR ${CMAKE_SOURCE_DIR}/assets/maps)
set(MAPS_LEGEND ${MAPS_SOURCE_DIR}/legend.txt)
file(MAKE_DIRECTORY ${STAGE_DIR}/maps ${CMAKE_BINARY_DIR}/maps)

file(GLOB LEVEL_FILES CONFIGURE_DEPENDS
  ${MAPS_SOURCE_DIR}/glump4[0-9][0-9].txt ${MAPS_SOURCE_DIR}/glump4[0-9][0-9].tmx
  ${MAPS_SOURCE_DIR}/test.txt ${MAPS_SOURCE_DIR}/test.tmx)
set(LEVEL_NAMES "")
foreach(file ${LEVEL_FILES})
  get_filename_component(name ${file} NAME_WE)
  list(APPEND LEVEL_NAMES ${name})
endforeach()
list(REMOVE_DUPLICATES LEVEL_NAMES)
list(SORT LEVEL_NAMES)

# LEVEL_SOURCE_<name>: the file a level is compiled from.
foreach(name ${LEVEL_NAMES})
  set(LEVEL_SOURCE_${name} ${MAPS_SOURCE_DIR}/${name}.txt)
  if(EXISTS ${MAPS_SOURCE_DIR}/${name}.tmx)
    if(EXISTS ${MAPS_SOURCE_DIR}/${name}.txt)
      message(WARNING "assets/maps/${name}.tmx is built in place of assets/maps/${name}.txt: "
        "remove the one that is no longer the level's source")
    endif()
    set(LEVEL_SOURCE_${name} ${MAPS_SOURCE_DIR}/${name}.tmx)
  endif()
endforeach()

foreach(name ${LEVEL_NAMES})
  if(name STREQUAL "test")
    continue()
  endif()
  set(source ${LEVEL_SOURCE_${name}})
  set(out ${STAGE_DIR}/maps/${name}.bin)
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${HOST_mapc} --legend ${MAPS_LEGEND} ${source} ${out}
    DEPENDS ${HOST_mapc} ${source} ${MAPS_LEGEND}
    COMMENT "Compiling level ${name}")
  list(APPEND MAPS_FILES ${out})
endforeach()

set(TEST_MAP ${CMAKE_BINARY_DIR}/maps/test.bin)
add_custom_command(
  OUTPUT ${TEST_MAP}
  COMMAND ${HOST_mapc} --legend ${MAPS_LEGEND} ${LEVEL_SOURCE_test} ${TEST_MAP}
  DEPENDS ${HOST_mapc} ${LEVEL_SOURCE_test} ${MAPS_LEGEND}
  COMMENT "Compiling the test map")
add_custom_target(test_map ALL DEPENDS ${TEST_MAP})

# build/preview/levels (make preview): every level drawn whole at 1x with its start, door,
# checkpoints, lifts and monster spawns framed, and all-levels.png, the contact sheet of them all
set(LEVEL_PICTURES_DIR ${CMAKE_BINARY_DIR}/preview/levels)
add_custom_target(level_pictures
  COMMAND ${CMAKE_COMMAND} -E make_directory ${LEVEL_PICTURES_DIR}
  COMMAND ${HOST_levelshot} ${GFX_STAGE}/blocks.bmp ${GFX_STAGE}/back.bmp ${LEVEL_PICTURES_DIR} ${MAPS_FILES}
  DEPENDS ${HOST_levelshot} ${MAPS_FILES} ${GFX_STAGE}/blocks.bmp ${GFX_STAGE}/back.bmp
  COMMENT "Drawing every level whole into ${LEVEL_PICTURES_DIR}")
if(TARGET preview)
  add_dependencies(preview level_pictures)
endif()
