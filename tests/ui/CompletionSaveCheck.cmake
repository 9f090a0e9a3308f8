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
# The best time is the run's time ("timeText" mm:ss:fff), stored as a float of
# at most 7 significant digits: d.dddddd seconds for a run under 10 s.
string(REGEX MATCH "\"timeText\":\"00:0([0-9]):([0-9][0-9][0-9])\"" _ "${run}")
math(EXPR run_ms "${CMAKE_MATCH_1} * 1000 + 1${CMAKE_MATCH_2} - 1000")
if(NOT dump MATCHES "\"floats\":{[^}]*\"bt_${index}\":([0-9])\\.([0-9][0-9][0-9])([0-9]*)")
  message(FATAL_ERROR "no best time bt_${index} in\n${dump}")
endif()
string(LENGTH "${CMAKE_MATCH_3}" rest)
if(rest GREATER 3)
  message(FATAL_ERROR "bt_${index} has more than 7 significant digits in\n${dump}")
endif()
math(EXPR stored_ms "${CMAKE_MATCH_1} * 1000 + 1${CMAKE_MATCH_2} - 1000")
math(EXPR diff "${stored_ms} - ${run_ms}")
if(diff GREATER 1 OR diff LESS -1)
  message(FATAL_ERROR "bt_${index} (${stored_ms} ms) is not the run's time (${run_ms} ms)")
endif()
if(NOT dump MATCHES "\"ints\":{[^}]*\"ls_${index}\":${stars}")
  message(FATAL_ERROR "no stars ls_${index} = ${stars} in\n${dump}")
endif()
