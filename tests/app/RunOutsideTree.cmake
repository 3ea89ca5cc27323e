# Copies the game program out of the build tree and runs it from an unrelated working folder:
# with no setting and no GAME_ASSETS_DIR, it must still find the shipped assets.
# -DGAME=<program>. The scratch folder is under the system temp folder, far from the source tree,
# so no "assets" folder above the copy can be found by walking up.
if(DEFINED ENV{TMPDIR})
    set(temp $ENV{TMPDIR})
else()
    set(temp /tmp)
endif()
string(RANDOM LENGTH 8 suffix)
set(WORK ${temp}/game-outside-tree-${suffix})
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/bin ${WORK}/cwd ${WORK}/data)
file(COPY ${GAME} DESTINATION ${WORK}/bin)
get_filename_component(name ${GAME} NAME)
set(ENV{GAME_ASSETS_DIR} "")
unset(ENV{GAME_ASSETS_DIR})
execute_process(COMMAND ${WORK}/bin/${name} --headless --frames 3 --data-dir ${WORK}/data
                WORKING_DIRECTORY ${WORK}/cwd
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
file(REMOVE_RECURSE ${WORK})
if(NOT result EQUAL 0)
    message(FATAL_ERROR "the game exited with ${result}:\n${output}${errors}")
endif()
if("${output}${errors}" MATCHES "cannot open|not found|missing")
    message(FATAL_ERROR "the game did not find its assets:\n${output}${errors}")
endif()
if(NOT output MATCHES "ran 3 frames")
    message(FATAL_ERROR "the game did not run its frames:\n${output}${errors}")
endif()
