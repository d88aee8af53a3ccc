# Installs the game the way Linux games are: the binary in games/, its archives in
# share/games/glump4/data, a desktop entry, AppStream metainfo, icons in four sizes and a manual
# page. The Debian package (scripts/build-deb.sh) is an install into /usr.
set(GLUMP_ID io.github.wobblemole.glump4)
set(GLUMP_DEB_REVISION 1)
set(GLUMP_BIN_DIR games)
set(GLUMP_DATA_DIR share/games/glump4/data)

# An installed game finds its archives beside its binary, wherever the tree was installed, and
# else in the folder this build was configured for.
file(RELATIVE_PATH GLUMP_DATA_FROM_BINARY /${GLUMP_BIN_DIR} /${GLUMP_DATA_DIR})
set_property(SOURCE ${CMAKE_SOURCE_DIR}/src/input/folders.cpp APPEND PROPERTY COMPILE_DEFINITIONS
  GLUMP_DATA_DIR="${CMAKE_INSTALL_PREFIX}/${GLUMP_DATA_DIR}"
  GLUMP_DATA_FROM_BINARY="${GLUMP_DATA_FROM_BINARY}")

# the icon, drawn by gfxbuild from assets/gfx/icon.txt
set(ICON_DIR ${CMAKE_BINARY_DIR}/icons)
set(ICON_SIZES 32 64 128 256)
set(ICON_FILES "")
foreach(size ${ICON_SIZES})
  list(APPEND ICON_FILES ${ICON_DIR}/icon-${size}.png)
endforeach()
add_custom_command(
  OUTPUT ${ICON_FILES}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${ICON_DIR}
  COMMAND gfxbuild --icons ${CMAKE_SOURCE_DIR}/assets/gfx ${ICON_DIR}
  DEPENDS gfxbuild ${CMAKE_SOURCE_DIR}/assets/gfx/icon.txt ${CMAKE_SOURCE_DIR}/assets/gfx/palette.txt
  COMMENT "Drawing the icons")
add_custom_target(icons ALL DEPENDS ${ICON_FILES})

set(DIST ${CMAKE_SOURCE_DIR}/dist)
install(TARGETS glump4 RUNTIME DESTINATION ${GLUMP_BIN_DIR})
install(FILES ${DATA_DIR}/gfx.qpk ${DATA_DIR}/maps.qpk ${DATA_DIR}/music.qpk ${DATA_DIR}/sound.qpk
  DESTINATION ${GLUMP_DATA_DIR})
install(FILES ${DIST}/${GLUMP_ID}.desktop DESTINATION share/applications)
install(FILES ${DIST}/${GLUMP_ID}.metainfo.xml DESTINATION share/metainfo)
install(FILES ${DIST}/glump4.6 DESTINATION share/man/man6)
foreach(size ${ICON_SIZES})
  install(FILES ${ICON_DIR}/icon-${size}.png
    DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME ${GLUMP_ID}.png)
endforeach()

# the package's control file, completed by scripts/build-deb.sh with its size and dependencies
configure_file(${DIST}/deb/control.in ${CMAKE_BINARY_DIR}/deb/control @ONLY)

# the installed files validated, the installed game played from another folder, and the package
# checked with lintian (the checkers come from scripts/install-deps.sh test)
add_test(NAME installed_game
  COMMAND bash ${CMAKE_SOURCE_DIR}/tests/check_install.sh ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR})
add_test(NAME debian_package
  COMMAND bash ${CMAKE_SOURCE_DIR}/tests/check_package.sh ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR}
    "${BACKEND_RUNTIME_PACKAGES}")
