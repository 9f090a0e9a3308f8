# Runs the real `pellimore save` command: build a save from JSON, dump it back,
# and check the exit statuses of a damaged and a missing file.
# cmake -DPELLIMORE=<exe> -DWORK=<dir> -P SaveCommandCheck.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(json [[{"times":{"first_time":1},"strings":{"s":"x"},"ints":{"first_time":1},"floats":{"bt_2":12.34568}}]])
file(WRITE ${WORK}/in.json "${json}")

function(expect_status expected)
  execute_process(COMMAND ${PELLIMORE} save ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL expected)
    message(FATAL_ERROR "pellimore save ${ARGN}: exit ${rc}, expected ${expected}\n${out}\n${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()

expect_status(0 build ${WORK}/in.json ${WORK}/save.local)
expect_status(0 dump ${WORK}/save.local)
if(NOT out STREQUAL "${json}\n")
  message(FATAL_ERROR "dump printed\n${out}\nexpected\n${json}")
endif()

# The first 30 bytes of the save: cut inside its int section.
file(READ ${WORK}/save.local bytes LIMIT 30 HEX)
string(REGEX REPLACE "(..)" "\\\\x\\1" escaped "${bytes}")
execute_process(COMMAND printf "${escaped}" OUTPUT_FILE ${WORK}/cut.local)
expect_status(1 dump ${WORK}/cut.local)
if(NOT err MATCHES "cut.local")
  message(FATAL_ERROR "the error does not name the file: ${err}")
endif()
expect_status(2 dump ${WORK}/missing.local)
expect_status(2 build ${WORK}/missing.json ${WORK}/out.local)
expect_status(2)
