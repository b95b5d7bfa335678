# The executable under valgrind's memcheck: SAMPLES sample commands on the real-dump profile,
# then quit. Any memory error or a definite or indirect leak fails (--error-exitcode), and the
# output must be the handshake and SAMPLES replies with nothing on standard error.
# cmake -DVALGRIND=<valgrind> -DEXE=<velmorin-temps> -DPROFILE=<profile> -DSAMPLES=<n>
#       -DWORK=<scratch dir> -P memcheck.cmake
file(MAKE_DIRECTORY ${WORK})
string(REPEAT "sample\n" ${SAMPLES} input)
file(WRITE ${WORK}/input "${input}quit\n")
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env VELMORIN_TEMPS_MACHINE=${PROFILE}
          ${VALGRIND} --quiet --error-exitcode=1 --leak-check=full
          --errors-for-leak-kinds=definite,indirect --show-leak-kinds=definite,indirect
          --log-file=${WORK}/valgrind.log ${EXE}
  INPUT_FILE ${WORK}/input
  OUTPUT_FILE ${WORK}/output
  ERROR_VARIABLE err
  RESULT_VARIABLE rc)
file(READ ${WORK}/valgrind.log log)
file(STRINGS ${WORK}/output lines)
list(LENGTH lines nlines)
math(EXPR expected "${SAMPLES} + 1")
if(NOT rc EQUAL 0 OR NOT log STREQUAL "" OR NOT err STREQUAL "")
  message(FATAL_ERROR "memcheck found something (status ${rc}):\n${log}${err}")
endif()
if(NOT nlines EQUAL expected)
  message(FATAL_ERROR "${nlines} output lines, ${expected} expected")
endif()
message(STATUS "memcheck: ${SAMPLES} samples, no errors, no leaks")
