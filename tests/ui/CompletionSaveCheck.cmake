# A headless run with --data-dir that completes 1-1 keeps the level's best time
# ("bt_" + build index, the 7-significant-digit float of the run's time) and
# stars ("ls_" + build index) in the save file, as `pellimore save dump` shows.
# cmake -DPELLIMORE=<exe> -DASSETS=<dir> -DWORK=<dir> -P CompletionSaveCheck.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${PELLIMORE} run --level 1-1 --replay ${ASSETS}/levels/1-1.replay --data-dir ${WORK}
                RESULT_VARIABLE rc OUTPUT_VARIABLE run ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT run MATCHES "\"outcome\":\"completed\"")
  message(FATAL_ERROR "run: exit ${rc}\n${run}\n${err}")
endif()
string(REGEX MATCH "\"buildIndex\":([0-9]+)" _ "${run}")
set(index ${CMAKE_MATCH_1})
string(REGEX MATCH "\"stars\":([0-9])" _ "${run}")
set(stars ${CMAKE_MATCH_1})
execute_process(COMMAND ${PELLIMORE} save dump ${WORK}/PellimoreSave.local RESULT_VARIABLE rc OUTPUT_VARIABLE dump)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "save dump: exit ${rc}\n${dump}")
endif()
# 1-1's reference replay finishes in 3.9 s; the float keeps 7 significant digits.
if(NOT dump MATCHES "\"floats\":{[^}]*\"bt_${index}\":3\\.899997")
  message(FATAL_ERROR "no best time bt_${index} of 3.899997 s in\n${dump}")
endif()
if(NOT dump MATCHES "\"ints\":{[^}]*\"ls_${index}\":${stars}")
  message(FATAL_ERROR "no stars ls_${index} = ${stars} in\n${dump}")
endif()
