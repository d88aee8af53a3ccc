# The tunes: each text score in assets/music is composed into a ProTracker module.
set(MUSIC_TUNES
  0.solitude 1.agameoffun 2.insanityofme 3.semicircles 4.wedoitlive 5.chipmachine
  6.yetidance 7.chipmycarrot 8.cashiscash 9.bunnyrun 10.icemarbles
  x.levelcomplete y.jingle)

set(MUSIC_STAGE_DIR ${STAGE_DIR}/music)
file(MAKE_DIRECTORY ${MUSIC_STAGE_DIR})
set(MUSIC_MODULES "")
foreach(tune ${MUSIC_TUNES})
  set(score ${CMAKE_SOURCE_DIR}/assets/music/${tune}.txt)
  set(module ${MUSIC_STAGE_DIR}/${tune}.mod)
  add_custom_command(
    OUTPUT ${module}
    COMMAND ${HOST_modcompose} ${score} ${module}
    DEPENDS ${HOST_modcompose} ${score}
    COMMENT "Composing ${tune}.mod"
    VERBATIM)
  list(APPEND MUSIC_MODULES ${module})
endforeach()
list(APPEND MUSIC_FILES ${MUSIC_MODULES})

# the module tests listen to exactly what goes into the archive
add_custom_target(music_modules DEPENDS ${MUSIC_MODULES})
if(TARGET modcompose_tests)
  add_dependencies(modcompose_tests music_modules)
endif()
