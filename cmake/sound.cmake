# Sound effects: sfxsynth renders each description assets/sound/<name>.txt into
# ${STAGE_DIR}/sound/<name>.wav, in the order the game numbers them.
set(SOUND_NAMES klonk krack aj blubb jipie chew knirk tada trdoor boink bat klack splash boo)
file(MAKE_DIRECTORY ${STAGE_DIR}/sound)
foreach(name ${SOUND_NAMES})
  set(description ${CMAKE_SOURCE_DIR}/assets/sound/${name}.txt)
  set(wav ${STAGE_DIR}/sound/${name}.wav)
  add_custom_command(
    OUTPUT ${wav}
    COMMAND ${HOST_sfxsynth} ${description} ${wav}
    DEPENDS ${HOST_sfxsynth} ${description}
    COMMENT "Synthesizing ${name}.wav")
  list(APPEND SOUND_FILES ${wav})
endforeach()

# The synthesizer's own tests; registered here because testing is enabled for this directory.
glump_discover_tests(test_sfxsynth DISCOVERY_MODE PRE_TEST)
