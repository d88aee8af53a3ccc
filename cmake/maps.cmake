# Levels: every assets/maps/glump4NN.txt compiles into ${STAGE_DIR}/maps/glump4NN.bin for the
# maps archive; assets/maps/test.txt compiles into maps/test.bin beside the game, where test
# mode (-t) reads it.
set(MAPS_SOURCE_DIR ${CMAKE_SOURCE_DIR}/assets/maps)
set(MAPS_LEGEND ${MAPS_SOURCE_DIR}/legend.txt)
file(MAKE_DIRECTORY ${STAGE_DIR}/maps ${CMAKE_BINARY_DIR}/maps)

file(GLOB LEVEL_SOURCES CONFIGURE_DEPENDS ${MAPS_SOURCE_DIR}/glump4[0-9][0-9].txt)
foreach(source ${LEVEL_SOURCES})
  get_filename_component(name ${source} NAME_WE)
  set(out ${STAGE_DIR}/maps/${name}.bin)
  add_custom_command(
    OUTPUT ${out}
    COMMAND mapc --legend ${MAPS_LEGEND} ${source} ${out}
    DEPENDS mapc ${source} ${MAPS_LEGEND}
    COMMENT "Compiling level ${name}")
  list(APPEND MAPS_FILES ${out})
endforeach()

set(TEST_MAP ${CMAKE_BINARY_DIR}/maps/test.bin)
add_custom_command(
  OUTPUT ${TEST_MAP}
  COMMAND mapc --legend ${MAPS_LEGEND} ${MAPS_SOURCE_DIR}/test.txt ${TEST_MAP}
  DEPENDS mapc ${MAPS_SOURCE_DIR}/test.txt ${MAPS_LEGEND}
  COMMENT "Compiling the test map")
add_custom_target(test_map ALL DEPENDS ${TEST_MAP})
