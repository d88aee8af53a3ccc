# For the Tiled map editor: the tile sheet as the tileset build/tiled/glump4.tsx (with its
# picture blocks.png) and every level exported beside it as build/tiled/<name>.tmx.
set(TILED_DIR ${CMAKE_BINARY_DIR}/tiled)
file(MAKE_DIRECTORY ${TILED_DIR})

set(TILED_OUTPUTS ${TILED_DIR}/blocks.png ${TILED_DIR}/glump4.tsx)
add_custom_command(
  OUTPUT ${TILED_OUTPUTS}
  COMMAND ${HOST_tiledset} ${GFX_STAGE}/blocks.bmp ${TILED_DIR}
  DEPENDS ${HOST_tiledset} ${GFX_STAGE}/blocks.bmp
  COMMENT "Writing the Tiled tileset")

foreach(name ${LEVEL_NAMES})
  set(source ${LEVEL_SOURCE_${name}})
  set(out ${TILED_DIR}/${name}.tmx)
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${HOST_mapc} --tmx --legend ${MAPS_LEGEND} ${source} ${out}
    DEPENDS ${HOST_mapc} ${source} ${MAPS_LEGEND}
    COMMENT "Exporting ${name} as a Tiled map")
  list(APPEND TILED_OUTPUTS ${out})
endforeach()
add_custom_target(tiled ALL DEPENDS ${TILED_OUTPUTS})
