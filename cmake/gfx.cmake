# Every picture of the game is drawn by tools/gfxbuild from the sources in assets/gfx; the tool
# checks what it wrote (sizes, the full tile sheet, the empty tile 0, the seamless water strip)
# and fails the build with a message when a picture is wrong.
set(GFX_STAGE ${STAGE_DIR}/gfx)
set(GFX_ASSETS ${CMAKE_SOURCE_DIR}/assets/gfx)
file(MAKE_DIRECTORY ${GFX_STAGE})
file(GLOB_RECURSE GFX_SOURCES CONFIGURE_DEPENDS ${GFX_ASSETS}/*)

set(GFX_PICTURES logo back blocks font fontbig storya storyb storyc storyd storye storyf tk-vorn tk-logo)
set(GFX_OUTPUTS "")
foreach(picture ${GFX_PICTURES})
  list(APPEND GFX_OUTPUTS ${GFX_STAGE}/${picture}.bmp)
endforeach()

add_custom_command(
  OUTPUT ${GFX_OUTPUTS}
  COMMAND ${HOST_gfxbuild} ${GFX_ASSETS} ${GFX_STAGE}
  DEPENDS ${HOST_gfxbuild} ${GFX_SOURCES}
  COMMENT "Drawing the pictures")
list(APPEND GFX_FILES ${GFX_OUTPUTS})

# build/preview: the tile sheet three times enlarged with a grid and the code numbers, every
# picture, and mock-up scenes of each ground set
add_custom_target(preview
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/preview
  COMMAND ${HOST_gfxbuild} --preview ${GFX_ASSETS} ${CMAKE_BINARY_DIR}/preview
  DEPENDS ${HOST_gfxbuild} ${GFX_SOURCES}
  COMMENT "Writing the picture previews to ${CMAKE_BINARY_DIR}/preview")
