# The tools the macOS CI job runs on a real Mac, tried here on the emulated one: a recording's
# replay compares equal to the machine it was made on and unequal to another machine, and the
# CPU time per sample is measured.
# cmake -DPYTHON=... -DSOURCE=<source dir> -DPLUGIN=... -DRECORDER=... -DWORK=<scratch dir> -P
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(m2 ${SOURCE}/profiles/macbook-air-m2.profile)

function(run out)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE text ERROR_VARIABLE err)
  set(${out}_rc ${rc} PARENT_SCOPE)
  set(${out} "${text}${err}" PARENT_SCOPE)
endfunction()

function(once profile file)
  run(reply ${CMAKE_COMMAND} -E env VELMORIN_TEMPS_MACHINE=${profile} ${PLUGIN} --once)
  if(NOT reply_rc EQUAL 0)
    message(FATAL_ERROR "the plugin on ${profile}: status ${reply_rc}\n${reply}")
  endif()
  file(WRITE ${file} "${reply}")
endfunction()

run(recorded ${CMAKE_COMMAND} -E env VELMORIN_TEMPS_MACHINE=${m2} ${RECORDER} -o ${WORK}/m2.profile)
if(NOT recorded_rc EQUAL 0)
  message(FATAL_ERROR "the recorder: status ${recorded_rc}\n${recorded}")
endif()
once(${m2} ${WORK}/real.out)
once(${WORK}/m2.profile ${WORK}/replayed.out)
once(${SOURCE}/profiles/example-with-fans.profile ${WORK}/other.out)

set(compare ${PYTHON} ${SOURCE}/tools/compare_replies.py)
run(same ${compare} ${WORK}/real.out ${WORK}/replayed.out)
if(NOT same_rc EQUAL 0 OR NOT same MATCHES "^91 sensors, 6 groups, 0 fans: the same")
  message(FATAL_ERROR "the replay does not compare equal (status ${same_rc}):\n${same}")
endif()
run(other ${compare} ${WORK}/real.out ${WORK}/other.out)
if(NOT other_rc EQUAL 1 OR NOT other MATCHES "sensors differ:.*fans differ:")
  message(FATAL_ERROR "another machine compares equal (status ${other_rc}):\n${other}")
endif()

run(cpu ${CMAKE_COMMAND} -E env VELMORIN_TEMPS_MACHINE=${m2}
    ${PYTHON} ${SOURCE}/tools/cpu_per_sample.py ${PLUGIN} --samples 100 --runs 3)
# The figure is a difference of two measurements: near 0 it may come out below it.
if(NOT cpu_rc EQUAL 0 OR NOT cpu MATCHES "^cpu per sample: -?[0-9]+ us \\(user -?[0-9]+ us, system")
  message(FATAL_ERROR "cpu_per_sample.py (status ${cpu_rc}):\n${cpu}")
endif()
file(REMOVE_RECURSE ${WORK})
message(STATUS "${same}${cpu}")
